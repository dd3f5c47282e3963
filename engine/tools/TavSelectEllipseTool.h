#pragma once
// The elliptical marquee (type 17): the ellipse and its bounding box show while the box is
// dragged, and it is committed as an ellipse, antialiased unless hard edges are asked for.

#include "engine/tools/TavSelectShapeTool.h"
#include "engine/tools/TavToolKind.h"

class TavEllipseHelper;
class TavRectangleHelper;

class TavSelectEllipseTool : public TavToolKind<TavSelectEllipseTool, TavSelectShapeTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 17;
    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolEllipseSelection",
                                             .controllerName = "TLSelectEllipseToolController"};

    void updateShapeHelpers() override;
    void finalizeShape() override;
    void cancelShape() override { removeHelpersIfExist(); }
    void removeHelpersIfExist() override;
    const std::shared_ptr<TavEllipseHelper>& ellipseHelper() const { return m_ellipseHelper; }
    const std::shared_ptr<TavRectangleHelper>& rectangleHelper() const { return m_rectangleHelper; }

protected:
    TavSelectEllipseTool() = default;
    void buildProperties() override;

private:
    std::shared_ptr<TavEllipseHelper> m_ellipseHelper;
    std::shared_ptr<TavRectangleHelper> m_rectangleHelper;
};
