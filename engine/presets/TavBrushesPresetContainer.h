#pragma once
// The brushes library: the library of brush groups, and the brush of the active tool chosen from
// the current group. Choosing a brush gives the active tool a copy that keeps the brush's stored
// identifier, so the group can mark which of its brushes the tool holds; a brush may first switch
// to its preferred tool. The painting tools' previous and next brush commands step through the
// current group from the selected brush, without wrapping around. Main thread only.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <memory>

class TavPresetTool;

class TavBrushesPresetContainer : public TavLibraryPresetContainer {
public:
    // The "preferredTool" of a brush that suits any tool.
    static constexpr qint64 kAnyTool = 1002;

    static std::shared_ptr<TavBrushesPresetContainer> create();

    // Marks the active tool's brush in the current group.
    void updateSelection() override;
    // YES while the library itself activates a tool for a chosen brush.
    bool toolActivating() const { return m_toolActivating; }
    void setToolActivating(bool activating) { m_toolActivating = activating; }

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
    // The tool a brush chosen with activatePreferred switches to; null to keep the active tool.
    std::shared_ptr<TavPresetTool> preferredToolForBrush(const TavPresetItem& brush, const std::shared_ptr<TavPresetTool>& active) const;

    bool m_toolActivating = false;
};
