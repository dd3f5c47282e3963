#pragma once
// The quick-adjustment tool (type 999): the pseudo-tool active while a quick adjustment previews
// on the active raster layer. Taking another tool cancels it: its helpers go, nothing is written.

#include "engine/tools/TavPreviewableToolProtocol.h"
#include "engine/tools/TavSessionHostTool.h"

class TavEditableAdjustment;

class TavQuickAdjustmentTool : public TavSessionHostTool, public TavPreviewableToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 999;
    qint64 type() const override { return kType; }
    int requiredLayerMode() const override { return kRasterLayer; }
    bool saveAllowedWhenActive() const override { return false; }
    // The running quick adjustment's window class; none outside a session.
    QString controllerName() const override;
    // The running quick adjustment's name; "???" outside a session.
    QString name() const override;
    // While the window's preview button is held the effect is hidden; both redraw at once.
    void hidePreview() override;
    void showPreview() override;

protected:
    TavQuickAdjustmentTool() = default;

private:
    void closeSession(TavImage3& image) override;
    // The running quick adjustment; null outside a session.
    static std::shared_ptr<TavEditableAdjustment> editedAdjustment();
};
