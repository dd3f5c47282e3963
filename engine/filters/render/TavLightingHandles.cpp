// The lighting filter's handles for the active light: which exist for each light type, where they
// are placed, how a drag of one moves the others, and how they are written back into the light.
// Distances, ratios and angles are taken in single precision: they decide where a dot stops.

#include "engine/filters/render/TavLightingFilter.h"

#include "engine/filters/render/TavLightingOperation.h"
#include "engine/properties/TavProperties.h"

#include <cmath>

namespace {
using Light = TavLightingOperation;
// These numbers are the values of the light's type property, which ranges from 1 to 3.
constexpr int kPointLight = 1;
constexpr int kSpotLight = 2;
constexpr int kDirectionalLight = 3;

float lengthBetween(TavPoint a, TavPoint b)
{
    // The coordinates are subtracted first and narrowed to float afterwards.
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

TavPoint plus(TavPoint a, TavPoint b) { return {a.x + b.x, a.y + b.y}; }
TavPoint minus(TavPoint a, TavPoint b) { return {a.x - b.x, a.y - b.y}; }
}  // namespace

// ---- Building and placing the set --------------------------------------------------------------

void TavLightingFilter::addHelpers() { updateHelpersVisibilityAndPositions(); }

// Rebuilds the set from the stored properties. The handles must exist before they are placed,
// because updateHelpersPositions() returns at once when there is no centre handle.
void TavLightingFilter::updateHelpersVisibilityAndPositions()
{
    if (!properties()->boolForKey(Light::enabledKeyForLightIndex(activeLight()))) {
        removeAllHelpers();
        return;
    }
    updateHelpersVisibilityForType(activeLightType());
    updateHelpersPositions();
}

TavLightingFilter::Slot TavLightingFilter::addSlot(TavHandleShape shape)
{
    // The drag start stays a default point until place() or beginHandle() sets it.
    return Slot{shape == TavHandleShape::Pivot ? addMovablePivotHelper() : addMovableDotHelper(), TavPoint()};
}

void TavLightingFilter::updateHelpersVisibilityForType(int type)
{
    // The old set goes first, so repeated calls never pile up handles, and none are left behind
    // when there is no host.
    removeAllHelpers();
    const auto host = TavHandleHost::filterSessionHost();
    if (!host) return;
    if (type == kPointLight || type == kSpotLight) m_ellipseHelper = host->addEllipseOutline();
    if (type == kDirectionalLight) m_lineHelper = host->addLineOutline();
    // A spot light ends up with an ellipse, two dots and the pivot; a point light with an ellipse,
    // one dot and the pivot; a directional light with a line, one dot and the pivot.
    if (type == kPointLight || type == kSpotLight || type == kDirectionalLight) m_aux1Helper = addSlot(TavHandleShape::Dot);
    if (type == kSpotLight) m_aux2Helper = addSlot(TavHandleShape::Dot);
    m_centerHelper = addSlot(TavHandleShape::Pivot);
}

void TavLightingFilter::removeAllHelpers()
{
    // Each slot is tested, so an empty or partly filled set can be removed too. Clearing the slots
    // makes the later null tests mean that the handle does not exist.
    for (Slot* slot : {&m_centerHelper, &m_aux1Helper, &m_aux2Helper}) {
        if (*slot) slot->handle->remove();
        *slot = Slot();
    }
    if (m_lineHelper) m_lineHelper->remove();
    m_lineHelper.reset();
    if (m_ellipseHelper) m_ellipseHelper->remove();
    m_ellipseHelper.reset();
}

void TavLightingFilter::place(Slot& slot, TavPoint location)
{
    if (!slot) return;
    slot.handle->setLocation(location);
    // Read back from the handle, so the start is the position the handle really reports. The
    // spot's axis is computed from the centre's start, which must therefore be set even when
    // nothing is being dragged.
    slot.initial = slot.handle->location();
}

void TavLightingFilter::updateHelpersPositions()
{
    const int light = activeLight();
    if (!m_centerHelper || !properties()->boolForKey(Light::enabledKeyForLightIndex(light))) return;
    place(m_centerHelper, pointInDocumentSpaceForKey(Light::centerKeyForLightIndex(light)));
    place(m_aux1Helper, pointInDocumentSpaceForKey(Light::size1KeyForLightIndex(light)));
    switch (activeLightType()) {
    case kPointLight:
        updatePointLightEllipseHelper();
        break;
    case kDirectionalLight:
        updateDirectionalLightLineHelper();
        break;
    case kSpotLight:
        // The order matters: the stored second point is placed, pulled onto the axis at right
        // angles to the first and within its limits, written back together with the angle, and
        // then the outline is drawn from that angle. Placing a spot light can thus change its
        // stored points, for instance when the first point was moved while the light was of
        // another type.
        place(m_aux2Helper, pointInDocumentSpaceForKey(Light::size2KeyForLightIndex(light)));
        updateSpotLightAux2HelperAfterMovingAux2();
        updatePropertiesFromHelpers();
        updateSpotLightEllipseHelper();
        break;
    default:
        break;
    }
}

// ---- Outlines ----------------------------------------------------------------------------------

void TavLightingFilter::updatePointLightEllipseHelper()
{
    if (!m_ellipseHelper || !m_aux1Helper) return;
    // A circle is an ellipse with two equal semi-axes, so its rotation can stay 0. The centre
    // handle is not tested here; callers have checked it.
    const float radius = lengthBetween(m_centerHelper.location(), m_aux1Helper.location());
    m_ellipseHelper->setEllipse(m_centerHelper.location(), TavSize(radius, radius), 0);
}

void TavLightingFilter::updateDirectionalLightLineHelper()
{
    if (m_lineHelper && m_aux1Helper) m_lineHelper->setEndpoints(m_centerHelper.location(), m_aux1Helper.location());
}

void TavLightingFilter::updateSpotLightEllipseHelper()
{
    if (!m_ellipseHelper || !m_aux1Helper || !m_aux2Helper) return;
    const TavPoint center = m_centerHelper.location();
    // The semi-axes come from the handles but the rotation from the stored angle, so
    // updatePropertiesFromHelpers() has to run before this.
    m_ellipseHelper->setEllipse(center, TavSize(lengthBetween(center, m_aux1Helper.location()), lengthBetween(center, m_aux2Helper.location())),
                                properties()->floatForKey(Light::angleKeyForLightIndex(activeLight())));
}

// ---- The spot's second semi-axis ---------------------------------------------------------------

TavPoint TavLightingFilter::aux2PointFromAux1WithRatio(float ratio) const
{
    // Combines the centre's drag start with the first dot's current place. The two belong together
    // because this is used while a dot moves and the centre rests. With the centre at (400, 300),
    // the dot at (250, 300) and a ratio of 2, the offset (-150, 0) turns into (0, -150) and the
    // result is (400, 225).
    const TavPoint c0 = m_centerHelper.initial;
    const TavPoint along = minus(m_aux1Helper.location(), c0);
    // Turned by +90°: (dx, dy) becomes (−dy, dx).
    return plus(c0, TavPoint(-along.y / ratio, along.x / ratio));
}

void TavLightingFilter::updateSpotLightAux2HelperAfterMovingAux1()
{
    const float toSecond = lengthBetween(m_aux2Helper.initial, m_centerHelper.initial);
    // A second dot lying on the centre gives no ratio to keep, so it stays where it is instead of
    // causing a division by zero.
    if (!(toSecond > 0)) return;
    // The ratio comes from the drag's start and so stays constant through the drag. With radii of
    // 150 and 75 it is 2; pulling the first dot out to 300 moves the second to 150.
    m_aux2Helper.handle->setLocation(aux2PointFromAux1WithRatio(lengthBetween(m_aux1Helper.initial, m_centerHelper.initial) / toSecond));
}

void TavLightingFilter::updateSpotLightAux2HelperAfterMovingAux2()
{
    const TavPoint tenth = aux2PointFromAux1WithRatio(10), whole = aux2PointFromAux1WithRatio(1);
    // Both ends coincide when the first dot lies on the centre. The axis then has no length, and
    // the projection below would divide by zero.
    if (tenth == whole) {
        m_aux2Helper.handle->setLocation(whole);
        return;
    }
    // The projection of the dot onto the axis, held between a tenth and all of the first radius.
    const TavPoint at = m_aux2Helper.location(), axis = minus(tenth, whole);
    // t is 0 at the full length and 1 at the tenth. With the centre at (400, 300) and the first
    // dot at (250, 300), the ends are (400, 150) and (400, 285); a dot at (430, 200) is projected
    // to (400, 200).
    const double t = ((at.x - whole.x) * axis.x + (at.y - whole.y) * axis.y) / (axis.x * axis.x + axis.y * axis.y);
    const TavPoint projected(whole.x + t * axis.x, whole.y + t * axis.y);
    const float span = lengthBetween(whole, tenth), fromWhole = lengthBetween(projected, whole), fromTenth = lengthBetween(projected, tenth);
    // A projection outside the segment is farther from the opposite end than the segment is long,
    // and the second comparison picks the nearer end. In the example above, (400, 290) is 140 from
    // the full end, more than the span of 135, and stops at the tenth.
    if (fromWhole > span && fromWhole > fromTenth) m_aux2Helper.handle->setLocation(tenth);
    else if (fromTenth > span && fromTenth > fromWhole) m_aux2Helper.handle->setLocation(whole);
    else m_aux2Helper.handle->setLocation(projected);
}

// ---- Writing back and dragging -----------------------------------------------------------------

void TavLightingFilter::updatePropertiesFromHelpers()
{
    const int light = activeLight(), type = activeLightType();
    if (!m_centerHelper || !m_aux1Helper || (type != kPointLight && type != kSpotLight && type != kDirectionalLight)) return;
    const TavPoint center = m_centerHelper.location(), aux1 = m_aux1Helper.location();
    movePointInDocumentSpaceForKey(center, Light::centerKeyForLightIndex(light));
    movePointInDocumentSpaceForKey(aux1, Light::size1KeyForLightIndex(light));
    // Point and directional lights stop here and keep their stored second point and angle as they
    // were.
    if (type != kSpotLight || !m_aux2Helper) return;
    movePointInDocumentSpaceForKey(m_aux2Helper.location(), Light::size2KeyForLightIndex(light));
    // The angle runs from the first dot to the centre, so a dot straight to the left of the centre
    // gives 0, matching the default size point.
    properties()->setFloatForKey(std::atan2(float(center.y - aux1.y), float(center.x - aux1.x)), Light::angleKeyForLightIndex(light));
}

void TavLightingFilter::moveHelperWithDelta(Slot& slot, TavPoint delta)
{
    // Always counted from the drag's start: the delta is the whole way moved so far, and adding it
    // to the current place would count earlier steps again.
    if (slot) slot.handle->setLocation(plus(slot.initial, delta));
}

void TavLightingFilter::beginHandle(const std::shared_ptr<TavHandle>& handle)
{
    // A drag starts from where every handle is now.
    for (Slot* slot : {&m_centerHelper, &m_aux1Helper, &m_aux2Helper})
        if (*slot) slot->initial = slot->location();
    // Must follow the loop above, since the step measures its delta and ratio from the starts just
    // stored.
    beginOrMoveHelper(handle);
}

void TavLightingFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { beginOrMoveHelper(handle); }

// The end runs the same step as a move, so the final position is written back as well.
void TavLightingFilter::endHandle(const std::shared_ptr<TavHandle>& handle) { beginOrMoveHelper(handle); }

// Expects the dragged handle to be at its new place already; this moves the handles that depend on
// it, then stores the result and updates the outline.
void TavLightingFilter::beginOrMoveHelper(const std::shared_ptr<TavHandle>& handle)
{
    if (!m_centerHelper || !m_aux1Helper) return;
    const bool center = handle == m_centerHelper.handle;
    const TavPoint delta = minus(m_centerHelper.location(), m_centerHelper.initial);
    const int type = activeLightType();
    switch (type) {
    case kPointLight:
    case kDirectionalLight:
        // The dot moves before the outline is redrawn, so a point light keeps its radius while its
        // centre is dragged.
        if (center) moveHelperWithDelta(m_aux1Helper, delta);
        if (type == kPointLight) updatePointLightEllipseHelper();
        else updateDirectionalLightLineHelper();
        break;
    case kSpotLight:
        if (!m_aux2Helper) return;
        if (center) {
            // Shifting both dots by the same delta keeps lengths and right angle, so no projection
            // is needed.
            moveHelperWithDelta(m_aux1Helper, delta);
            moveHelperWithDelta(m_aux2Helper, delta);
        } else if (handle == m_aux1Helper.handle) {
            updateSpotLightAux2HelperAfterMovingAux1();
        } else if (handle == m_aux2Helper.handle) {
            // The dragged dot itself is put back onto its axis, so it slides along that line
            // whatever way it is pulled.
            updateSpotLightAux2HelperAfterMovingAux2();
        }
        break;
    default:
        // An unknown type leaves without writing anything back.
        return;
    }
    updatePropertiesFromHelpers();
    // The spot's outline turns with the angle just written back.
    if (type == kSpotLight) updateSpotLightEllipseHelper();
}
