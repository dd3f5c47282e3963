/*
 * Builds the rows of two size sheets and keeps their width, height and unit controls in step with
 * the edited properties. Both classes add their rows in the constructor, start observing in
 * windowDidLoad, and from then on react to edits in propertyValueChanged, which picks its case by
 * property key. Image Size also lets one side drive the other through followSide, with
 * m_updatingWidthOrHeight shutting out the changes it makes itself. Each sheet takes its starting
 * unit from its own settings key.
 */
#include "app/shell/TLResizeControllers.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavResizeCanvasFeature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonWideBox2.h"
#include "ui/controls/TLSizeInPiexelsBox.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldWideBox.h"

namespace {
// Runs during static initialization, so both names are known before any window is asked for. The
// value is never read; it exists for the calls. They are joined by &&, so the second registration
// runs only when the first returns true.
[[maybe_unused]] const bool resizeControllersRegistered =
    TLWindowControllerRegistry::registerControllerName(TLResizeImageController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLResizeImageController>(parent); }) &&
    TLWindowControllerRegistry::registerControllerName(TLResizeCanvasController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLResizeCanvasController>(parent); });

const QString kScaleProportionallyKey = QStringLiteral("scaleProportionally");
const QString kUseExtensionColorKey = QStringLiteral("useExtensionColor");

}  // namespace

// ---- Image Size ---------------------------------------------------------------------------------

TLResizeImageController::TLResizeImageController(QWidget* parent) : TLSizeFeatureController(parent)
{
    // Kept in a member because propertyValueChanged has to refresh this popup when the units
    // property changes; the other rows need no pointer.
    m_unitsPopup = addRow<TLPopUpButtonWideBox2>(kUnitsKey, menuText("Units:"));
    addRow<TLTextFieldWideBox>(QStringLiteral("resolution"), menuText("Resolution:"));
    addRow<TLPopUpButtonWideBox2>(QStringLiteral("interpolation"), menuText("Interpolation:"));
    addRow<TLCheckBoxWideBox>(kScaleProportionallyKey, menuText("Scale Proportionally"));
}

QString TLResizeImageController::doneButtonTitle() const { return menuText("Resize"); }

void TLResizeImageController::windowDidLoad()
{
    startObservingProperties();
    sizeInPixelsBox()->configureFromProperties(editedProperties());
    // The stored unit goes in last, over fields that are already configured from the properties.
    setUnits(TLSettings::integerForKey(TLSettingImageResizeUnitKey));
}

// Carries the unit over in every case, but the value only with proportional scaling on. With a
// starting size of 400 by 800, typing a width of 200 gives a height of 200 * (800 / 400) = 400.
// Does nothing if either property is missing.
void TLResizeImageController::followSide(const QString& changed, const QString& other)
{
    const auto properties = editedProperties();
    const auto changedSide = properties->propertyForKey(changed);
    const auto otherSide = properties->propertyForKey(other);
    if (!changedSide || !otherSide) return;
    // The other field shows the unit just typed in.
    (changed == kWidthKey ? heightBox() : widthBox())->textField()->changeUnit(changedSide->displayUnit());
    setUnits(changedSide->displayUnit());
    // The starting value of the changed side is the divisor below, so zero or less ends here,
    // after the units have been matched.
    if (!properties->boolForKey(kScaleProportionallyKey) || changedSide->defaultValue() <= 0) return;
    // Setting the other side may come back as a change of its own; without the flag that change
    // would call followSide in the opposite direction and overwrite what the user typed.
    m_updatingWidthOrHeight = true;
    otherSide->setValue(changedSide->value() * (otherSide->defaultValue() / changedSide->defaultValue()));
    m_updatingWidthOrHeight = false;
}

void TLResizeImageController::propertyValueChanged(const std::shared_ptr<TavProperty>& property)
{
    const auto properties = editedProperties();
    // While the flag is up, changes of all properties are ignored, not just those of width and
    // height.
    if (m_updatingWidthOrHeight) return;
    if (is(property, kWidthKey)) {
        followSide(kWidthKey, kHeightKey);
    } else if (is(property, kHeightKey)) {
        followSide(kHeightKey, kWidthKey);
    } else if (is(property, kScaleProportionallyKey)) {
        // The starting size, whichever way the switch went.
        m_updatingWidthOrHeight = true;
        // Both sides are restored under the flag, so that restoring the width does not recompute
        // the height through followSide and the other way round.
        for (const QString& key : {kWidthKey, kHeightKey})
            if (const auto side = properties->propertyForKey(key)) side->setValue(side->defaultValue());
        m_updatingWidthOrHeight = false;
    } else if (is(property, kUnitsKey)) {
        m_unitsPopup->popupButton()->updateSelectedItem();
        // Stored at each change rather than on apply, so a sheet closed without resizing still
        // opens with this unit next time.
        TLSettings::setIntegerForKey(qint32(unitValue()), TLSettingImageResizeUnitKey);
        changeUnitOfFields(unitValue());
    }
}

void TLResizeImageController::resetClicked()
{
    changeUnitOfFields(0);
    if (const auto properties = editedProperties()) properties->resetAllToDefaultWithQuiet(false);
    // Set after the properties are reset, so that this unit is the one that stays whatever the
    // reset did to the units property.
    setUnits(0);
    TLSizeFeatureController::resetClicked();
}

void TLResizeImageController::applyClicked()
{
    // Focus leaves the fields first, so that text committed on losing focus is in the properties
    // before they are applied.
    clearFirstResponder();
    TLSizeFeatureController::applyClicked();
}

// ---- Canvas Size --------------------------------------------------------------------------------

TLResizeCanvasController::TLResizeCanvasController(QWidget* parent) : TLSizeFeatureController(parent)
{
    addRow<TLPopUpButtonWideBox2>(kUnitsKey, menuText("Units:"));
    addRow<TLPopUpButtonWideBox2>(QStringLiteral("anchor"), menuText("Anchor:"));
    addRow<TLCheckBoxWideBox>(kUseExtensionColorKey, menuText("Extension Color"));
    // Kept in a member so that updateExtensionColorBox can switch it on and off.
    m_extensionColorBox = addRow<TLColorButtonBox>(TavResizeCanvasFeature::kExtensionColorKey, QString());
    addRow<TLCheckBoxWideBox>(QStringLiteral("deleteCropped"), menuText("Delete Cropped Pixels"));
}

QString TLResizeCanvasController::doneButtonTitle() const { return menuText("Resize"); }

void TLResizeCanvasController::windowDidLoad()
{
    startObservingProperties();
    sizeInPixelsBox()->configureFromProperties(editedProperties());
    setUnits(TLSettings::integerForKey(TLSettingResizeCanvasUnitKey));
    updateExtensionColorBox();
}

void TLResizeCanvasController::updateExtensionColorBox()
{
    const auto properties = editedProperties();
    // With no edited properties the box is disabled as well.
    m_extensionColorBox->setEnabled(properties && properties->boolForKey(kUseExtensionColorKey));
}

void TLResizeCanvasController::propertyValueChanged(const std::shared_ptr<TavProperty>& property)
{
    const auto properties = editedProperties();
    if (is(property, kWidthKey) || is(property, kHeightKey)) {
        // Only the unit passes to the other side. Its value stays as it is, so unlike an image, a
        // canvas can change its proportions freely.
        const bool width = is(property, kWidthKey);
        (width ? heightBox() : widthBox())->textField()->changeUnit(property->displayUnit());
        setUnits(property->displayUnit());
    } else if (is(property, kUnitsKey)) {
        widthBox()->textField()->changeUnit(unitValue());
    } else if (is(property, kUseExtensionColorKey)) {
        updateExtensionColorBox();
    }
}

void TLResizeCanvasController::resetClicked()
{
    changeUnitOfFields(0);
    if (const auto properties = editedProperties()) properties->resetAllToDefaultWithQuiet(false);
    TLSizeFeatureController::resetClicked();
    // Ends on the stored unit, which is the one applyClicked last wrote, where Image Size ends on
    // 0. It comes after the base class reset so that nothing there replaces it.
    setUnits(TLSettings::integerForKey(TLSettingResizeCanvasUnitKey));
}

void TLResizeCanvasController::applyClicked()
{
    clearFirstResponder();
    // Read after the focus is cleared, since an edit committed at that moment can still change the
    // unit through propertyValueChanged.
    TLSettings::setIntegerForKey(qint32(unitValue()), TLSettingResizeCanvasUnitKey);
    TLSizeFeatureController::applyClicked();
}

QString TLResizeImageController::windowTitleForFeature() const { return menuText("Image Size"); }

QString TLResizeCanvasController::windowTitleForFeature() const { return menuText("Canvas Size"); }
