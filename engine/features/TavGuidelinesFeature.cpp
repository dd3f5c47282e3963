/*
 * Turns the guide layout settings (columns, rows, gutters, margins) into static guides while the
 * settings are being edited. A changed property reaches applyLayout, which takes out the guides of
 * the previous layout and places new ones from the current values, so each pass starts afresh. Two
 * lists carry the state between passes: the guides this layout placed, and the user's guides it
 * took away. The session opens in createWithImage, with undo paused and the guides in their
 * layouting state, and must end in process or cancel, since both resume undo and close that state.
 */
#include "engine/features/TavGuidelinesFeature.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"

#include <cmath>

namespace {
// The flag is never read; initialising it is what registers the class, before any image asks for
// the feature by name.
[[maybe_unused]] const bool guidelinesFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavGuidelinesFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavGuidelinesFeature::createWithImage(image); });

constexpr qint64 kPixelsUnit = 0;
constexpr qint64 kNoUnit = 6;
// Upper ends of the property ranges. At 200 columns with a gutter, one axis gets 2 edge guides
// plus 2 x 199 gutter guides, 400 in all.
constexpr float kLargestCount = 200;
constexpr float kLargestLength = 500;

// Gives the holder its own object, so that a later edit of the source does not reach it; null
// stays null.
std::shared_ptr<TavPropertyObject> copyOf(const std::shared_ptr<TavPropertyObject>& object) { return object ? object->copyObject() : nullptr; }
}  // namespace

std::shared_ptr<TavGuidelinesFeature> TavGuidelinesFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavGuidelinesFeature> feature(new TavGuidelinesFeature);
    feature->initWithImage(image);
    // The colour and the guides' settings are taken before modal editing starts, because
    // restoreInitialGuidelinesSettings writes them back on cancel.
    if (image) feature->m_restoreColor = copyOf(image->helpers().guidelinesColor());
    if (const auto guides = feature->guidelines()) {
        feature->m_previousMarginGuidelines = guides->marginGuidelines();
        feature->m_previousGutterSize = guides->gutterSize();
        feature->m_previousNumberOfVerticalGuidelines = guides->numberOfVerticalGuidelines();
        feature->m_previousNumberOfHorizontalGuidelines = guides->numberOfHorizontalGuidelines();
        feature->m_previousClearExistingGuidelines = guides->clearExistingGuidelines();
    }
    feature->pauseUndoRegistration();
    feature->properties()->prepareModalEditing();
    // Must come before the observer is attached: the guides keep their current state here, and
    // that state is what endLayouting compares with and cancelLayouting puts back.
    if (const auto guides = feature->guidelines()) guides->startLayouting();
    // The feature holds the observer, so the callback holds the feature weakly; a strong pointer
    // would form a cycle and keep both alive.
    feature->m_propertyObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(feature), [weak = std::weak_ptr<TavGuidelinesFeature>(feature)](const TavNotification& n) {
            if (const auto live = weak.lock()) live->propertyValueChanged(n);
        });
    return feature;
}

QString TavGuidelinesFeature::featureName() const { return TavLocalization::tr("MenuSettings", "Guidelines Settings"); }

// Null without an image, or when the image's guides are of another class. Callers check for null,
// except addDivisions and addMargin, which rely on applyLayout having done so.
std::shared_ptr<TavGuidelines> TavGuidelinesFeature::guidelines() const
{
    const auto document = image();
    return document ? std::dynamic_pointer_cast<TavGuidelines>(document->helpers().guides()) : nullptr;
}

void TavGuidelinesFeature::buildProperties()
{
    TavFeaturable::buildProperties();
    auto& settings = *properties();
    const auto guides = guidelines();
    const TavSize gutter = guides ? guides->gutterSize() : TavSize();
    const TavGuidelines::EdgeInsets margins = guides ? guides->marginGuidelines() : TavGuidelines::EdgeInsets();
    auto& presets = TavPresetManager::sharedInstance();

    settings.addRangedPropertyWithKey(kDragFromRulersKey, QStringLiteral("Drag From Rulers"), 0, 1,
                                      TLSettings::boolForKey(TLSettingDragGuidesFromRulersKey) ? 1 : 0, 1);
    // Starts off, so the counts and margins taken over from the guides place nothing until it is
    // switched on.
    settings.addRangedPropertyWithKey(kNewLayoutKey, QStringLiteral("New Layout"), 0, 1, 0, 1);
    settings.addRangedPropertyWithKey(kManagerTypeKey, QStringLiteral("Guideline Type"), kColumns, kMargins, kColumns, 1)
        ->setDataObj(presets.guideLayoutContainer());
    const auto addCount = [&](const QString& key, const QString& title, double value) {
        const auto count = settings.addRangedPropertyWithKey(key, title, 0, kLargestCount, float(value), 1);
        count->setIncrementStep(1);
        count->setDataObj(presets.numbersContainer());
        count->setDefaultUnit(kNoUnit);
        count->setDisplayUnit(kNoUnit);
        count->setDisabledString(TavLocalization::tr("Menu", "Disabled"));
    };
    const auto addLength = [&](const QString& key, const QString& title, double value) {
        const auto length = settings.addRangedPropertyWithKey(key, title, 0, kLargestLength, float(value), 1);
        length->setIncrementStep(1);
        // A typed fraction is kept: margins are placed where typed, gutters cut to whole pixels.
        length->setPxUnitDecimalPlaces(1);
        length->setDataObj(presets.numbersContainer());
        length->setDefaultUnit(kPixelsUnit);
        length->setDisplayUnit(kPixelsUnit);
    };
    addCount(kNumberOfColumnsKey, QStringLiteral("Columns"), guides ? guides->numberOfVerticalGuidelines() : 0);
    addLength(kColumnGutterWidthKey, QStringLiteral("Column width"), gutter.width);
    addCount(kNumberOfRowsKey, QStringLiteral("Rows"), guides ? guides->numberOfHorizontalGuidelines() : 0);
    addLength(kRowGutterHeightKey, QStringLiteral("Row Height"), gutter.height);
    addLength(kTopMarginKey, QStringLiteral("Top Margin"), margins.top);
    addLength(kLeftMarginKey, QStringLiteral("Left Margin"), margins.left);
    addLength(kBottomMarginKey, QStringLiteral("Bottom Margin"), margins.bottom);
    addLength(kRightMarginKey, QStringLiteral("Right Margin"), margins.right);
    settings.addRangedPropertyWithKey(kClearGuidelinesKey, QStringLiteral("clearGuidelines"), 0, 1,
                                      guides && guides->clearExistingGuidelines() ? 1 : 0, 1);
}

// ---- Layout -------------------------------------------------------------------------------------

void TavGuidelinesFeature::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    const auto settings = properties();
    if (!property || !image() || !settings->containsProperty(property)) return;
    // The layout does not depend on this key, so changing it leaves the guides alone.
    if (property == settings->propertyForKey(kManagerTypeKey)) return;
    applyLayout();
}

// Runs the whole layout again from the current values. The flag drops nested calls, which would
// otherwise change the two guide lists halfway through a pass.
void TavGuidelinesFeature::applyLayout()
{
    const auto guides = guidelines();
    if (!guides || m_applyingLayout) return;
    m_applyingLayout = true;
    const auto& settings = *properties();
    if (settings.boolForKey(kNewLayoutKey)) {
        if (settings.boolForKey(kClearGuidelinesKey)) {
            // Walks a copy, because deleteGuideline shrinks the list. Guides of the previous
            // layout are still present at this point and are skipped; otherwise they would be
            // remembered as the user's and put back later.
            for (const auto& guideline : QList(guides->staticGuidelines())) {
                if (m_appliedLayoutGuidelines.contains(guideline)) continue;
                guides->deleteGuideline(guideline);
                m_removedLayoutGuidelines.append(guideline);
            }
        } else {
            // Clearing was switched off, so the guides that an earlier pass took away return.
            putBackRemovedGuidelines();
        }
        deleteAppliedLayoutGuidelines();
        const TavSize size = image()->size();
        addDivisions(kNumberOfColumnsKey, kColumnGutterWidthKey, size.width, TavGuideline::kVertical);
        addDivisions(kNumberOfRowsKey, kRowGutterHeightKey, size.height, TavGuideline::kHorizontal);
        addMargin(kTopMarginKey, 0, TavGuideline::kHorizontal);
        addMargin(kLeftMarginKey, 0, TavGuideline::kVertical);
        addMargin(kBottomMarginKey, size.height, TavGuideline::kHorizontal);
        addMargin(kRightMarginKey, size.width, TavGuideline::kVertical);
        if (!settings.applyingModalEditing()) TavCanvasRequests::fullRefreshSynchronously();
    } else {
        deleteAppliedLayoutGuidelines();
        putBackRemovedGuidelines();
    }
    m_applyingLayout = false;
}

void TavGuidelinesFeature::putBackRemovedGuidelines()
{
    const auto guides = guidelines();
    // The list is emptied before the guides are added, so a guide is put back once only. They
    // return as new objects at the old location and direction, and pointers to the removed ones no
    // longer match.
    for (const auto& guideline : std::exchange(m_removedLayoutGuidelines, {}))
        guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({guideline->location()}, guideline->direction(), false);
}

void TavGuidelinesFeature::deleteAppliedLayoutGuidelines()
{
    if (const auto guides = guidelines()) guides->deleteGuidelines(m_appliedLayoutGuidelines);
    m_appliedLayoutGuidelines.clear();
}

// Cuts the length into equal cells, with a guide at both ends and, at each inner boundary, either
// one guide or a pair half a gutter to each side. Length 1000, count 4 and gutter 20 give step 250
// and guides at 0, 240, 260, 490, 510, 740, 760 and 1000.
void TavGuidelinesFeature::addDivisions(const QString& countKey, const QString& gutterKey, double length, int direction)
{
    const auto& settings = *properties();
    const int count = int(std::trunc(settings.floatForKey(countKey)));
    // Also keeps the division by count below from meeting zero.
    if (count <= 0) return;
    const double gutter = std::trunc(settings.floatForKey(gutterKey));
    const double half = gutter * 0.5;
    const double step = length / count;
    QList<double> locations{0};
    for (int i = 1; i <= count; ++i) {
        if (i < count && gutter != 0) {
            locations.append(i * step - half);
            locations.append(i * step + half);
        } else {
            locations.append(i * step);
        }
    }
    // Remembered so that the next pass, or switching the layout off, can take out exactly these
    // guides.
    m_appliedLayoutGuidelines.append(guidelines()->addGuidelinesAtLocationsWithDirectionInEmptySpace(locations, direction, false));
}

// A margin is measured from the edge at 0 or from the far edge at the document's size.
void TavGuidelinesFeature::addMargin(const QString& key, double edge, int direction)
{
    const double margin = properties()->floatForKey(key);
    if (margin <= 0) return;
    // With a width of 800, a margin of 30 lands at 30 from the left edge and at 770 from the
    // right.
    const double location = edge == 0 ? margin : edge - margin;
    m_appliedLayoutGuidelines.append(guidelines()->addGuidelinesAtLocationsWithDirectionInEmptySpace({location}, direction, false));
}

// ---- Done, Cancel, reset ------------------------------------------------------------------------

void TavGuidelinesFeature::process()
{
    // Undo must be running again before the next two calls, which register the settings and the
    // guide changes as undo steps.
    resumeUndoRegistration();
    properties()->applyModalEditingWithUndoTitle(featureName());
    if (const auto guides = guidelines()) guides->endLayouting();
}

// The guides are put back after the modal edit is cancelled, so a layout triggered by properties
// returning to their old values does not survive. Undo resumes only once everything is restored.
void TavGuidelinesFeature::cancel()
{
    properties()->cancelModalEditing();
    if (const auto guides = guidelines()) guides->cancelLayouting();
    restoreInitialGuidelinesSettings();
    resumeUndoRegistration();
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavGuidelinesFeature::restoreInitialGuidelinesSettings()
{
    const auto document = image();
    if (document) document->helpers().setGuidelinesColor(copyOf(m_restoreColor));
    if (const auto guides = guidelines()) {
        guides->setMarginGuidelines(m_previousMarginGuidelines);
        guides->setGutterSize(m_previousGutterSize);
        guides->setNumberOfVerticalGuidelines(m_previousNumberOfVerticalGuidelines);
        guides->setNumberOfHorizontalGuidelines(m_previousNumberOfHorizontalGuidelines);
        guides->setClearExistingGuidelines(m_previousClearExistingGuidelines);
    }
    deleteAppliedLayoutGuidelines();
}

void TavGuidelinesFeature::reset()
{
    const auto document = image();
    if (!document) return;
    auto& settings = *properties();
    settings.setObjectWithName(copyOf(document->helpers().defaultGuidelinesColor()), QStringLiteral("guidelinesColor"));
    // Switched off before the values are zeroed, so that none of the changes below lays out a
    // half-reset grid.
    settings.setBoolForKey(false, kNewLayoutKey);
    for (const QString& key : {kNumberOfColumnsKey, kNumberOfRowsKey, kTopMarginKey, kLeftMarginKey, kBottomMarginKey, kRightMarginKey,
                               kColumnGutterWidthKey, kRowGutterHeightKey})
        settings.setFloatForKey(0, key);
}

void TavGuidelinesFeature::cleanup()
{
    // Detached first, so that property changes during the base class's cleanup no longer start a
    // layout.
    m_propertyObserver.reset();
    TavDocumentSettingsFeature::cleanup();
}
