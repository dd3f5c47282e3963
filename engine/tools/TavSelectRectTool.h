#pragma once
// The rectangular marquee (type 6): the box stays on the canvas, its outline shows while it is
// dragged, and it is committed as a rectangle with rounded corners and a feather.

#include "engine/tools/TavSelectShapeTool.h"
#include "engine/tools/TavToolKind.h"

class TavRectangleHelper;

class TavSelectRectTool : public TavToolKind<TavSelectRectTool, TavSelectShapeTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 6;
    static constexpr TavToolAnswers kAnswers{.type = kType};
    bool clampToImageBounds() const override { return true; }

    void updateShapeHelpers() override;
    // The corner radius is at most half the box's shorter side.
    void finalizeShape() override;
    void cancelShape() override { removeHelpersIfExist(); }
    void removeHelpersIfExist() override;
    const std::shared_ptr<TavRectangleHelper>& rectangleHelper() const { return m_rectangleHelper; }

protected:
    TavSelectRectTool() = default;
    void buildProperties() override;

private:
    std::shared_ptr<TavRectangleHelper> m_rectangleHelper;
};
