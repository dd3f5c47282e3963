#pragma once
// A group of brushes. Its items may share pixel storages; its selection is kept in the settings
// ("TLSettingSelectedBrushesKey": group name -> stored identifiers of the selected brushes), and
// a tool that paints with no brush selects for the paint tool.

#include "engine/presets/TavPresetGroup.h"

class TavBrushesPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    static constexpr qint64 kPaintToolType = 2;

    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return true; }
    std::shared_ptr<TavPresetTool> fixedActiveTool() const override;
    void saveItemsSelection() override;
    void clearItemsSelection() override;
    // The brushes of a group about to be deleted come back with their stored values.
    void clearQuickChanges() override;
    // Announced as a change of the brushes library ("TavPresetGroupChangedNotification").
    void groupChanged() override;

protected:
    using TavPresetGroup::TavPresetGroup;
};
