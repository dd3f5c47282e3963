#pragma once
// The pencil: paints like the paint tool through the paint drawable, always hard-edged and without
// a flow control. Nothing creates it (type 3 has no class and the default tools hold no pencil);
// it stays so that a stored pencil reads as what it was.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavPencilTool : public TavToolKind<TavPencilTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 3;

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "B", .iconName = "ToolPencil",
                                             .cursorName = "ToolPaintIcon",
                                             .controllerName = "TLPencilToolController", .toolpack = 3,
                                             .drawableClass = "TavPaintDrawable", .drawableMode = 5,
                                             .needsBrush = true, .needsColor = true, .supportsFlow = false,
                                             .supportsBlending = true, .symmetryAllowed = true,
                                             .allowPredicting = true, .hardEdge = true};

protected:
    TavPencilTool() = default;
};
