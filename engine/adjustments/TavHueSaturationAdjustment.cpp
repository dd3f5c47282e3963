/*
 * Shifts hue, saturation and lightness per colour range and lets a colour picked on the canvas
 * choose the range. Values live in the properties; an observer watches their changes and pushes
 * neighbouring boundaries to keep each band in order, while updateOperationsParameters sends the
 * values to the operation. A pick works in two stages: the start of a gesture saves the chosen
 * range's values and band widths in members, then each sample resets the properties and writes the
 * saved values into the range under the pointer. The saving must come first, because the reset
 * wipes what it reads.
 */
#include "engine/adjustments/TavHueSaturationAdjustment.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavColorSpaces.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavImageAdditions.h"

#include <cmath>

namespace {

// Both type strings lead to this class, so documents stored under the legacy one still load. The
// legacy string is registered only if the first registration succeeds.
[[maybe_unused]] const bool hueSaturationAdjustmentRegistered =
    registerAdjustmentKind<TavHueSaturationAdjustment>() &&
    TavMerger::registerType(QString::fromLatin1(TavHueSaturationAdjustment::kLegacyType), &TavHueSaturationAdjustment::newEmpty);

const QString kRange = QStringLiteral("range");
const QString kColorize = QStringLiteral("colorize");

// A band's default widths around its middle, in turns: the inner band ±15°, the outer ±30°.
constexpr float kInnerHalfWidth = 1.0f / 24;
constexpr float kOuterHalfWidth = 1.0f / 12;

QString keyOf(const char* key) { return QString::fromLatin1(key); }

// The boundaries of a range in the order of its keys.
enum Boundary { kOuterMin, kOuterMax, kInnerMin, kInnerMax };

// The result is indexed with Boundary, so its order must match that enum.
std::array<QString, 4> boundaryKeys(const TavHueSaturationAdjustment::HueRange& range)
{
    return {keyOf(range.outerMin), keyOf(range.outerMax), keyOf(range.innerMin), keyOf(range.innerMax)};
}

// A boundary: titled with its key, stored in turns and shown in degrees that wrap every turn.
std::shared_ptr<TavProperty> boundaryProperty(const QString& key, float minimum, float maximum, float defaultValue, const QImage& strip)
{
    auto property = TavProperty::property();
    property->setTitle(key);
    // Stored values may leave 0 to 1: the reds' outer minimum of -1/12 is -30°, the same hue as
    // 330°.
    property->setDisplayValuePeriod(1);
    property->setConversionFactor(360);
    // One degree, expressed in the stored unit.
    property->setIncrementStep(1.0f / 360);
    property->setMinimumValue(minimum);
    property->setMaximumValue(maximum);
    property->setDefaultValue(defaultValue);
    property->setStaticControlImage(true);
    property->setControlImage(strip);
    return property;
}

}  // namespace

// ---- Parameters -----------------------------------------------------------------------------------

int TavHueSaturationAdjustment::rangeForHue(double hue)
{
    // Each band is 60° wide around its range's centre and includes its lower edge only: 72° (0.2)
    // is yellow, while exactly 90° (0.25) is already green.
    if (hue >= 1.0 / 12 && hue < 1.0 / 4) return 3;
    if (hue >= 1.0 / 4 && hue < 5.0 / 12) return 4;
    if (hue >= 5.0 / 12 && hue < 7.0 / 12) return 5;
    if (hue >= 7.0 / 12 && hue < 3.0 / 4) return 6;
    if (hue >= 3.0 / 4 && hue < 11.0 / 12) return 7;
    // Below 30°, from 330° on, and what is not a number.
    return 2;
}

QImage TavHueSaturationAdjustment::backgroundImageForHueSliderWithCenterPosition(float centre)
{
    // The twelfth of a turn a quarter turn below the centre, in single precision.
    int start = int(12 * centre - 2 - 1);
    // For the reds, centre 0 gives -3, which becomes 9: the strip runs 270°, 300°, 330°, 0°, 30°,
    // 60°. Wrapping here also keeps the remainder below from going negative.
    if (start < 0) start = int(float(start) + 12);
    QVariantList data;
    for (int i = 0; i < 6; ++i) {
        double r = 0, g = 0, b = 0;
        TavHSBToRGB(double((start + i) % 12) / 12, 1, 1, &r, &g, &b);
        data << r << g << b << 1.0;
    }
    // Stays empty when there is no active image or it has no colour space; the strip is made all
    // the same.
    QByteArray profile;
    if (const auto image = TavDocumentControllerInterface::currentActiveImage())
        if (const auto space = image->colorSpace()) profile = space->iccProfile();
    return exif::imageWithColorDictionaryColorSpace(exif::pixelDictionary(6, 1, data), profile).bitmap();
}

void TavHueSaturationAdjustment::buildProperties()
{
    TavAdjustmentKind::buildProperties();
    // Added before the observer is set up, so it does not have to deal with half-built ranges.
    addPropertiesForHueRange();
    const auto self = std::static_pointer_cast<TavHueSaturationAdjustment>(this->self());
    m_propertyChangeObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(self),
        [weak = std::weak_ptr<TavHueSaturationAdjustment>(self)](const TavNotification& notification) {
            // The adjustment owns the observer, so a strong pointer captured here would form a
            // cycle and keep both alive.
            if (const auto adjustment = weak.lock()) adjustment->propertyValueChanged(notification);
        });
}

void TavHueSaturationAdjustment::addPropertiesForHueRange()
{
    for (const HueRange& range : kHueRanges) {
        const QImage strip = backgroundImageForHueSliderWithCenterPosition(range.centre);
        // Half a turn wide, a quarter either side of the centre; single precision throughout.
        const float minimum = range.centre - 1.0f / 12 - 1.0f / 6;
        // For the reds this gives -0.25 to 0.25, and for the magentas about 0.583 to 1.083. The
        // limits match the span of hues in the strip.
        const float maximum = minimum + 0.5f;
        const auto outerMin = boundaryProperty(keyOf(range.outerMin), minimum, maximum, range.centre - kOuterHalfWidth, strip);
        const auto outerMax = boundaryProperty(keyOf(range.outerMax), minimum, maximum, range.centre + kOuterHalfWidth, strip);
        // Measured inwards from the outer default: the reds' -30° plus 15° gives -15°.
        const auto innerMin = boundaryProperty(keyOf(range.innerMin), minimum, maximum, outerMin->defaultValue() + kInnerHalfWidth, strip);
        const auto innerMax = boundaryProperty(keyOf(range.innerMax), minimum, maximum, outerMax->defaultValue() - kInnerHalfWidth, strip);
        // The title was set to the key, so it serves as the key here.
        for (const auto& property : {outerMin, outerMax, innerMin, innerMax}) properties()->addPropertyWithKey(property, property->title());
    }
}

void TavHueSaturationAdjustment::updateOperationsParameters()
{
    if (const auto operation = adjustmentOperation()) {
        adjustmentparameter::writeValues(*properties(), colorRows(), *operation);
        // Row 1 is the colourise switch. Row 0, the range chooser, is left out of both calls
        // because it only steers the window.
        adjustmentparameter::writeValues(*properties(), std::span(kParameters).subspan(1, 1), *operation);
        // Each boundary as an offset from its range's centre.
        for (const HueRange& range : kHueRanges)
            for (const QString& key : boundaryKeys(range)) operation->setParameterForName(properties()->floatForKey(key) - range.centre, key);
    }
    // Runs even without an operation, and after this class's own values have been handed over.
    TavAdjustment2::updateOperationsParameters();
}

// ---- Resets ---------------------------------------------------------------------------------------

void TavHueSaturationAdjustment::resetAdjustments()
{
    // Announced, so the observer runs during the reset. The marker is removed separately because
    // the switch may not have changed.
    resetAdjustmentsPropertiesQuiet(false);
    removeAllHelpers();
}

void TavHueSaturationAdjustment::resetAdjustmentsPropertiesQuiet(bool quiet)
{
    for (const TavAdjustmentParameter& row : colorRows()) properties()->resetValueToDefaultForKeyQuite(keyOf(row.key), quiet);
    properties()->resetValueToDefaultForKeyQuite(kRange, quiet);
    properties()->resetValueToDefaultForKeyQuite(kColorize, quiet);
    resetHueRangePropertiesQuiet(quiet);
}

void TavHueSaturationAdjustment::resetHueRangePropertiesQuiet(bool quiet)
{
    for (const HueRange& range : kHueRanges) {
        // Made anew, in the colour space of the image active now; the range's four share it.
        const QImage strip = backgroundImageForHueSliderWithCenterPosition(range.centre);
        // The outer pair is reset before the inner pair. The inner defaults then lie between them,
        // so resetting these pushes neither outer boundary off its default.
        for (const QString& key : boundaryKeys(range)) {
            properties()->resetValueToDefaultForKeyQuite(key, quiet);
            properties()->propertyForKey(key)->setControlImage(strip);
        }
    }
}

// ---- Boundary order -------------------------------------------------------------------------------

void TavHueSaturationAdjustment::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    // Only this adjustment's own values: another layer's equal boundary is no reason to move ours.
    if (!property || !properties() || !properties()->containsProperty(property)) return;
    adjustDependedRangePropertiesIfNecessaryDueToChangeInProperty(*property);
    // Picking is disabled while colourising, so a marker would have nothing to show; switching
    // either way removes it.
    if (property->propertiesKey() == kColorize) removeAllHelpers();
}

void TavHueSaturationAdjustment::adjustDependedRangePropertiesIfNecessaryDueToChangeInProperty(TavProperty& changed)
{
    const QString key = changed.propertiesKey();
    const float v = changed.value();
    for (const HueRange& range : kHueRanges) {
        const std::array<QString, 4> keys = boundaryKeys(range);
        const auto at = std::find(keys.begin(), keys.end(), key);
        // The changed property belongs to another range, or is not a boundary at all, in which
        // case the loop ends without doing anything.
        if (at == keys.end()) continue;
        // Through each property's own setter, which posts its change: the pushes cascade.
        const auto outerMin = properties()->propertyForKey(keys[kOuterMin]);
        const auto outerMax = properties()->propertyForKey(keys[kOuterMax]);
        const auto innerMin = properties()->propertyForKey(keys[kInnerMin]);
        const auto innerMax = properties()->propertyForKey(keys[kInnerMax]);
        // Raising the reds' outer minimum to 0.1 pushes the inner minimum to 0.1, whose own
        // notification pushes the inner maximum, and that one the outer maximum. The comparisons
        // are strict, so boundaries that are equal end the chain.
        switch (Boundary(at - keys.begin())) {
        case kOuterMin:
            if (innerMin->value() < v) innerMin->setValue(v);
            break;
        case kOuterMax:
            if (innerMax->value() > v) innerMax->setValue(v);
            break;
        case kInnerMin:
            // An inner boundary has a neighbour on each side, so it may push either way; an outer
            // one can only push inwards.
            if (outerMin->value() > v) outerMin->setValue(v);
            if (innerMax->value() < v) innerMax->setValue(v);
            break;
        case kInnerMax:
            if (innerMin->value() > v) innerMin->setValue(v);
            if (outerMax->value() < v) outerMax->setValue(v);
            break;
        }
        // A key belongs to one range only, so the search is over.
        return;
    }
}

// ---- Picking on the canvas ------------------------------------------------------------------------

void TavHueSaturationAdjustment::saveCurrentHSLValues()
{
    const int range = properties()->integerForKey(kRange);
    if (range >= 2 && range <= 7) {
        const std::array<QString, 4> keys = boundaryKeys(kHueRanges[range - 2]);
        const float innerMin = properties()->floatForKey(keys[kInnerMin]);
        const float innerMax = properties()->floatForKey(keys[kInnerMax]);
        // The middle of the inner band stands for the hue the band is built around. With inner
        // edges at -15° and 45° and outer ones at -30° and 50°, it is 15°: the inner offsets are
        // ±30° and the outer ones -45° and 35°.
        const float middle = innerMin + (innerMax - innerMin) * 0.5f;
        m_currentRangeOuterMinDelta = properties()->floatForKey(keys[kOuterMin]) - middle;
        m_currentRangeOuterMaxDelta = properties()->floatForKey(keys[kOuterMax]) - middle;
        m_currentRangeInnerMinDelta = innerMin - middle;
        m_currentRangeInnerMaxDelta = innerMax - middle;
    } else {
        // Master, whites, neutrals and blacks have no boundaries to measure, so a pick from them
        // gives the target band its default widths.
        m_currentRangeInnerMinDelta = -kInnerHalfWidth;
        m_currentRangeInnerMaxDelta = kInnerHalfWidth;
        m_currentRangeOuterMinDelta = -kOuterHalfWidth;
        m_currentRangeOuterMaxDelta = kOuterHalfWidth;
    }
    // Triples follow the range numbers from 1: master starts at row 0, reds at 3, blacks at 27.
    // The range must therefore be 1 to 10; the colourising triple at row 30 is not reached.
    const auto triple = colorRows().subspan(3 * (range - 1), 3);
    m_currentHue = properties()->floatForKey(keyOf(triple[0].key));
    m_currentSaturation = properties()->floatForKey(keyOf(triple[1].key));
    m_currentLightness = properties()->floatForKey(keyOf(triple[2].key));
}

void TavHueSaturationAdjustment::sampleColorAtLocation(TavPoint location)
{
    if (properties()->boolForKey(kColorize)) return;
    // Done before the colour is read, so the marker follows the pointer even where no hue can be
    // picked.
    addHelpersIfNecessaryAtLocation(location);
    const std::optional<TavColor> colour = sampledColorAtLocation(location);
    // A grey has no hue to pick: only the marker moves.
    if (!colour || (colour->r == colour->g && colour->g == colour->b)) return;
    double hue = 0, saturation = 0, brightness = 0;
    TavRGBToHSB(colour->r, colour->g, colour->b, &hue, &saturation, &brightness);

    // Each sample starts from the defaults, so a drag across several ranges leaves values only in
    // the last one. The saved members are untouched by this.
    resetAdjustmentsPropertiesQuiet(true);
    // The boundaries still keep their order through the notifications; the delegate hears
    // nothing until the one refresh below.
    properties()->disableDelegate();
    // Must precede the two updates below, since both read the range back to find their keys.
    properties()->setIntegerForKey(rangeForHue(hue), kRange);
    updateRangeSlidersForHue(hue);
    updateHSLToStoredValues();
    properties()->enableDelegate();
    // Comes after the delegate is enabled again and stands in for the separate reports of the
    // values set above.
    refresh();
}

std::optional<TavColor> TavHueSaturationAdjustment::sampledColorAtLocation(TavPoint location)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return std::nullopt;
    if (!image->isQuickAdjusting()) {
        // The picture below as it was at the first pick of this edit.
        if (!m_sampleStorage) m_sampleStorage = image->belowRAMStorageWithRect(TavRect::infinite());
        if (m_sampleStorage)
            if (const auto below = m_sampleStorage->colorAtLocation(location)) return below;
    }
    // The fallback for a quick adjustment, and for places where the copy gives no colour.
    return image->geometry().sampleColorInActiveLayerAtPoint(location);
}

void TavHueSaturationAdjustment::updateRangeSlidersForHue(double hue)
{
    const int range = properties()->integerForKey(kRange);
    // Only the six hue ranges have boundaries, and the index below is valid for them alone.
    if (range < 2 || range > 7) return;
    // The reds band lies around 0: a hue near a full turn is a little below it.
    if (range == 2 && hue > 0.5) hue -= 1;
    const std::array<QString, 4> keys = boundaryKeys(kHueRanges[range - 2]);
    // The inner pair goes first: whatever it pushes is overwritten by a later line, and the outer
    // pair then lands outside it and pushes nothing. With default widths, hue 0.2 gives an inner
    // band of about 0.158 to 0.242 and an outer one of about 0.117 to 0.283.
    properties()->setFloatForKey(float(hue + double(m_currentRangeInnerMinDelta)), keys[kInnerMin]);
    properties()->setFloatForKey(float(hue + double(m_currentRangeInnerMaxDelta)), keys[kInnerMax]);
    properties()->setFloatForKey(float(hue + double(m_currentRangeOuterMinDelta)), keys[kOuterMin]);
    properties()->setFloatForKey(float(hue + double(m_currentRangeOuterMaxDelta)), keys[kOuterMax]);
}

void TavHueSaturationAdjustment::updateHSLToStoredValues()
{
    // This is the picked range by now, not the one the values were saved from; that is how they
    // move across.
    const int range = properties()->integerForKey(kRange);
    const auto triple = colorRows().subspan(3 * (range - 1), 3);
    properties()->setFloatForKey(m_currentHue, keyOf(triple[0].key));
    properties()->setFloatForKey(m_currentSaturation, keyOf(triple[1].key));
    properties()->setFloatForKey(m_currentLightness, keyOf(triple[2].key));
}

void TavHueSaturationAdjustment::addHelpersIfNecessaryAtLocation(TavPoint location)
{
    if (!m_pivotHelper) {
        const auto host = std::dynamic_pointer_cast<TavHandleHost>(tool());
        // Without a tool that can host handles there is no marker, but the pick still goes ahead.
        if (!host) return;
        const auto self = std::static_pointer_cast<TavHueSaturationAdjustment>(this->self());
        // The handle gets a weak delegate because the adjustment holds the handle strongly.
        m_pivotHelper = host->addHandle(TavHandleShape::Pivot, std::weak_ptr<TavHandleDelegate>(self));
        m_pivotHelper->setReceivesAllEvents(true);
    }
    // Runs for an existing marker too, so one handle is moved along instead of a new one being
    // made per sample.
    m_pivotHelper->setLocation(location);
}

void TavHueSaturationAdjustment::removeAllHelpers()
{
    // Taken off its host first; dropping the pointer alone would not ask the host to let go of it.
    if (m_pivotHelper) m_pivotHelper->remove();
    m_pivotHelper.reset();
}

void TavHueSaturationAdjustment::beginWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location)
{
    // Saved once per gesture. The moves that follow reuse these values, so the band widths do not
    // drift during the drag.
    saveCurrentHSLValues();
    sampleColorAtLocation(location);
}

void TavHueSaturationAdjustment::moveWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location) { sampleColorAtLocation(location); }

void TavHueSaturationAdjustment::endWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location) { sampleColorAtLocation(location); }

void TavHueSaturationAdjustment::beginHandle(const std::shared_ptr<TavHandle>& handle)
{
    // The dragged marker goes on reporting after a new one replaces it.
    m_draggedHelper = handle;
    // The sample below then finds no marker and makes a new one at the same place.
    removeAllHelpers();
    saveCurrentHSLValues();
    sampleColorAtLocation(handle->location());
}

void TavHueSaturationAdjustment::moveHandle(const std::shared_ptr<TavHandle>& handle) { sampleColorAtLocation(handle->location()); }

// Nothing is picked here; the last move has already placed the values.
void TavHueSaturationAdjustment::endHandle(const std::shared_ptr<TavHandle>&) { m_draggedHelper.reset(); }

void TavHueSaturationAdjustment::cleanupAdjustment()
{
    removeAllHelpers();
    m_draggedHelper.reset();
    // The copy belongs to a single edit, so the next one takes a new picture of what lies below.
    if (m_sampleStorage) m_sampleStorage->cleanup();
    m_sampleStorage.reset();
    TavAdjustmentKind::cleanupAdjustment();
}
