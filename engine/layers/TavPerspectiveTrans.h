#pragma once
// The free-transform preview: a perspective transform, optionally a warp surface, over the
// layer's full content bounds.

#include "engine/layers/TavTransformable2.h"

#include <optional>

class TavPerspectiveTrans : public TavTransformable2 {
public:
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }

    const TavPerspectiveTransform& perspectiveTransform() const { return m_perspectiveTransform; }
    void setPerspectiveTransform(const TavPerspectiveTransform& transform) { m_perspectiveTransform = transform; }
    const std::optional<TavBezierSurface>& bezierSurface() const { return m_bezierSurface; }
    void setBezierSurface(const TavBezierSurface& surface) { m_bezierSurface = surface; }
    TavRect fullContentBounds() const { return m_fullContentBounds; }
    void setFullContentBounds(const TavRect& bounds) { m_fullContentBounds = bounds; }

protected:
    TavPerspectiveTrans() = default;

private:
    TavPerspectiveTransform m_perspectiveTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::optional<TavBezierSurface> m_bezierSurface;
    TavRect m_fullContentBounds = TavRect::null();
};
