#pragma once
// The adjustment tool (type 1003): the pseudo-tool active while an adjustment layer is edited in
// its window. Taking another tool cancels the edit: the layer's earlier values come back.

#include "engine/tools/TavSessionHostTool.h"
#include "engine/tools/TavToolKind.h"

class TavAdjustmentTool : public TavToolKind<TavAdjustmentTool, TavAdjustmentHostTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1003;
    static constexpr TavToolAnswers kAnswers{.type = kType, .requiredLayerMode = kAdjustmentLayer,
                                             .saveAllowedWhenActive = false};

protected:
    TavAdjustmentTool() = default;
    // The active adjustment layer while it is edited.
    std::shared_ptr<TavEditableAdjustment> editedAdjustment() const override;
    // The same layer, whose parameters the tool answers.
    std::shared_ptr<TavMerger> propertiesOwner() const override;

private:
    void closeSession(TavImage3& image) override;
};
