#pragma once
// The free-transform preview: a perspective transform, or a warp surface over the layer's full
// content bounds. Its commit renders the layer through the transform into the layer's own
// pixels on the CPU; right angles, flips and whole-pixel moves are copied exactly. A moved part
// (see movesSelectedPart) is cut out by the selection mask, or copied, and laid over what stays.

#include "engine/layers/TavTransformable2.h"

#include <optional>

class TavLoadContentMerger;

class TavPerspectiveTrans : public TavTransformable2 {
public:
    // The sampler of transforms that do not map pixels onto pixels (1-5, as the distort
    // operation counts them): bilinear.
    static constexpr int kDefaultInterpolation = 2;

    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }

    // Setting the matrix ends a warp; setting a surface starts one.
    const TavPerspectiveTransform& perspectiveTransform() const { return m_perspectiveTransform; }
    void setPerspectiveTransform(const TavPerspectiveTransform& transform);
    const std::optional<TavBezierSurface>& bezierSurface() const { return m_bezierSurface; }
    void setBezierSurface(const TavBezierSurface& surface);
    bool warping() const { return m_bezierSurface.has_value(); }
    TavRect fullContentBounds() const { return m_fullContentBounds; }
    void setFullContentBounds(const TavRect& bounds) { m_fullContentBounds = bounds; }
    int interpolation() const { return m_interpolation; }
    void setInterpolation(int interpolation) { m_interpolation = interpolation; }

    // Writes the transformed pixels into the layer inside the caller's undo group; nothing is
    // written (and no undo registered) for the identity. A warp has no renderer yet and leaves
    // the layer as it is.
    void applyTransforming() override;

protected:
    TavPerspectiveTrans() = default;

private:
    void moveSelectedPart(TavLoadContentMerger& layer, int dx, int dy);

    TavPerspectiveTransform m_perspectiveTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::optional<TavBezierSurface> m_bezierSurface;
    TavRect m_fullContentBounds = TavRect::null();
    int m_interpolation = kDefaultInterpolation;
};
