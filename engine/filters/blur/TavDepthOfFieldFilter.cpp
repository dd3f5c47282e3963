/*
 * Keeps the focus shape as fractional points and turns it into pixel geometry for the depth of
 * field kernel. Both shapes, the band and the ellipse, are stored side by side, and the mode
 * decides which is sent and which handles appear. Changes to a point move the handles, while
 * handles write back into the points; m_writingBackHelpers breaks that circle. Fractions become
 * pixels only in pointInDocumentSpaceForKey, and the reverse happens in
 * movePointInDocumentSpaceForKey.
 */
#include "engine/filters/blur/TavDepthOfFieldFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
const bool tavDepthOfFieldFilterRegistered = registerFilterKind<TavDepthOfFieldFilter>();

constexpr float kPi = std::numbers::pi_v<float>;

// The angle of the direction from a point towards the centre, turned so that a point straight
// above the centre reads 0.
float angleTowards(TavPoint center, TavPoint from) { return std::atan2(float(center.y - from.y), float(center.x - from.x)) - kPi / 2; }
}  // namespace

float TavDepthOfFieldFilter::distance(TavPoint a, TavPoint b)
{
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

const QStringList& TavDepthOfFieldFilter::focusPointNames()
{
    // Five points for the band, then four for the ellipse. The order is tied to the defaults in
    // addPropertiesAfterRows, which are matched by index, so a new name needs a default at the
    // same position.
    static const QStringList names{"tiltCenter",    "tiltMidTop",    "tiltTop",      "tiltMidBottom", "tiltBottom",
                                   "ellipseCenter", "ellipseMidTop", "ellipseTop",   "ellipseLeft"};
    return names;
}

void TavDepthOfFieldFilter::addPropertiesAfterRows()
{
    TavProperties& parameters = *properties();
    // By default the band is sharp between heights 0.4 and 0.6 and fully blurred beyond 0.3 and
    // 0.7. The outer ellipse reaches 0.3 of the width to the left and 0.2 of the height upwards.
    const TavPoint defaults[] = {{0.5, 0.5}, {0.5, 0.4}, {0.5, 0.3}, {0.5, 0.6}, {0.5, 0.7}, {0.5, 0.5}, {0.5, 0.4}, {0.5, 0.3}, {0.2, 0.5}};
    // Stores a fraction but shows a percentage, so 0.5 reads as 50 %. The wide range lets points
    // lie far outside the document.
    const auto addCoordinate = [&parameters](const QString& key, double defaultValue) {
        const auto coordinate = parameters.addRangedPropertyWithKey(key, key, -10000, 10000, float(defaultValue), 1);
        coordinate->setIncrementStep(1);
        coordinate->setDefaultUnit(TavUnitPercent);
        coordinate->setDisplayUnit(TavUnitPercent);
        coordinate->setPxUnitDecimalPlaces(5);
    };
    for (qsizetype i = 0; i < focusPointNames().size(); ++i) {
        addCoordinate(focusPointNames()[i] + QLatin1Char('X'), defaults[i].x);
        addCoordinate(focusPointNames()[i] + QLatin1Char('Y'), defaults[i].y);
    }
}

TavSize TavDepthOfFieldFilter::documentSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

bool TavDepthOfFieldFilter::tiltShift() const { return properties()->integerForKey(TavDepthOfFieldOperation::kMode) == kTiltShiftMode; }

TavPoint TavDepthOfFieldFilter::pointInDocumentSpaceForKey(const QString& name) const
{
    // In a document of 1000 x 800, the default tiltTop (0.5, 0.3) becomes (500, 240).
    const TavSize size = documentSize();
    return {size.width * properties()->floatForKey(name + QLatin1Char('X')), size.height * properties()->floatForKey(name + QLatin1Char('Y'))};
}

void TavDepthOfFieldFilter::movePointInDocumentSpaceForKey(TavPoint point, const QString& name)
{
    const TavSize size = documentSize();
    // Prevents a division by zero when there is no image or an empty one; the stored point then
    // stays as it was.
    if (!(size.width > 0 && size.height > 0)) return;
    properties()->setFloatForKey(float(point.x / size.width), name + QLatin1Char('X'));
    properties()->setFloatForKey(float(point.y / size.height), name + QLatin1Char('Y'));
}

float TavDepthOfFieldFilter::tiltAngleFromProperties() const
{
    // Measured in pixels, because fractions would distort the angle in a document that is not
    // square. With the centre at (500, 400) and the top at (500, 240), atan2(160, 0) is π/2 and
    // the result is 0.
    return angleTowards(pointInDocumentSpaceForKey(QStringLiteral("tiltCenter")), pointInDocumentSpaceForKey(QStringLiteral("tiltTop")));
}

float TavDepthOfFieldFilter::ellipseAngleFromProperties() const
{
    return angleTowards(pointInDocumentSpaceForKey(QStringLiteral("ellipseCenter")), pointInDocumentSpaceForKey(QStringLiteral("ellipseTop")));
}

float TavDepthOfFieldFilter::tiltAngleLineLengthInDocumentSpace() const
{
    const TavSize size = documentSize();
    // The shorter side keeps the dot within reach in narrow documents: 1000 x 800 gives 200.
    return float(std::min(size.width, size.height)) * 0.25f;
}

float TavDepthOfFieldFilter::maxTiltSize() const
{
    const TavSize size = documentSize();
    return float(std::max(size.width, size.height)) * 100.0f;
}

void TavDepthOfFieldFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& parameters = *properties();
    const int mode = parameters.integerForKey(TavDepthOfFieldOperation::kMode);
    operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
    writeDocumentSize(*operation);

    using Kernel = TavDepthOfFieldOperation;
    const auto set = [&operation](const QString& name, const QVariant& value) { operation->setParameterForName(value, name); };
    // The raw angle can lie below -π, and fmod keeps the sign of its input, hence the extra turn
    // for negative results. For -5π/4, adding π gives -π/4, a full turn makes it 7π/4, and taking
    // π off leaves 3π/4.
    if (mode == kTiltShiftMode) {
        const TavPoint center = pointInDocumentSpaceForKey(QStringLiteral("tiltCenter"));
        set(Kernel::kFocusCenter, QVariant::fromValue(center));
        // Into [−π, π).
        const float angle = std::fmod(tiltAngleFromProperties() + kPi, 2 * kPi);
        set(Kernel::kFocusAngle, (angle < 0 ? angle + 2 * kPi : angle) - kPi);
        set(Kernel::kInnerDist1, distance(center, pointInDocumentSpaceForKey(QStringLiteral("tiltMidTop"))));
        set(Kernel::kInnerDist2, distance(center, pointInDocumentSpaceForKey(QStringLiteral("tiltMidBottom"))));
        set(Kernel::kOuterDist1, distance(center, pointInDocumentSpaceForKey(QStringLiteral("tiltTop"))));
        set(Kernel::kOuterDist2, distance(center, pointInDocumentSpaceForKey(QStringLiteral("tiltBottom"))));
        // The ellipse parameters are not written in band mode, so the operation keeps whatever it
        // held for them.
        return;
    }
    const TavPoint center = pointInDocumentSpaceForKey(QStringLiteral("ellipseCenter"));
    // Sizes sent here are half-axes, from the centre to a vertex. In a document of 1000 x 800 the
    // defaults give 300 by 160, and the inner top at 80 gives a ratio of 0.5.
    const float top = distance(pointInDocumentSpaceForKey(QStringLiteral("ellipseTop")), center);
    set(Kernel::kFocusCenter, QVariant::fromValue(center));
    set(Kernel::kOuterEllipseSize, QVariant::fromValue(TavSize(distance(pointInDocumentSpaceForKey(QStringLiteral("ellipseLeft")), center), top)));
    // An outer ellipse of no height leaves no inner one to be told apart from it.
    const float inner = distance(center, pointInDocumentSpaceForKey(QStringLiteral("ellipseMidTop")));
    set(Kernel::kEllipseInnerOuterRatio, top > 0 ? inner / top : 1.0f);
    set(Kernel::kFocusAngle, ellipseAngleFromProperties());
}

void TavDepthOfFieldFilter::propertyChanged(const QString& key)
{
    // A mode change swaps the whole handle set, while a changed point just moves the existing one.
    // The last letter is cut off to find the point, so "tiltTopX" is looked up as "tiltTop"; other
    // keys ending in X or Y fail that lookup.
    if (key == TavDepthOfFieldOperation::kMode) updateHelpersVisibilityAndPositions();
    // A point typed in the window moves the handles; the handles' own write-back leaves them.
    else if (!m_writingBackHelpers && (key.endsWith(QLatin1Char('X')) || key.endsWith(QLatin1Char('Y'))) &&
             focusPointNames().contains(key.chopped(1)))
        updateHelpersPositions();
    TavFilterable::propertyChanged(key);
}

void TavDepthOfFieldFilter::didResetFilter()
{
    // The base goes first, so the handles are placed from the properties as the reset leaves them.
    // The mode may have changed too, so the set is chosen anew.
    TavFilterable::didResetFilter();
    updateHelpersVisibilityAndPositions();
}

void TavDepthOfFieldFilter::addHelpers() { updateHelpersVisibilityAndPositions(); }

void TavDepthOfFieldFilter::cleanup()
{
    // Handles go while the filter is still intact, before the base cleans up.
    removeAllHelpers();
    TavFilterable::cleanup();
}
