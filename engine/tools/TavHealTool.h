#pragma once
// The heal tool: the clone tool over the healing drawable, which blends the cloned pixels into
// their surroundings when a stroke is committed. The stroke's end shows the progress popup, and
// the source is loaded again from the stored pixels afterwards, since healing changes it.

#include "engine/tools/TavCloneTool.h"
#include "engine/tools/TavToolKind.h"

class TavHealTool : public TavToolKind<TavHealTool, TavCloneTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 34;

    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolHeal",
                                             .drawableClass = "TavHealDrawable"};
    bool reloadSourceAfterBlit() const override { return true; }
    bool showProcessingPopup() const override { return true; }
    void showSourceAlert() const override;

protected:
    TavHealTool() = default;
};
