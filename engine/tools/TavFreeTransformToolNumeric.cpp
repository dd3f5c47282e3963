// Numeric entry of the free transform tool: the readouts the options mirror (move, scale, angles,
// points) and the setters that move the handles when the user types a value, presses a button of
// the options bar or an arrow key. Every setter starts from initial locations equal to the
// current ones (propertyChanged sets them, the nudges do it themselves).

#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavFreeTransformGeometry.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/properties/TavProperties.h"

#include <cmath>
#include <numbers>

namespace {

using namespace freetransform;

constexpr double kNumericPi = std::numbers::pi;
// A value further than this from its nearest whole number is fractional.
constexpr double kNumericFractionalDistance = 0.0001;
// A numeric scale never collapses the content onto a line.
constexpr double kNumericLeastScaleTarget = 0.0001;
// Nudges at this zoom or below move by screen points rather than pixels.
constexpr double kNumericNudgeScalingZoom = 0.9;


// Gives the zoom steps round percentages: a scale of 0.876 stepped by 0.01 becomes 0.886 and then
// 0.89.
double numericRoundedToHundredths(double value) { return std::round(value * 100) / 100; }

// Zero and tiny targets keep their sign (0 counts as positive) at the least magnitude.
double numericNonCollapsingTarget(double target)
{
    // Negative zero also lands here, because it compares equal to 0, and so becomes +0.0001.
    if (target >= 0 && target < kNumericLeastScaleTarget) return kNumericLeastScaleTarget;
    if (target < 0 && target > -kNumericLeastScaleTarget) return -kNumericLeastScaleTarget;
    // A value that is not a number fails both tests and passes through unchanged; setScale then
    // catches it with its finite check.
    return target;
}

}  // namespace

// ---- Readouts -----------------------------------------------------------------------------------

TavPoint TavFreeTransformTool::currentMove() const { return ftMinus(defaultCenterPoint(), m_centerPoint0); }

// Measures only the bottom and left sides, so for a quad with unequal sides the top and right
// lengths play no part. A negative component means that axis is mirrored, which lets setScale
// divide target by current and get a factor with the right sign.
TavPoint TavFreeTransformTool::currentScale() const
{
    const auto c = corners();
    const float width = ftLength(ftMinus(c[kBottomRight], c[kBottomLeft]));
    const float height = ftLength(ftMinus(c[kBottomLeft], c[kTopLeft]));
    return {isFlippedX() ? -width : width, isFlippedY() ? -height : height};
}

// Until a numeric scale has stored its flags, X is reported as unflipped and a mirrored shape
// shows up in isFlippedY instead.
bool TavFreeTransformTool::isFlippedX() const { return m_useFlipppedVariables && m_flippedX; }

// Without stored flags the winding of the corners decides. The sum is twice the signed area: the
// ring (0,0), (10,0), (10,10), (0,10) gives -200, not flipped, and the same ring walked the other
// way gives +200, flipped. A single mirroring reverses the winding, while mirroring both axes
// restores it.
bool TavFreeTransformTool::isFlippedY() const
{
    if (m_useFlipppedVariables) return m_flippedY;
    const QList<TavPoint> ring = cornerPoints();
    double area = 0;
    for (int i = 0; i < 4; ++i) area += (ring[i].y + ring[(i + 1) % 4].y) * (ring[(i + 1) % 4].x - ring[i].x);
    return area >= 0;
}

// Radians, taken from the direction of the bottom side alone. Document y grows downwards, so a
// positive angle is clockwise: a bottom side running along (10, 10) reads as 45 degrees.
double TavFreeTransformTool::currentRotateAngle() const
{
    const auto c = corners();
    const TavPoint bottom = ftMinus(c[kBottomRight], c[kBottomLeft]);
    return std::atan2(bottom.y, bottom.x);
}

// Tells how far the left side leans from the perpendicular to the bottom side, in radians. With
// the bottom along (10, 0), a left side of (0, -10) gives 0 and one of (10, -10) gives +45
// degrees. setSkewAngle uses the same sign, so a value read here can be fed back to it.
double TavFreeTransformTool::currentSkewAngle() const
{
    const auto c = corners();
    const TavPoint bottom = ftMinus(c[kBottomRight], c[kBottomLeft]);
    const TavPoint left = ftMinus(c[kTopLeft], c[kBottomLeft]);
    // A side of no length has no angle: it counts as upright.
    const float lengths = ftLength(bottom) * ftLength(left);
    double theta = kNumericPi / 2;
    if (lengths > 0) {
        theta = std::acos(std::min(1.0, (bottom.x * left.x + bottom.y * left.y) / lengths));
        // The arc cosine yields only 0 to pi and cannot tell on which side of the bottom the left
        // side lies; the cross product supplies that sign.
        if (left.y * bottom.x - bottom.y * left.x >= 0) theta = -theta;
    }
    // Brings the result into the range from -pi up to but not including pi. Content mirrored top
    // to bottom has theta = -pi/2, which gives 2 pi before the remainder and so reads as -pi.
    double wrapped = std::fmod(kNumericPi / 2 - theta + kNumericPi, 2 * kNumericPi);
    if (wrapped < 0) wrapped += 2 * kNumericPi;
    return wrapped - kNumericPi;
}

// Indices 0 to 3 are the corners and 4 is the pivot, the same numbering as in
// movePointAtIndexToLocation. The handles must exist, since they are dereferenced unchecked.
TavPoint TavFreeTransformTool::pointLocationAtIndex(int index) const
{
    if (index == 4) return m_centerHelper->locationInDocumentSpace();
    return m_cornerHelpers[index]->locationInDocumentSpace();
}

// ---- Option dispatch ----------------------------------------------------------------------------

void TavFreeTransformTool::applyNumericOption(const QString& key)
{
    const TavProperties& props = *properties();
    if (key == QLatin1String("rotateAngle")) {
        setRotateAngle(props.floatForKey(key));
    } else if (key == QLatin1String("skewAngle")) {
        setSkewAngle(props.floatForKey(key));
    } else if (key == QLatin1String("perspectiveAngle")) {
        setPerspectiveAngle(props.floatForKey(key));
    } else if (key == QLatin1String("moveX") || key == QLatin1String("moveY")) {
        // Both coordinates are read whichever one changed, because the setter takes a full target;
        // the scale and point options work alike.
        setMove(TavPoint(props.floatForKey(QStringLiteral("moveX")), props.floatForKey(QStringLiteral("moveY"))));
    } else if (key == QLatin1String("scaleX") || key == QLatin1String("scaleY")) {
        setScale(TavPoint(props.floatForKey(QStringLiteral("scaleX")), props.floatForKey(QStringLiteral("scaleY"))));
    } else {
        for (int i = 0; i < 5; ++i) {
            const QString x = QString::fromLatin1(kFtPointKeys[i][0]), y = QString::fromLatin1(kFtPointKeys[i][1]);
            // The position in the key table is also the point index. A key that matches nothing
            // falls out of the loop and changes nothing.
            if (key == x || key == y) return movePointAtIndexToLocation(i, TavPoint(props.floatForKey(x), props.floatForKey(y)));
        }
    }
}

// Only ever turns snapping off: 12.5 disables it, while 12 or 12.00005 leaves the present state
// alone. Otherwise a typed fraction could be rounded away again.
void TavFreeTransformTool::disableSnappingForFractional(double value)
{
    if (std::abs(value - std::round(value)) > kNumericFractionalDistance) disableSnappingToPixels();
}

// ---- Move ---------------------------------------------------------------------------------------

void TavFreeTransformTool::setMove(TavPoint move)
{
    registerCurrentSnapshot();
    disableSnappingForFractional(move.x);
    disableSnappingForFractional(move.y);
    // The typed value is the total offset from the starting centre, so only the remainder is
    // applied: with 10 already moved and 25 typed, the handles shift by 15.
    moveWithDelta(ftMinus(move, currentMove()));
}

// Takes no undo snapshot itself; callers register one first.
void TavFreeTransformTool::moveWithDelta(TavPoint delta)
{
    // Has to be a named local so that it lives until the method returns and updateAll still runs
    // under it.
    const TempWarpPerspective perspective(*this);
    // Corners and edges get the same shift, which keeps the shape; the pivot is not part of this
    // loop.
    for (const auto& helpers : {m_cornerHelpers, m_edgeHelpers})
        for (const auto& helper : helpers) moveHelperWithDelta(helper, delta);
    updateAll();
}

// The direction must be 0 to 3, for up, down, right and left, as it indexes the unit table
// directly.
void TavFreeTransformTool::moveWithDirectionMore(int direction, bool more)
{
    if (!m_centerHelper) return;
    registerCurrentSnapshot();
    // The arrow keys do not pass through an option change, so the starting locations are refreshed
    // here; with stale ones a second press would not build on the first.
    updateHelpersInitialLocations();
    // Has to be determined before the corners move, while the pivot can still be compared with the
    // old centre.
    m_pivotPointCentered = isPivotPointCentered();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // On a mirrored canvas right and left trade places, so that the content moves the way the
    // arrow points on the screen.
    if (canvas && canvas->mirror() && direction >= 2) direction = direction == 2 ? 3 : 2;
    static constexpr TavPoint kUnits[4] = {TavPoint(0, -1), TavPoint(0, 1), TavPoint(1, 0), TavPoint(-1, 0)};
    double step = more ? 10 : 1;
    // The zoom: screen points per document pixel.
    const double zoom = canvas ? double(canvas->convertDistanceFromDocumentSpace(1)) : 1.0;
    // At zoom 0.5 a plain nudge becomes 2 document pixels, one point on the screen, and a large
    // one 20. At 0.95 the step stays at 1 or 10. The test for a positive zoom also keeps the
    // division valid.
    if (zoom > 0 && zoom <= kNumericNudgeScalingZoom) step /= zoom;
    moveWithDelta(ftTimes(kUnits[direction], step));
}

// ---- Scale --------------------------------------------------------------------------------------

void TavFreeTransformTool::setScale(TavPoint size)
{
    const TempWarpPerspective perspective(*this);
    registerCurrentSnapshot();
    disableSnappingForFractional(size.x);
    disableSnappingForFractional(size.y);
    // A typed 0 becomes 0.0001, since a side of no length would leave no current size to divide by
    // on the next edit.
    const double width = numericNonCollapsingTarget(size.x), height = numericNonCollapsingTarget(size.y);
    // Shift inverts the option: it locks the ratio when the option is off and frees it when on.
    const bool keepRatio = properties()->boolForKey(QStringLiteral("scaleRatio")) != isShiftKeyDown();
    const bool aboutPivot = properties()->boolForKey(QStringLiteral("scalePivot"));
    // The sides that follow along rarely land on whole pixels: 100 x 50 scaled to a width of 75
    // with the ratio kept has a height of 37.5.
    if (keepRatio || aboutPivot) disableSnappingToPixels();

    // The axis that changes more is scaled, as if its edge were dragged.
    const TavPoint current = currentScale();
    // From 200 x 100, a typed width of 300 changes X by 100 and Y by 0, so X is scaled by 1.5. A
    // tie goes to the vertical axis.
    const bool horizontal = std::abs(width - current.x) > std::abs(height - current.y);
    const Helper edge = horizontal ? m_edgeHelpers[kRight] : m_edgeHelpers[kTop];
    const double factor = horizontal ? width / current.x : height / current.y;
    // A side of no length cannot be scaled to a size: the handles stay.
    if (std::isfinite(factor)) {
        const TavPoint anchor = aboutPivot ? m_centerHelper->initialLocationInDocumentSpace() : defaultCenterPoint();
        // The share of the way to the anchor that points travel: factor 1 gives 0 and nothing
        // moves, 0.25 gives 0.75, and 1.5 gives -0.5, away from the anchor.
        const double norm = 1 - factor;
        if (keepRatio) {
            for (const auto& corner : m_cornerHelpers) moveHelperTowardsWithDistanceNorm(corner, anchor, norm);
        } else {
            scaleSidesAcrossEdge(edge, anchorRatioFromEdge(edge, anchor), norm);
        }
        // From here on the signs come from these flags, because corners alone cannot distinguish a
        // shape mirrored on both axes from one turned by 180 degrees.
        m_flippedX = width < 0;
        m_flippedY = height < 0;
        m_useFlipppedVariables = true;
    }
    updateAll();
}

// Moves no handles itself but writes a new size into the scale options. The step is a fraction of
// the content's size, 0.01 being one percent.
void TavFreeTransformTool::scaleWithDelta(double step)
{
    const TavPoint scale = currentScale();
    // Content without width or height would otherwise cause a division by zero below.
    const auto positive = [](double length) { return length == 0 ? kNumericLeastScaleTarget : length; };
    const float width = float(positive(m_contentRect.width())), height = float(positive(m_contentRect.height()));
    const float sx = float(scale.x) / width, sy = float(scale.y) / height;
    float newX = sx, newY = sy;
    // The larger scale takes the rounded step and the other follows in proportion. Scales 0.804
    // and 0.402 stepped by 0.01 become 0.81 and 0.405, still two to one.
    if (sx >= sy) {
        newX = float(numericRoundedToHundredths(sx + step));
        newY = sy + (newX - sx) * sy / sx;
    } else {
        newY = float(numericRoundedToHundredths(sy + step));
        newX = sx + (newY - sy) * sx / sy;
    }
    // The options hold sizes in document pixels, so the fractions are multiplied back.
    properties()->setFloatForKey(newX * width, QStringLiteral("scaleX"));
    properties()->setFloatForKey(newY * height, QStringLiteral("scaleY"));
}

void TavFreeTransformTool::scaleUp()
{
    disableSnappingToPixels();
    scaleWithDelta(0.01);
}

void TavFreeTransformTool::scaleDown()
{
    disableSnappingToPixels();
    scaleWithDelta(-0.01);
}

// ---- Rotate -------------------------------------------------------------------------------------

void TavFreeTransformTool::setRotateAngle(double radians)
{
    const TempWarpPerspective perspective(*this);
    registerCurrentSnapshot();
    disableSnappingToPixels();
    // The target is absolute, so only the difference is turned: from 10 to 30 degrees rotates by
    // 20.
    rotate(radians - currentRotateAngle());
}

void TavFreeTransformTool::rotateWithDelta(double step)
{
    registerCurrentSnapshot();
    disableSnappingToPixels();
    const QString key = QStringLiteral("rotateAngle");
    // Steps from the option's value, not the corners, and lands on whole degrees: 12.4 goes to 13
    // on a right step and to 11 on a left one.
    const float degrees = float(std::round((properties()->floatForKey(key) + step) * 180 / kNumericPi));
    properties()->setFloatForKey(float(degrees * kNumericPi / 180), key);
}

void TavFreeTransformTool::rotateLeft() { rotateWithDelta(-float(kNumericPi / 180)); }
void TavFreeTransformTool::rotateRight() { rotateWithDelta(float(kNumericPi / 180)); }

// ---- Skew and perspective -----------------------------------------------------------------------

void TavFreeTransformTool::setSkewAngle(double radians)
{
    const TempWarpPerspective perspective(*this);
    registerCurrentSnapshot();
    disableSnappingToPixels();
    const auto c = corners();
    // All crossings below are computed from these copies, so moving one handle does not disturb
    // the next.
    const TavPoint tl = c[kTopLeft], tr = c[kTopRight], bl = c[kBottomLeft], br = c[kBottomRight];
    const TavPoint bottom = ftMinus(br, bl);
    // The quarter turn makes 0 mean upright: for a bottom along (10, 0) the left side then points
    // to (0, -10).
    const TavPoint leftDirection = turnedBy(bottom, radians - kNumericPi / 2);
    if (!properties()->boolForKey(QStringLiteral("skewPivot"))) {
        // The top side slides along itself; the bottom side stays.
        const TavPoint offset = ftMinus(linesCrossing(bl, ftPlus(bl, leftDirection), tl, tr), tl);
        // Both top corners get the same offset, so the top keeps its length. For a square of side
        // 10 at 45 degrees that is (10, 0).
        m_cornerHelpers[kTopLeft]->setLocationInDocumentSpace(ftPlus(tl, offset));
        m_cornerHelpers[kTopRight]->setLocationInDocumentSpace(ftPlus(tr, offset));
    } else {
        // The line through the pivot parallel to the bottom stays; the content shears about it.
        const TavPoint pivot = m_centerHelper->locationInDocumentSpace();
        const TavPoint pivotAlong = ftPlus(pivot, bottom);
        const TavPoint onLeft = linesCrossing(pivot, pivotAlong, bl, tl);
        const TavPoint onRight = linesCrossing(pivot, pivotAlong, br, tr);
        const TavPoint leftEnd = ftPlus(onLeft, leftDirection);
        // For the square from (0,0) to (10,10) with its pivot in the middle, 45 degrees shifts the
        // bottom by -5 and the top by +5.
        const TavPoint offset = ftMinus(linesCrossing(onLeft, leftEnd, bl, br), bl);
        const TavPoint newBr = ftPlus(br, offset);
        // The line from here along the bottom's direction passes through the old top right corner,
        // so the right side keeps its own height even when the top is not parallel to the bottom.
        const TavPoint topStart = ftPlus(bl, ftMinus(tr, br));
        m_cornerHelpers[kBottomLeft]->setLocationInDocumentSpace(ftPlus(bl, offset));
        m_cornerHelpers[kBottomRight]->setLocationInDocumentSpace(newBr);
        m_cornerHelpers[kTopLeft]->setLocationInDocumentSpace(linesCrossing(onLeft, leftEnd, tl, ftPlus(tl, bottom)));
        m_cornerHelpers[kTopRight]->setLocationInDocumentSpace(linesCrossing(newBr, onRight, topStart, ftPlus(topStart, bottom)));
    }
    updateAll();
}

void TavFreeTransformTool::setPerspectiveAngle(double radians)
{
    const TempWarpPerspective perspective(*this);
    registerCurrentSnapshot();
    disableSnappingToPixels();
    const auto c = corners();
    const TavPoint bl = c[kBottomLeft];
    const TavPoint direction = turnedBy(ftMinus(c[kBottomRight], bl), radians - kNumericPi / 2);
    // The top side shrinks or grows symmetrically.
    const TavPoint offset = ftMinus(linesCrossing(bl, ftPlus(bl, direction), c[kTopLeft], c[kTopRight]), c[kTopLeft]);
    // Opposite offsets keep the top centred: with both sides 10 long and 10 apart, about 11.3
    // degrees moves the ends in by 2 each and leaves a top of 6. The bottom stays.
    moveHelperWithDelta(m_cornerHelpers[kTopLeft], offset);
    moveHelperWithDelta(m_cornerHelpers[kTopRight], ftTimes(offset, -1));
    updateAll();
}

// ---- Points -------------------------------------------------------------------------------------

void TavFreeTransformTool::movePointAtIndexToLocation(int index, TavPoint location)
{
    // Checked before the snapshot, so a bad index leaves no undo step behind.
    if (index < 0 || index > 4) return;
    const TempWarpPerspective perspective(*this);
    registerCurrentSnapshot();
    if (index == 4) {
        // A pivot set by value stays where it was put when the corners move.
        m_pivotPointCentered = false;
        m_centerHelper->setLocationInDocumentSpace(location);
    } else {
        disableSnappingForFractional(location.x);
        disableSnappingForFractional(location.y);
        // Only this corner moves and the other three stay, so the shape may become any quad.
        m_cornerHelpers[index]->setLocationInDocumentSpace(location);
    }
    updateAll();
}
