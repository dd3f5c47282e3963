#pragma once
// The magic wand (type 25): selects the area whose colour is close to the colour under the
// pointer, once, where the button is released. The tool gathers its options and the location;
// the sampling and the fill are the selection's. A press on a selected pixel in New mode drags
// the selection instead, as with the marquees.

#include "engine/tools/TavSelectTool.h"
#include "engine/tools/TavToolKind.h"

class TavSelectMagicWandTool : public TavToolKind<TavSelectMagicWandTool, TavSelectTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 25;
    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolSelectMagicWand",
                                             .controllerName = "TLSelectMagicWandToolController",
                                             .toolpack = 6};
    QString descriptionAttributedString() const override;

    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void keyShiftFlagChanged() override;
    void keyOptionFlagChanged() override;

protected:
    TavSelectMagicWandTool() = default;
    void buildProperties() override;
};
