#pragma once
// The quick-adjustment tool (type 999): the pseudo-tool active while a quick adjustment previews
// on the active raster layer. Its colour is that of the adjustment layer being edited, else the
// quick adjustment's. Taking another tool cancels it: its helpers go, nothing is written.

#include "engine/tools/TavSessionHostTool.h"
#include "engine/tools/TavToolKind.h"

class TavQuickAdjustmentTool : public TavToolKind<TavQuickAdjustmentTool, TavAdjustmentHostTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 999;
    static constexpr TavToolAnswers kAnswers{.type = kType, .requiredLayerMode = kRasterLayer,
                                             .saveAllowedWhenActive = false};
    bool needsColor() const override;
    std::shared_ptr<TavPresetItem> colorItem() const override;
    // Only while the colour's owner takes one.
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override;

protected:
    TavQuickAdjustmentTool() = default;
    // The running quick adjustment.
    std::shared_ptr<TavEditableAdjustment> editedAdjustment() const override;
    // The adjustment layer being edited, else the running quick adjustment; null without either.
    std::shared_ptr<TavMerger> propertiesOwner() const override;

private:
    void closeSession(TavImage3& image) override;
    // The same object as propertiesOwner, which also owns the colour.
    std::shared_ptr<TavEditableAdjustment> colorOwner() const;
};
