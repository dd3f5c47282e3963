// The depth of field filter's focus handles: which exist in each mode, where they are placed, how
// a drag of one moves the others and how the shape is written back into the focus points.
// Distances, ratios and angles are taken in single precision: they decide where a dot stops.

#include "engine/filters/blur/TavDepthOfFieldFilter.h"

#include "engine/properties/TavProperties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kHalfTurn = std::numbers::pi_v<float>;

// Ranges from −π to π, and two equal points give 0, as atan2(0, 0) does. A point straight towards
// smaller y gives −π/2.
float angleOf(TavPoint from, TavPoint to) { return std::atan2(float(to.y - from.y), float(to.x - from.x)); }

// A positive angle turns +x towards +y: (10, 0) about the origin by a quarter turn lands on (0,
// 10).
TavPoint rotatedAbout(TavPoint center, TavPoint point, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const double dx = point.x - center.x, dy = point.y - center.y;
    return {center.x + c * dx - s * dy, center.y + s * dx + c * dy};
}

}  // namespace

// ---- Building and placing the set --------------------------------------------------------------

void TavDepthOfFieldFilter::updateHelpersVisibilityAndPositions()
{
    // The set has to be built before it is placed, because place() passes over a slot without a
    // handle.
    updateHelpersVisibilityForMode(properties()->integerForKey(QStringLiteral("mode")));
    updateHelpersPositions();
}

TavDepthOfFieldFilter::Slot TavDepthOfFieldFilter::addSlot(TavHandleShape shape)
{
    // The initial point is a placeholder until place() or beginHandle() stores the real one.
    return Slot{shape == TavHandleShape::Pivot ? addMovablePivotHelper() : addMovableDotHelper(), TavPoint()};
}

void TavDepthOfFieldFilter::updateHelpersVisibilityForMode(int mode)
{
    // Clearing comes before the host check, so without a host the slots end up empty and the later
    // steps stop at their checks for m_centerHelper.
    removeAllHelpers();
    const auto host = TavHandleHost::filterSessionHost();
    if (!host) return;
    if (mode == kTiltShiftMode) {
        for (auto* line : {&m_midTopLineHelper, &m_topLineHelper, &m_midBottomLineHelper, &m_bottomLineHelper, &m_angleLineHelper})
            *line = host->addLineOutline();
        for (Slot* dot : {&m_midTopHelper, &m_topHelper, &m_midBottomHelper, &m_bottomHelper, &m_angleDotHelper}) *dot = addSlot(TavHandleShape::Dot);
    } else {
        m_innerEllipseHelper = host->addEllipseOutline();
        m_outerEllipseHelper = host->addEllipseOutline();
        // The top and mid-top slots serve both modes. The bottom, mid-bottom and angle slots stay
        // empty here, as the left and bottom-right ones do in tilt-shift mode.
        for (Slot* dot : {&m_topHelper, &m_leftHelper, &m_bottomRightHelper, &m_midTopHelper}) *dot = addSlot(TavHandleShape::Dot);
    }
    // Both modes have the pivot, so other methods test m_centerHelper to learn whether a set
    // exists at all.
    m_centerHelper = addSlot(TavHandleShape::Pivot);
}

// Goes through the members of both modes whatever the current one is, since the mode may already
// have changed when the old handles are taken down. Empty slots and outlines are skipped.
void TavDepthOfFieldFilter::removeAllHelpers()
{
    const auto removeSlot = [](Slot& slot) {
        if (slot) slot.handle->remove();
        slot = Slot();
    };
    const auto removeOutline = [](auto& outline) {
        if (outline) outline->remove();
        outline.reset();
    };
    for (Slot* slot : {&m_centerHelper, &m_midTopHelper, &m_topHelper, &m_midBottomHelper, &m_bottomHelper}) removeSlot(*slot);
    for (auto* line : {&m_midTopLineHelper, &m_topLineHelper, &m_midBottomLineHelper, &m_bottomLineHelper}) removeOutline(*line);
    removeSlot(m_angleDotHelper);
    removeOutline(m_angleLineHelper);
    removeSlot(m_leftHelper);
    removeSlot(m_bottomRightHelper);
    removeOutline(m_innerEllipseHelper);
    removeOutline(m_outerEllipseHelper);
}

void TavDepthOfFieldFilter::place(Slot& slot, TavPoint location)
{
    if (!slot) return;
    slot.handle->setLocation(location);
    // The location is read back from the handle, so initial holds what the handle reports, not
    // what was asked for.
    slot.initial = slot.handle->location();
}

void TavDepthOfFieldFilter::updateHelpersPositions()
{
    if (!m_centerHelper) return;
    if (tiltShift()) {
        const TavPoint center = pointInDocumentSpaceForKey(QStringLiteral("tiltCenter"));
        place(m_centerHelper, center);
        place(m_midTopHelper, pointInDocumentSpaceForKey(QStringLiteral("tiltMidTop")));
        place(m_topHelper, pointInDocumentSpaceForKey(QStringLiteral("tiltTop")));
        place(m_midBottomHelper, pointInDocumentSpaceForKey(QStringLiteral("tiltMidBottom")));
        place(m_bottomHelper, pointInDocumentSpaceForKey(QStringLiteral("tiltBottom")));
        // The angle comes from the properties here: tiltAngleFromHelpers() would need the angle
        // dot, which is placed from this very value.
        const float length = tiltAngleLineLengthInDocumentSpace(), angle = tiltAngleFromProperties();
        place(m_angleDotHelper, {center.x + length * std::cos(angle), center.y + length * std::sin(angle)});
        // Comes last because the lines take their angle and points from the dots just placed.
        updateTiltShiftLineHelpers();
        return;
    }
    place(m_centerHelper, pointInDocumentSpaceForKey(QStringLiteral("ellipseCenter")));
    place(m_midTopHelper, pointInDocumentSpaceForKey(QStringLiteral("ellipseMidTop")));
    place(m_topHelper, pointInDocumentSpaceForKey(QStringLiteral("ellipseTop")));
    place(m_leftHelper, pointInDocumentSpaceForKey(QStringLiteral("ellipseLeft")));
    updateEllipseEllipseHelpers();
    // Needs the top and left dots in place, since this dot has no stored point and is computed
    // from them.
    updateEllipseBottomRightHelper();
}

// ---- Outlines ----------------------------------------------------------------------------------

void TavDepthOfFieldFilter::updateLineHelperWithPointAndAngle(TavLineOutline& line, TavPoint point, float angle) const
{
    const TavSize size = documentSize();
    // Long enough to cross the document wherever the point lies in it: a 4000 × 3000 document
    // gives 400000 to either side of the point.
    const float reach = float(std::max(size.width, size.height)) * 100.0f;
    const double dx = reach * std::cos(angle), dy = reach * std::sin(angle);
    line.setEndpoints({point.x - dx, point.y - dy}, {point.x + dx, point.y + dy});
}

void TavDepthOfFieldFilter::updateTiltShiftLineHelpers()
{
    // One angle for the four lines keeps them parallel to the line from the centre to the angle
    // dot.
    const float angle = tiltAngleFromHelpers();
    const std::pair<TavLineOutline*, const Slot*> lines[] = {{m_midTopLineHelper.get(), &m_midTopHelper},
                                                             {m_topLineHelper.get(), &m_topHelper},
                                                             {m_midBottomLineHelper.get(), &m_midBottomHelper},
                                                             {m_bottomLineHelper.get(), &m_bottomHelper}};
    for (const auto& [line, dot] : lines)
        if (line && *dot) updateLineHelperWithPointAndAngle(*line, dot->location(), angle);
    // Unlike the other four, this line ends at its two handles.
    if (m_angleLineHelper && m_angleDotHelper) m_angleLineHelper->setEndpoints(m_centerHelper.location(), m_angleDotHelper.location());
}

TavSize TavDepthOfFieldFilter::outerEllipseSizeFromHelpers() const
{
    const TavPoint center = m_centerHelper.location();
    // Full axes, not semi-axes: a left dot 300 from the centre and a top dot 200 from it give 600
    // × 400.
    return {2 * distance(center, m_leftHelper.location()), 2 * distance(center, m_topHelper.location())};
}

TavSize TavDepthOfFieldFilter::innerEllipseSizeFromHelpers() const
{
    const TavPoint center = m_centerHelper.location();
    const float top = distance(center, m_topHelper.location());
    // With the top dot on the centre the inner ellipse is the outer one.
    const float ratio = top > 0 ? distance(center, m_midTopHelper.location()) / top : 1.0f;
    const TavSize outer = outerEllipseSizeFromHelpers();
    // Both axes shrink by the one ratio, so the inner ellipse keeps the outer one's proportions.
    // With the top dot at 200 and the mid-top dot at 100, an outer 600 × 400 gives an inner 300 ×
    // 200.
    return {outer.width * ratio, outer.height * ratio};
}

void TavDepthOfFieldFilter::updateEllipseEllipseHelpers()
{
    if (!m_centerHelper || !m_topHelper || !m_leftHelper || !m_midTopHelper) return;
    const TavPoint center = m_centerHelper.location();
    const float angle = ellipseAngleFromTopHelper();
    const TavSize outer = outerEllipseSizeFromHelpers(), inner = innerEllipseSizeFromHelpers();
    // setEllipse() is given semi-axes, hence the halves of the full sizes.
    if (m_outerEllipseHelper) m_outerEllipseHelper->setEllipse(center, {outer.width / 2, outer.height / 2}, angle);
    if (m_innerEllipseHelper) m_innerEllipseHelper->setEllipse(center, {inner.width / 2, inner.height / 2}, angle);
}

void TavDepthOfFieldFilter::updateEllipseBottomRightHelper()
{
    if (!m_bottomRightHelper || !m_centerHelper || !m_topHelper || !m_leftHelper) return;
    const TavPoint center = m_centerHelper.location();
    const float d = distance(center, m_topHelper.location());
    const TavSize outer = outerEllipseSizeFromHelpers();
    // The outer ellipse's x semi-axis, the left dot's distance also when the ellipse has no height.
    const float a = outer.height > 0 ? float(outer.width / outer.height) * d : distance(center, m_leftHelper.location());
    // The point at 45° of the ellipse's parameter, with cos 45° = sin 45° ≈ 0.7071. It lies on the
    // outline because the squares of the two factors add up to 1. Semi-axes 300 and 200 put it
    // about 212 across and 141 down before the turn.
    const TavPoint upright(center.x + a * 0.70710678f, center.y + d * 0.70710678f);
    place(m_bottomRightHelper, rotatedAbout(center, upright, ellipseAngleFromTopHelper()));
}

// ---- Derived quantities ------------------------------------------------------------------------

float TavDepthOfFieldFilter::tiltAngleFromHelpers() const
{
    return m_centerHelper && m_angleDotHelper ? angleOf(m_centerHelper.location(), m_angleDotHelper.location()) : 0;
}

float TavDepthOfFieldFilter::tiltInitialAngleFromHelpers() const
{
    // The angle at the start of the drag, taken from the initial points. The difference from
    // tiltAngleFromHelpers() is the whole turn so far.
    return m_centerHelper && m_angleDotHelper ? angleOf(m_centerHelper.initial, m_angleDotHelper.initial) : 0;
}

// The farthest place for the top dots: maxTiltSize() from the centre, at right angles to the tilt
// line. At angle 0 that is straight towards smaller y, and bottomMaxPoint() lies opposite.
TavPoint TavDepthOfFieldFilter::topMaxPoint() const
{
    const TavPoint center = pointInDocumentSpaceForKey(QStringLiteral("tiltCenter"));
    const float reach = maxTiltSize(), a = tiltAngleFromHelpers();
    return {center.x + reach * std::sin(a), center.y - reach * std::cos(a)};
}

TavPoint TavDepthOfFieldFilter::bottomMaxPoint() const
{
    const TavPoint center = pointInDocumentSpaceForKey(QStringLiteral("tiltCenter"));
    const float reach = maxTiltSize(), a = tiltAngleFromHelpers();
    return {center.x - reach * std::sin(a), center.y + reach * std::cos(a)};
}

// The quarter turn makes an upright ellipse 0: a top dot straight towards smaller y has the
// direction −π/2.
float TavDepthOfFieldFilter::ellipseAngleFromTopHelper() const { return angleOf(m_centerHelper.location(), m_topHelper.location()) + kHalfTurn / 2; }

float TavDepthOfFieldFilter::ellipseInitialAngleFromTopHelper() const { return angleOf(m_centerHelper.initial, m_topHelper.initial) + kHalfTurn / 2; }

// A left dot straight towards smaller x has the direction π, so an upright ellipse gives 2π here,
// not 0. The drag uses this angle just as a difference from its initial value, where the offset
// cancels out.
float TavDepthOfFieldFilter::ellipseAngleFromLeftHelper() const { return angleOf(m_centerHelper.location(), m_leftHelper.location()) + kHalfTurn; }

float TavDepthOfFieldFilter::ellipseInitialAngleFromLeftHelper() const { return angleOf(m_centerHelper.initial, m_leftHelper.initial) + kHalfTurn; }

// Drops p at right angles onto the line through start and end, then holds the result between the
// two.
TavPoint TavDepthOfFieldFilter::stoppedOnSegment(TavPoint p, TavPoint start, TavPoint end)
{
    // Without this the division below would be by a squared length of zero.
    if (start == end) return start;
    const double ex = end.x - start.x, ey = end.y - start.y;
    // t is 0 at start and 1 at end. For start (0, 0), end (10, 0) and p (4, 7) it is 0.4, so q is
    // (4, 0).
    const double t = ((p.x - start.x) * ex + (p.y - start.y) * ey) / (ex * ex + ey * ey);
    const TavPoint q(start.x + t * ex, start.y + t * ey);
    const float length = distance(start, end), fromStart = distance(q, start), fromEnd = distance(q, end);
    // A point past one end is farther from the other end than the segment is long. On a segment
    // from 0 to 10, q at 13 is 13 from start and 3 from end, so it stops at end; q at −2 stops at
    // start.
    if (fromStart > length && fromStart > fromEnd) return end;
    if (fromEnd > length && fromEnd > fromStart) return start;
    return q;
}

// ---- Moving handles ----------------------------------------------------------------------------

void TavDepthOfFieldFilter::moveHelperWithDelta(Slot& slot, TavPoint delta)
{
    // Counts from the initial point, not the current one, so delta is the whole movement since the
    // drag began and repeated moves do not add up.
    if (slot) slot.handle->setLocation({slot.initial.x + delta.x, slot.initial.y + delta.y});
}

void TavDepthOfFieldFilter::moveHelperWithMultiplierFromCenter(Slot& slot, float multiplier)
{
    if (!slot) return;
    const TavPoint c = m_centerHelper.location();
    // Scales the initial offset from the centre: a factor of 2 puts a dot that began 50 away at
    // 100, in the same direction.
    slot.handle->setLocation({c.x + (slot.initial.x - c.x) * multiplier, c.y + (slot.initial.y - c.y) * multiplier});
}

void TavDepthOfFieldFilter::rotateHelperWithAngleDelta(Slot& slot, float delta)
{
    // Turns the initial point by the whole angle since the drag began, which keeps the dot's
    // distance as long as the centre stays put.
    if (slot) slot.handle->setLocation(rotatedAbout(m_centerHelper.location(), slot.initial, delta));
}

TavDepthOfFieldFilter::Slot* TavDepthOfFieldFilter::slotOf(const std::shared_ptr<TavHandle>& handle)
{
    // The test of the slot itself keeps a null handle from matching an empty slot.
    for (Slot* slot : {&m_centerHelper, &m_midTopHelper, &m_topHelper, &m_midBottomHelper, &m_bottomHelper, &m_angleDotHelper, &m_leftHelper,
                       &m_bottomRightHelper})
        if (*slot && slot->handle == handle) return slot;
    return nullptr;
}

void TavDepthOfFieldFilter::beginHandle(const std::shared_ptr<TavHandle>& handle)
{
    // A drag starts from where every handle is now.
    for (Slot* slot : {&m_centerHelper, &m_midTopHelper, &m_topHelper, &m_midBottomHelper, &m_bottomHelper, &m_angleDotHelper, &m_leftHelper,
                       &m_bottomRightHelper})
        if (*slot) slot->initial = slot->location();
    beginOrMoveHelper(handle);
}

void TavDepthOfFieldFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { beginOrMoveHelper(handle); }

// The end of a drag runs the same step as a move, so the handle's last location also reaches the
// properties.
void TavDepthOfFieldFilter::endHandle(const std::shared_ptr<TavHandle>& handle) { beginOrMoveHelper(handle); }

void TavDepthOfFieldFilter::beginOrMoveHelper(const std::shared_ptr<TavHandle>& handle)
{
    // Handles outside the current set are ignored here, which lets the two drag methods
    // dereference slotOf() without a check.
    if (!m_centerHelper || !slotOf(handle)) return;
    if (tiltShift()) {
        dragTiltShiftHelper(handle);
        updateTiltShiftLineHelpers();
    } else {
        dragEllipseHelper(handle);
        updateEllipseEllipseHelpers();
        // While this dot is dragged, its initial point must stay where the drag began, as the
        // scale is measured from it. place() would overwrite it on each move.
        if (handle != m_bottomRightHelper.handle) updateEllipseBottomRightHelper();
    }
    // Comes after the drag step, whose tilt-shift stops read the centre and mid points from the
    // properties as the previous step left them.
    updatePropertiesFromHelpers();
}

void TavDepthOfFieldFilter::dragTiltShiftHelper(const std::shared_ptr<TavHandle>& handle)
{
    Slot& dragged = *slotOf(handle);
    const TavPoint at = handle->location();
    const TavPoint delta(at.x - dragged.initial.x, at.y - dragged.initial.y);
    if (&dragged == &m_centerHelper) {
        // The same shift for the five other handles keeps the angle and the widths of the band.
        for (Slot* slot : {&m_midTopHelper, &m_topHelper, &m_midBottomHelper, &m_bottomHelper, &m_angleDotHelper}) moveHelperWithDelta(*slot, delta);
    } else if (&dragged == &m_angleDotHelper) {
        // The angle is read while the dot is still under the pointer; after that the dot is pulled
        // back to its fixed distance from the centre.
        const float angle = tiltAngleFromHelpers(), length = tiltAngleLineLengthInDocumentSpace();
        const TavPoint center = m_centerHelper.location();
        handle->setLocation({center.x + length * std::cos(angle), center.y + length * std::sin(angle)});
        for (Slot* slot : {&m_midTopHelper, &m_topHelper, &m_midBottomHelper, &m_bottomHelper})
            rotateHelperWithAngleDelta(*slot, angle - tiltInitialAngleFromHelpers());
    } else if (&dragged == &m_midTopHelper) {
        handle->setLocation(stoppedOnSegment(at, pointInDocumentSpaceForKey(QStringLiteral("tiltCenter")), topMaxPoint()));
        // Read again after the stop, because the handle may have been held back from the pointer.
        // The top dot moves by what the mid-top dot really moved, so their distance stays.
        const TavPoint moved = handle->location();
        moveHelperWithDelta(m_topHelper, {moved.x - dragged.initial.x, moved.y - dragged.initial.y});
    } else if (&dragged == &m_topHelper) {
        // Starting the segment at the mid-top point keeps the top dot from crossing it towards the
        // centre.
        handle->setLocation(stoppedOnSegment(at, pointInDocumentSpaceForKey(QStringLiteral("tiltMidTop")), topMaxPoint()));
    } else if (&dragged == &m_midBottomHelper) {
        handle->setLocation(stoppedOnSegment(at, pointInDocumentSpaceForKey(QStringLiteral("tiltCenter")), bottomMaxPoint()));
        const TavPoint moved = handle->location();
        moveHelperWithDelta(m_bottomHelper, {moved.x - dragged.initial.x, moved.y - dragged.initial.y});
    } else if (&dragged == &m_bottomHelper) {
        handle->setLocation(stoppedOnSegment(at, pointInDocumentSpaceForKey(QStringLiteral("tiltMidBottom")), bottomMaxPoint()));
    }
}

void TavDepthOfFieldFilter::keepEllipseMidTopFraction()
{
    const float top = distance(m_centerHelper.initial, m_topHelper.initial);
    // A top dot that started on the centre gives no fraction: the mid-top dot stays.
    if (!(top > 0) || !m_midTopHelper) return;
    const float fraction = distance(m_centerHelper.initial, m_midTopHelper.initial) / top;
    const TavPoint c = m_centerHelper.location(), t = m_topHelper.location();
    // Puts the mid-top dot on the new line from centre to top at its old share of the length. If
    // it began at 50 of 200 and the top dot is now 400 away, it goes to 100. The centre does not
    // move in the drags that call this.
    m_midTopHelper.handle->setLocation({m_centerHelper.initial.x + (t.x - c.x) * fraction, m_centerHelper.initial.y + (t.y - c.y) * fraction});
}

void TavDepthOfFieldFilter::dragEllipseHelper(const std::shared_ptr<TavHandle>& handle)
{
    Slot& dragged = *slotOf(handle);
    const TavPoint at = handle->location();
    const TavPoint center = m_centerHelper.location();
    if (&dragged == &m_centerHelper) {
        const TavPoint delta(at.x - dragged.initial.x, at.y - dragged.initial.y);
        // The shift of the bottom-right dot is provisional: beginOrMoveHelper() then computes its
        // place from the moved top and left dots.
        for (Slot* slot : {&m_midTopHelper, &m_topHelper, &m_leftHelper, &m_bottomRightHelper}) moveHelperWithDelta(*slot, delta);
    } else if (&dragged == &m_midTopHelper) {
        // The stop uses the top handle itself, so the inner ellipse cannot grow beyond the outer
        // one.
        handle->setLocation(stoppedOnSegment(at, center, m_topHelper.location()));
    } else if (&dragged == &m_topHelper) {
        // The left dot turns along at its own distance, so the axes stay at right angles and the
        // width is kept while the height follows the pointer.
        rotateHelperWithAngleDelta(m_leftHelper, ellipseAngleFromTopHelper() - ellipseInitialAngleFromTopHelper());
        keepEllipseMidTopFraction();
    } else if (&dragged == &m_leftHelper) {
        // The top dot has to be turned first, since keepEllipseMidTopFraction() reads its new
        // location.
        rotateHelperWithAngleDelta(m_topHelper, ellipseAngleFromLeftHelper() - ellipseInitialAngleFromLeftHelper());
        keepEllipseMidTopFraction();
    } else if (&dragged == &m_bottomRightHelper) {
        const TavPoint i = dragged.initial;
        const double ix = i.x - center.x, iy = i.y - center.y;
        const double span = ix * ix + iy * iy;
        // Onto the line from the centre through where the drag began.
        const double t = span > 0 ? ((at.x - center.x) * ix + (at.y - center.y) * iy) / span : 0;
        handle->setLocation({center.x + t * ix, center.y + t * iy});
        const float from = distance(i, center);
        // With the drag begun at offset (30, 40) and the pointer now at (60, 80), t is 5000 / 2500
        // = 2 and the multiplier 100 / 50 = 2. As a ratio of distances it is never negative, even
        // where t is.
        const float multiplier = from > 0 ? distance(handle->location(), center) / from : 1.0f;
        // One factor for the three dots changes the size of both ellipses but neither their
        // proportions nor their angle.
        for (Slot* slot : {&m_midTopHelper, &m_topHelper, &m_leftHelper}) moveHelperWithMultiplierFromCenter(*slot, multiplier);
    }
}

void TavDepthOfFieldFilter::updatePropertiesFromHelpers()
{
    // Up for the whole series of writes, during which the properties hold a mix of new and old
    // points.
    m_writingBackHelpers = true;
    const auto write = [this](const Slot& slot, const char* name) {
        if (slot) movePointInDocumentSpaceForKey(slot.location(), QLatin1String(name));
    };
    if (tiltShift()) {
        // The points of the other mode are left as they are. The angle dot is not written: its
        // turn has already moved the four dots that are.
        write(m_centerHelper, "tiltCenter");
        write(m_midTopHelper, "tiltMidTop");
        write(m_topHelper, "tiltTop");
        write(m_midBottomHelper, "tiltMidBottom");
        write(m_bottomHelper, "tiltBottom");
    } else {
        // The bottom-right dot is not written, as it follows from the top and left dots.
        write(m_centerHelper, "ellipseCenter");
        write(m_topHelper, "ellipseTop");
        write(m_leftHelper, "ellipseLeft");
        write(m_midTopHelper, "ellipseMidTop");
    }
    m_writingBackHelpers = false;
}
