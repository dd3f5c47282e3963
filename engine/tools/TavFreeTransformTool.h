#pragma once
// The free transform tool (type 12), as far as the one-shot turns and mirrors need it. Its base
// opens and closes the transform; activating it also lays a frame over the content: the content
// rectangle R and the quadrilateral its corners are taken to, kept on whole pixels. Every change
// of the frame hands the matrix from R onto the quadrilateral to the image (or to its selection)
// for the preview. While it shows the untransformed picture, a commit is ignored.

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavTransformTool.h"
#include "util/TavGeomTypes.h"

#include <array>
#include <functional>

class TavFreeTransformTool : public TavTransformTool, public TavImageFreeTransformTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 12;
    static inline const QString kClassName = QStringLiteral("TavFreeTransformTool");
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolTransform"); }

    // TavImageFreeTransformTool.
    QString className() const override { return kClassName; }
    bool isOriginalShown() const override { return m_originalShown; }
    void setOriginalShown(bool shown) { m_originalShown = shown; }
    void setActivateData(const QVariantMap& data) override { TavTool::setActivateData(data); }
    bool perspectiveTransformAllowed() const { return m_perspectiveTransformAllowed; }
    void setPerspectiveTransformAllowed(bool allowed) override { m_perspectiveTransformAllowed = allowed; }
    void setTransformSelectionOnly(bool selectionOnly) override { TavTransformTool::setTransformSelectionOnly(selectionOnly); }
    // Every corner turned about the pivot (clockwise on the screen for positive radians); right
    // angles turn whole pixels onto whole pixels.
    void rotate(double radians) override;
    // Every corner mirrored about the vertical (horizontal) line through the pivot.
    void flipHorizontal() override;
    void flipVertical() override;
    int interpolation() const override { return interpolationOption(); }
    void setInterpolationQuiet(int interpolation) override;

    // The frame. Corners in the order top-left, top-right, bottom-left, bottom-right.
    enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
    // YES when the activation data gave a layer's own matrix and untransformed bounds.
    bool directTransforming() const { return m_directTransforming; }
    const TavRect& contentRectInDocumentSpace() const { return m_contentRect; }
    const std::array<TavPoint, 4>& corners() const { return m_corners; }
    // The mean of the corners; the pivot stays on it.
    TavPoint defaultCenterPoint() const;
    // The matrix from R onto the quadrilateral.
    TavPerspectiveTransform currentPerspectiveTransform() const;

    // The base opens the transform; the frame is then laid over the content.
    void activate() override;

protected:
    TavFreeTransformTool() = default;

private:
    // The corners on R mapped through the matrix.
    void placeCornersOnContentRectThrough(const TavPerspectiveTransform& transform);
    // Corners are kept on whole pixels, all rounded the same way so that a frame on half pixels
    // keeps its shape.
    void setCorners(const std::array<TavPoint, 4>& corners);
    // Each corner's offset from the pivot mapped, then the preview updated.
    void mapCornersAboutPivot(const std::function<TavPoint(TavPoint)>& map);
    // The matrix goes to the preview: the identity while the quadrilateral is not strictly convex.
    void updateOperation();

    bool m_originalShown = false;
    bool m_perspectiveTransformAllowed = true;
    bool m_directTransforming = false;
    TavRect m_contentRect;
    std::array<TavPoint, 4> m_corners{};
};
