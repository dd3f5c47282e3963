/*
 * Binds a sheet of rows to a new-image model made when the window loads, and turns that model into
 * a document on Create. Edits reach the model's properties and come back through
 * propertyValueChanged, which matches the units of the size fields and moves the preset to custom.
 * A chosen preset writes to the same properties as an edit does, so m_updatingFromPreset tells the
 * two apart. Apart from the null check in editedProperties, code that uses m_newImage relies on
 * windowDidLoad having run.
 */
#include "app/shell/TLNewImageController.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TavNewImage.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonWideBox2.h"
#include "ui/controls/TLSizeInPiexelsBox.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldWideBox.h"

#include <QAction>

namespace newimagewindow {
namespace {
// Runs during static initialisation, so the registry can build the controller from its name alone.
[[maybe_unused]] const bool tlNewImageControllerRegistered = TLWindowControllerRegistry::registerControllerName(
    TLNewImageController::kControllerName, [](QWidget* parent) { return std::make_unique<TLNewImageController>(parent); });

const QString kPresetKey = QStringLiteral("preset");
const QString kResolutionKey = QStringLiteral("resolution");

}  // namespace
}  // namespace newimagewindow

TLNewImageController::TLNewImageController(QWidget* parent) : TLSizeFeatureController(parent)
{
    using namespace newimagewindow;
    m_presetsBox = addRow<TLPopUpButtonWideBox2>(kPresetKey, menuText("Preset:"));
    // Above the sizes.
    rowsLayout()->removeWidget(m_presetsBox);
    // removeWidget takes the box out of the layout only; it stays a child widget and goes back in
    // at index 0.
    rowsLayout()->insertWidget(0, m_presetsBox);
    addRow<TLPopUpButtonWideBox2>(kUnitsKey, menuText("Units:"));
    addRow<TLTextFieldWideBox>(kResolutionKey, menuText("Resolution:"));
    addRow<TLPopUpButtonWideBox2>(QStringLiteral("background"), menuText("Background:"));
    addRow<TLPopUpButtonWideBox2>(QStringLiteral("colorProfile"), menuText("Color Profile:"));
    // No feature: the sheet binds its own model.
    setFeaturable(nullptr);
}

QString TLNewImageController::doneButtonTitle() const { return menuText("Create"); }

// Null until windowDidLoad has made the model.
std::shared_ptr<TavProperties> TLNewImageController::editedProperties() const { return m_newImage ? m_newImage->properties() : nullptr; }

void TLNewImageController::windowDidLoad() { configureFromProperties(); }

void TLNewImageController::configureFromProperties()
{
    // A new model for each load, so nothing typed into an earlier one carries over.
    m_newImage = TavNewImage::create();
    const auto& properties = m_newImage->properties();
    properties->configureView(mainView());
    properties->configureActionView(mainView());
    sizeInPixelsBox()->configureFromProperties(properties);
    const qint64 unit = TLSettings::integerForKey(TLSettingNewImageUnitKey);
    setUnits(unit);
    changeUnitOfFields(unit);
    validatePresets();
    // Comes last, once the views are bound and the stored unit is in place.
    startObservingProperties();
}

void TLNewImageController::validatePresets()
{
    // Found by preset number: the list's order is the presets container's.
    TLPopUpButton2* presets = m_presetsBox->popupButton();
    for (QAction* item : presets->itemArray()) {
        const int preset = TLPlatformPopUpButton::tagOfItem(item);
        // Only these two presets depend on something outside the sheet; the other items keep the
        // state they have.
        if (preset == TavNewImage::kCurrentDocumentPreset) item->setEnabled(TavNewImage::canSelectCurrentDocumentPreset());
        if (preset == TavNewImage::kClipboardPreset) item->setEnabled(TavNewImage::canSelectClipboardPreset());
    }
}

void TLNewImageController::setPresetCustom() { m_newImage->properties()->setIntegerForKey(TavNewImage::kCustomPreset, newimagewindow::kPresetKey); }

void TLNewImageController::propertyValueChanged(const std::shared_ptr<TavProperty>& property)
{
    using namespace newimagewindow;
    // Handled before the preset guard, so a unit change made while a preset is being filled in
    // still reaches the width field.
    if (is(property, kUnitsKey)) {
        widthBox()->textField()->changeUnit(unitValue());
        return;
    }
    if (m_updatingFromPreset) return;
    // The other field follows the edited one: a width entered in another unit switches the height
    // field to that unit, then the units row, and the preset becomes custom.
    if (is(property, kWidthKey) || is(property, kHeightKey)) {
        (is(property, kWidthKey) ? heightBox() : widthBox())->textField()->changeUnit(property->displayUnit());
        setUnits(property->displayUnit());
        setPresetCustom();
    } else if (is(property, kResolutionKey)) {
        setPresetCustom();
    } else if (is(property, kPresetKey)) {
        const int preset = int(property->value());
        // Custom has no sizes to fill in. The preset change made by setPresetCustom also ends
        // here, so the size just typed is kept.
        if (preset == TavNewImage::kCustomPreset) return;
        // Without the flag, the size and resolution changes made by the preset would each look
        // like typing and set the preset back to custom. It covers only notifications that arrive
        // before it is cleared below.
        m_updatingFromPreset = true;
        const int unit = TavNewImage::unitForPreset(preset);
        changeUnitOfFields(unit);
        setUnits(unit);
        m_newImage->updatePropertiesFromPreset(preset);
        m_updatingFromPreset = false;
    }
}

void TLNewImageController::resetClicked()
{
    changeUnitOfFields(0);
    m_newImage->properties()->resetAllToDefaultWithQuiet(false);
    TLSizeFeatureController::resetClicked();
    // Put in after the reset, so the units row ends on the stored unit and not on the property's
    // default.
    setUnits(TLSettings::integerForKey(TLSettingNewImageUnitKey));
}

void TLNewImageController::applyClicked()
{
    // Takes the focus from a field still being edited before the model is read.
    clearFirstResponder();
    createNewImage();
    // Outside createNewImage, which returns early on failure, so the unit is stored in both cases.
    TLSettings::setIntegerForKey(qint32(unitValue()), TLSettingNewImageUnitKey);
    TLSizeFeatureController::applyClicked();
}

void TLNewImageController::createNewImage()
{
    // Happens before the document is opened, so a preset whose document then fails is also among
    // the recent ones.
    m_newImage->addCurrentPresetToRecent();
    const QVariantMap presets = m_newImage->dictFromPropertiesSizeInPixels(true);
    std::optional<TavError> error;
    const auto document = TLDocumentController::sharedDocumentController()->openUntitledDocumentAndDisplayError(presets, true, &error);
    // A null document without an error counts as a failure too; the alert then has no detail text.
    if (error || !document) {
        TLModalRunner::shared().runInformationAlert(this, menuText("The document could not be created."),
                                                    error ? error->message : QString());
        return;
    }
    // Read from the same map the document was opened with, so the stored values are the ones used.
    // An entry missing from the map would be stored as 0.
    TLSettings::setIntegerForKey(presets.value(TLDocument::TLDocumentPresetWidth).toInt(), TLSettingNewImageWidth);
    TLSettings::setIntegerForKey(presets.value(TLDocument::TLDocumentPresetHeight).toInt(), TLSettingNewImageHeight);
    TLSettings::setIntegerForKey(presets.value(TLDocument::TLDocumentPresetResolution).toInt(), TLSettingNewImageResolution);
    TLSettings::setIntegerForKey(presets.value(TLDocument::TLDocumentPresetBackground).toInt(), TLSettingNewImageBackground);
}

QString TLNewImageController::windowTitleForFeature() const { return menuText("New Image"); }
