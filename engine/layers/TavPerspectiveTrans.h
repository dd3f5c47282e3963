#pragma once
// The transform preview every geometric transform of pixels goes through: a 3 x 3 perspective
// matrix (matrix mode, resampled by the distort operation) or a bicubic bezier surface over the
// rectangle "fullContentBounds" (surface mode, drawn by the warp operation). The layer shows the
// result live; the commit renders the preview graph at full resolution into a new content buffer
// that replaces the layer's, with a pre-blur and a sharpen after a strong reduction in matrix
// mode. With a selection only the selected part is cut out and transformed; the rest stays.

#include "engine/layers/TavTransformable2.h"
#include "util/TavGeomTypes.h"

class TavLoadContentMerger;

class TavPerspectiveTrans : public TavTransformable2 {
public:
    // The interpolation of a commit made while no transform tool is active: linear.
    static constexpr int kDefaultInterpolation = 2;
    // The sampler of a commit that maps every pixel onto a pixel.
    static constexpr int kNearestInterpolation = 1;

    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }

    bool clipToSelection() const override { return false; }
    bool blurredSource() const override { return true; }
    QString transformOperationClass() const override;
    void updateOperationsParameters() override;

    // Each switches the mode as needed (swapping the operation), stores the value and redraws.
    const TavPerspectiveTransform& perspectiveTransform() const { return m_perspectiveTransform; }
    void setPerspectiveTransform(const TavPerspectiveTransform& transform);
    const TavBezierSurface& bezierSurface() const { return m_bezierSurface; }
    void setBezierSurface(const TavBezierSurface& surface);
    bool warping() const { return m_warping; }
    void setWarping(bool warping);
    TavRect fullContentBounds() const { return m_fullContentBounds; }
    // Stores the rectangle only; callers set it right after the surface.
    void setFullContentBounds(const TavRect& bounds) { m_fullContentBounds = bounds; }

    // The scale of the matrix over the content bounds: the longer of each pair of opposite
    // edges of the mapped bounds over the bounds' side (distances, so a flip stays positive).
    TavPoint transformScale() const;

    // Renders the layer through the preview into a new content buffer inside the caller's undo
    // group, then trims the layer and releases its size lock.
    void applyTransforming() override;

protected:
    TavPerspectiveTrans() = default;

private:
    void changedTransform();
    // A matrix that maps pixels onto pixels, other than a move of a selected part.
    bool copiesWholeLayerExactly() const;
    // A selected part moved by whole pixels, cut out or copied, laid over what stays.
    void moveSelectedPart(TavLoadContentMerger& layer, int dx, int dy);
    // Where the commit's result may reach, before the image rectangle and the clamp.
    TavRect transformedContentRect() const;

    bool m_warping = false;
    TavRect m_fullContentBounds = TavRect::zero();
    TavPerspectiveTransform m_perspectiveTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    TavBezierSurface m_bezierSurface{};
};
