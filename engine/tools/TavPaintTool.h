#pragma once
// The brush tool: paints the tool's colour with its brush into the active raster layer through
// the paint drawable, which merges each stroke with the painting blend operation of the stroke's
// blend mode. Hard edges are the tool's own option; the warm-up dab is remembered in
// "everPrepared2".

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavPaintTool : public TavToolKind<TavPaintTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = kPaintType;
    static constexpr int kDrawableMode = 5;

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "B", .iconName = "ToolPaint",
                                             .cursorName = "ToolPaintCursor",
                                             .controllerName = "TLPaintToolController",
                                             .defaultBuiltinBrushGroupName = "Pencils", .toolpack = 3,
                                             .drawableClass = "TavPaintDrawable", .drawableMode = kDrawableMode,
                                             .needsBrush = true, .needsColor = true, .supportsFlow = true,
                                             .supportsBlending = true, .symmetryAllowed = true,
                                             .allowPredicting = true};

    bool hardEdge() const override;

protected:
    TavPaintTool() = default;
    void buildProperties() override;
};
