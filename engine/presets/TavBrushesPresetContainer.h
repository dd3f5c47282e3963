#pragma once
// The brushes library: the library of brush groups, plus the brush group each brush tool
// remembers, the Recent group of the brushes last painted with, and the brush of the active tool
// chosen from the current group.
//
// Per tool, keyed by the tool's type name, the library remembers the source identifier of the
// tool's group ("TLSettingBrushGroupIdentForToolKey") and the loaded group object (the keyed
// group cache). A tool going away records the current group for itself; a tool becoming active
// opens its group again, else the built-in group it names. While the library itself activates a
// tool for a chosen brush (toolActivating), the per-tool logic stands still.
//
// The Recent group holds at most 20 brushes with distinct names, newest first.
//
// Choosing a brush gives the active tool a copy that keeps the brush's stored identifier, so the
// group can mark which of its brushes the tool holds; a brush may first switch to its preferred
// tool. The painting tools' previous and next brush commands step through the current group from
// the selected brush, without wrapping around. Main thread only.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <QString>
#include <memory>

class TavPresetTool;

class TavBrushesPresetContainer : public TavLibraryPresetContainer {
public:
    static constexpr qsizetype kMaxRecentBrushes = 20;
    // The "preferredTool" of a brush that suits any tool.
    static constexpr qint64 kAnyTool = 1002;

    static std::shared_ptr<TavBrushesPresetContainer> create();

    // --- Per-tool brush groups -------------------------------------------------------------------
    // Records the current group as the tool's group when forced or when its selected brush is
    // the tool's brush. Nothing for a tool without brush.
    void saveBrushGroupIdentForToolForce(const TavPresetTool& tool, bool force);
    // Records the group as above, writes it, and keeps the loaded group for the tool.
    void saveGroupForToolForce(const TavPresetTool& tool, bool force);
    // YES when the current group's selected item carries the stored identifier of the tool's brush.
    bool currentGroupContainSelectedBrushForTool(const TavPresetTool& tool);
    // Opens the tool's group: the one kept for it, else the one recorded for it, else the built-in
    // group the tool names. A load that an earlier run never finished forgets every record first.
    void loadGroupForTool(const TavPresetTool& tool);
    // Marks the active tool's brush in the current group.
    void updateSelection() override;
    // YES while the library itself activates a tool for a chosen brush.
    bool toolActivating() const { return m_toolActivating; }
    void setToolActivating(bool activating) { m_toolActivating = activating; }

    // --- Recent brushes -------------------------------------------------------------------------
    // At the end of a tool gesture: the active tool's brush goes first into the Recent group,
    // unless the first recent brush has its name already; then only that name is remembered, so
    // that later changes of the same brush update the entry (updateRecentBrush).
    void addRecentBrushToList();
    // A tool hands over a brush it stops using: when it is the brush whose entry is first in the
    // Recent group, the entry takes its current state.
    void updateRecentBrush(const std::shared_ptr<TavPresetItem>& brush);
    const QString& recentNameToUpdate() const { return m_recentNameToUpdate; }

    // --- Brushes and the active tool ---------------------------------------------------------
    // The brush of the active tool when it takes one, else of the paint tool; null when that
    // tool is missing.
    std::shared_ptr<TavPresetItem> currentBrush() const;
    // The neighbours of the current group's selected brush; the current brush at either end of
    // the group or when nothing is selected.
    std::shared_ptr<TavPresetItem> previousBrush();
    std::shared_ptr<TavPresetItem> nextBrush();
    // The painting tools' keyboard commands: the neighbour goes to the active tool (nothing
    // changes at either end, where the neighbour is the tool's own brush).
    void activatePreviousBrush();
    void activateNextBrush();
    // Gives the active tool a copy of the brush that keeps its stored identifier. With
    // activatePreferred, the brush's "preferredTool" may switch tools first (see the .cpp); with
    // select, the brush becomes the current group's selected item. Answers the brush the tool
    // now holds; null when nothing was done: no brush, the tool's own brush object, or (without
    // activatePreferred) an active tool that takes no brush.
    std::shared_ptr<TavPresetItem> setBrushInCurrentToolActivatePreferredSelect(const std::shared_ptr<TavPresetItem>& brush,
                                                                                bool activatePreferred, bool select);

private:
    TavBrushesPresetContainer();
    void addBrushToRecentGroup(const TavPresetItem& brush);
    // The tool a brush chosen with activatePreferred switches to; null to keep the active tool.
    std::shared_ptr<TavPresetTool> preferredToolForBrush(const TavPresetItem& brush, const std::shared_ptr<TavPresetTool>& active) const;

    bool m_toolActivating = false;
    QString m_recentNameToUpdate;
};
