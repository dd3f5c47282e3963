/*
 * Lets the user lay out guides by number, gutter or margin and passes each change on as it
 * happens. The rows write the document's properties; a change notification brings the property to
 * propertyValueChanged, which forwards it to the guides model, to the settings or back to the
 * rows' visibility. That observer is registered once the feature is bound and must be gone before
 * the base's cancel puts values back. The active image is looked up afresh at each use, so its
 * absence is handled everywhere.
 */
#include "app/shell/TLGuidelinesController.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavGuidelines.h"
#include "engine/features/TavGuidelinesFeature.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLSegmentBox.h"
#include "ui/controls/TLTextFieldStepperBox.h"

#include <algorithm>
#include <cmath>

namespace {
[[maybe_unused]] const bool guidelinesControllerRegistered = TLWindowControllerRegistry::registerControllerName(
    TLGuidelinesController::kControllerName, [](QWidget* parent) { return std::make_unique<TLGuidelinesController>(parent); });

using Feature = TavGuidelinesFeature;
// Serves to test whether a changed property is one of the margins, so the order here carries no
// meaning.
const std::array<QString, 4> kMarginKeys{Feature::kTopMarginKey, Feature::kLeftMarginKey, Feature::kBottomMarginKey, Feature::kRightMarginKey};


// Null both without an active image and when the image's guides helper is of another class, so
// callers need a single check.
std::shared_ptr<TavGuidelines> activeGuidelines()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides()) : nullptr;
}
}  // namespace

TLGuidelinesController::TLGuidelinesController(QWidget* parent) : TLFeatureController(parent)
{
    addRow<TLCheckBoxWideBox>(Feature::kDragFromRulersKey, menuText("Drag From Rulers"));
    addRow<TLCheckBoxWideBox>(Feature::kNewLayoutKey, menuText("New Layout"));
    m_managerType = addRow<TLSegmentBox>(Feature::kManagerTypeKey, menuText("Layout:"));
    // The order is a contract with the header's getters and with
    // updateTextFieldsVisibilityForManagerType: 0 and 1 are columns, 2 and 3 rows, 4 to 7 margins.
    // Moving an entry shows it under the wrong kind.
    const std::array<std::pair<QString, const char*>, 8> fields{{{Feature::kNumberOfColumnsKey, "Columns:"},
                                                                 {Feature::kColumnGutterWidthKey, "Gutter:"},
                                                                 {Feature::kNumberOfRowsKey, "Rows:"},
                                                                 {Feature::kRowGutterHeightKey, "Gutter:"},
                                                                 {Feature::kTopMarginKey, "Top:"},
                                                                 {Feature::kLeftMarginKey, "Left:"},
                                                                 {Feature::kBottomMarginKey, "Bottom:"},
                                                                 {Feature::kRightMarginKey, "Right:"}}};
    for (size_t i = 0; i < fields.size(); ++i) m_fields[i] = addRow<TLTextFieldStepperBox>(fields[i].first, menuText(fields[i].second));
    m_clearExistingGuides = addRow<TLCheckBoxWideBox>(Feature::kClearGuidelinesKey, menuText("Clear Existing Guides"));
    m_removeAllGuides = new TLButton(rowsView(), TLControlSize::Small);
    m_removeAllGuides->setText(menuText("Remove All Guides"));
    connect(m_removeAllGuides, &QAbstractButton::clicked, this, [this] { removeAllGuidesButtonDidTap(); });
    rowsLayout()->addWidget(m_removeAllGuides);
}

TLGuidelinesController::~TLGuidelinesController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

QString TLGuidelinesController::doneButtonTitle() const { return TavLocalization::tr("Alerts", "Apply"); }

std::shared_ptr<TavProperties> TLGuidelinesController::documentProperties() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->properties() : nullptr;
}

void TLGuidelinesController::windowDidLoad()
{
    // Sets the first state of the rows directly, since the observer added below reports later
    // changes only. The kind is stored as a float and cut to a whole number.
    if (const auto properties = documentProperties())
        updateTextFieldsVisibilityForManagerType(int(std::trunc(properties->floatForKey(Feature::kManagerTypeKey))));
    auto& center = *TavNotificationCenter::defaultCenter();
    // Removing first keeps one registration if this runs again for another feature; otherwise each
    // change would be handled twice.
    center.removeObserver(TavObjectRef(m_observerToken));
    center.addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
}

void TLGuidelinesController::updateTextFieldsVisibilityForManagerType(int kind)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // The index alone decides the kind: field 3 (row gutter) fails i < 2 and passes i < 4, so
        // it counts as rows; field 5 (left margin) passes neither and counts as margins.
        const int fieldKind = i < 2 ? Feature::kColumns : i < 4 ? Feature::kRows : Feature::kMargins;
        m_fields[i]->setVisible(fieldKind == kind);
    }
    // Without a document newLayout is false, which leaves the layout controls disabled. Visibility
    // follows the kind, enabling follows this switch, so a shown field may still be disabled.
    const auto properties = documentProperties();
    const bool newLayout = properties && properties->boolForKey(Feature::kNewLayoutKey);
    for (TLControlBox* box : m_fields) box->setEnabled(newLayout);
    m_clearExistingGuides->setEnabled(newLayout);
    m_managerType->setEnabled(newLayout);
}

void TLGuidelinesController::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    const auto properties = documentProperties();
    const auto guides = activeGuidelines();
    // The observer names no particular sender, so a property outside the active document's set is
    // dropped here. The comparisons below are by object identity, not by key text or value.
    if (!property || !properties || !properties->containsProperty(property)) return;
    const auto is = [&](const QString& key) { return property == properties->propertyForKey(key); };
    const auto value = [&](const QString& key) { return double(properties->floatForKey(key)); };
    // These first two branches come before the test for guides because they touch just the rows
    // and the settings, and so work without a guides model.
    if (is(Feature::kManagerTypeKey) || is(Feature::kNewLayoutKey)) {
        updateTextFieldsVisibilityForManagerType(int(std::trunc(value(Feature::kManagerTypeKey))));
    } else if (is(Feature::kDragFromRulersKey)) {
        TLSettings::setBoolForKey(properties->boolForKey(Feature::kDragFromRulersKey), TLSettingDragGuidesFromRulersKey);
    } else if (!guides) {
        return;
    } else if (std::any_of(kMarginKeys.begin(), kMarginKeys.end(), is)) {
        // The setter takes all four margins, so an edit of one sends the other three again with
        // their current values, in the order top, left, bottom, right.
        guides->setMarginGuidelines({value(Feature::kTopMarginKey), value(Feature::kLeftMarginKey), value(Feature::kBottomMarginKey),
                                     value(Feature::kRightMarginKey)});
    } else if (is(Feature::kColumnGutterWidthKey) || is(Feature::kRowGutterHeightKey)) {
        // Width is the gutter between columns and height the gutter between rows; both are sent
        // whichever one changed.
        guides->setGutterSize(TavSize(value(Feature::kColumnGutterWidthKey), value(Feature::kRowGutterHeightKey)));
    } else if (is(Feature::kNumberOfColumnsKey)) {
        guides->setNumberOfVerticalGuidelines(value(Feature::kNumberOfColumnsKey));
    } else if (is(Feature::kNumberOfRowsKey)) {
        guides->setNumberOfHorizontalGuidelines(value(Feature::kNumberOfRowsKey));
    } else if (is(Feature::kClearGuidelinesKey)) {
        guides->setClearExistingGuidelines(properties->boolForKey(Feature::kClearGuidelinesKey));
    }
}

void TLGuidelinesController::removeAllGuidesButtonDidTap()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    image->helpers().removeAllGuidelines();
    image->properties()->setBoolForKey(false, Feature::kNewLayoutKey);
}

void TLGuidelinesController::applyClicked()
{
    clearFirstResponder();
    TLFeatureController::applyClicked();
}

void TLGuidelinesController::cancelClicked()
{
    // The commit has to precede the restore: the observer is still registered, so the typed value
    // reaches the guides model and is then overwritten by the initial settings. Committed later,
    // it could outlive the cancel.
    clearFirstResponder();
    if (const auto feature = std::dynamic_pointer_cast<TavGuidelinesFeature>(featurable())) feature->restoreInitialGuidelinesSettings();
    // The feature puts the document's values back; the sheet's writes of them would undo the
    // restored settings and the drag-from-rulers choice already made.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
    TLFeatureController::cancelClicked();
}
