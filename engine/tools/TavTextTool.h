#pragma once
// The text tool (type 16), as far as the typing session needs it: taking another tool while text
// is typed commits the text as the step "Edit Text" and ends typing.

#include "engine/tools/TavSessionHostTool.h"

class TavTextTool : public TavSessionHostTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 16;
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolText"); }
    // A button of its own on the tool bar: the session hosts' pack holds the tools without icon,
    // and a button of that pack would take up whichever of them becomes active.
    qint64 toolpack() const override { return 11; }
    int requiredLayerMode() const override { return kRasterOrTextLayer; }

protected:
    TavTextTool() = default;

private:
    void closeSession(TavImage3& image) override;
};
