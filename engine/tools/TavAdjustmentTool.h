#pragma once
// The adjustment tool (type 1003): the pseudo-tool active while an adjustment layer is edited in
// its window. Taking another tool cancels the edit: the layer's earlier values come back.

#include "engine/tools/TavPreviewableToolProtocol.h"
#include "engine/tools/TavSessionHostTool.h"

class TavEditableAdjustment;

class TavAdjustmentTool : public TavSessionHostTool, public TavPreviewableToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1003;
    qint64 type() const override { return kType; }
    bool saveAllowedWhenActive() const override { return false; }
    // The edited adjustment's window class; none outside a session.
    QString controllerName() const override;
    // The edited adjustment's name; "???" outside a session.
    QString name() const override;
    // While the window's preview button is held the effect is hidden; both redraw at once.
    void hidePreview() override;
    void showPreview() override;

protected:
    TavAdjustmentTool() = default;

private:
    void closeSession(TavImage3& image) override;
    // The edited adjustment; null outside a session.
    static std::shared_ptr<TavEditableAdjustment> editedAdjustment();
};
