#pragma once
// The text tool (type 16), as far as the typing session needs it: taking another tool while text
// is typed commits the text as the step "Edit Text" and ends typing.

#include "engine/tools/TavSessionHostTool.h"
#include "engine/tools/TavToolKind.h"

class TavTextTool : public TavToolKind<TavTextTool, TavSessionHostTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 16;
    // Its pack is a button of its own on the tool bar: the session hosts' pack holds the tools
    // without icon, and a button of that pack would take up whichever of them becomes active.
    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolText", .toolpack = 11,
                                             .requiredLayerMode = kRasterOrTextLayer};

protected:
    TavTextTool() = default;

private:
    void closeSession(TavImage3& image) override;
};
