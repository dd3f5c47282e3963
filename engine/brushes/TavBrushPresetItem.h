#pragma once
// A brush: a preset item (type 1) whose every scalar setting - spacing, opacity and flow, blend
// mode, dual brush, pattern texture, jitter, wet paint, dynamics - is a property of its parameter
// set, declared once here with its range, default, display conventions and option list. The tip
// settings belong to the tips, not to the brush.

#include "engine/presets/TavPresetItem.h"

#include <QStringList>

class TavBrushPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    // The named object slots, in declaration order: the pattern, the dynamic colour and the 23
    // response curves.
    static const QStringList& objectSlotNames();

    qint64 type() const override { return 1; }

protected:
    TavBrushPresetItem() = default;
    void buildProperties() override;
};
