#pragma once
// The eraser: the brush's dabs take pixels away through the eraser drawable. Hard edges are the
// tool's own option, and it keeps its own colour when a colour is set in all tools.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavEraserTool : public TavToolKind<TavEraserTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = kEraserType;

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "E", .iconName = "ToolEraser",
                                             .cursorName = "ToolEraserCursor",
                                             .controllerName = "TLEraserToolController",
                                             .defaultBuiltinBrushGroupName = "Erasers", .toolpack = 4,
                                             .interfaceType = 2, .drawableClass = "TavEraserDrawable",
                                             .drawableMode = 5, .needsBrush = true, .needsColor = true,
                                             .supportsFlow = true, .symmetryAllowed = true,
                                             .allowPredicting = true, .separatedColor = true};

    bool hardEdge() const override;

protected:
    TavEraserTool() = default;
    void buildProperties() override;
};
