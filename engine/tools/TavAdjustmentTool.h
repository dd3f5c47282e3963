#pragma once
// The adjustment tool (type 1003): the pseudo-tool active while an adjustment layer is edited in
// its window. Taking another tool cancels the edit: the layer's earlier values come back.

#include "engine/tools/TavSessionHostTool.h"

class TavAdjustmentTool : public TavAdjustmentHostTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1003;
    qint64 type() const override { return kType; }
    int requiredLayerMode() const override { return kAdjustmentLayer; }
    bool saveAllowedWhenActive() const override { return false; }

protected:
    TavAdjustmentTool() = default;
    // The active adjustment layer while it is edited.
    std::shared_ptr<TavEditableAdjustment> editedAdjustment() const override;
    // The same layer, whose parameters the tool answers.
    std::shared_ptr<TavMerger> propertiesOwner() const override;

private:
    void closeSession(TavImage3& image) override;
};
