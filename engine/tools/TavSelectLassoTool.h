#pragma once
// The freehand lasso (type 19): selects the area inside a line drawn by hand. With "autoclose" on
// one drag draws the outline, shown closed, and the release selects its inside. With it off the
// lasso spans several gestures: each drag adds a freehand stretch, each click a straight segment
// to the clicked point, and the lasso closes on its start dot, by Return or by Done; Escape or
// Cancel abandons it. Every stretch is an undo step of a temporary undo manager that the
// document's Undo and Redo act on while the lasso is open. The outline is smoothed by its line
// helper, and the smoothed closed outline is what the mask selects. A press on a selected pixel
// in New mode drags the selection instead.

#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavSelectTool.h"
#include "engine/tools/TavToolKind.h"

#include <QList>

#include <optional>

class TavLineHelper;

class TavSelectLassoTool : public TavToolKind<TavSelectLassoTool, TavSelectTool>, public TavManagedToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 19;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "L", .iconName = "ToolSelectLasso",
                                             .cursorName = "ToolSelectLassoCursor",
                                             .controllerName = "TLSelectLassoToolController", .toolpack = 6};
    // Never while a lasso is open.
    bool saveAllowed() const override;
    QString descriptionAttributedString() const override;

    // --- Managed edit ------------------------------------------------------------------------------
    bool canCancel() const override { return m_lineHelper != nullptr; }
    bool canDone() const override;
    // Commits the outline (when it encloses anything) and ends the lasso.
    void done() override;
    void cancel() override { removeHelpersIfExist(); }
    // The lasso's own steps, when there are any.
    void undo();
    void redo();

    // --- Gestures ----------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // The outline as it was at the press; a new lasso goes altogether.
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // "Close" beside the cursor over the start dot of an open lasso.
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // Return closes and Escape abandons an open lasso; without one the arrows nudge.
    bool keyDown(int keyCode) override;
    void keyShiftFlagChanged() override;
    void keyOptionFlagChanged() override;

    // --- The outline ---------------------------------------------------------------------------------
    // The selection of the outline: its smoothed closed path, or its raw points at smoothing 0.
    void renderLasso();
    // Records the stretch since the previous step on the temporary undo manager.
    void addUndoStep();
    // Restores an outline (recreating it when it was undone away); an empty one ends the lasso.
    void undoSetLinePoints(const QList<TavPoint>& points);
    void removeHelpersIfExist();
    const std::shared_ptr<TavLineHelper>& lineHelper() const { return m_lineHelper; }
    const std::shared_ptr<TavImageHelper>& dotHelper() const { return m_dotHelper; }
    // The "autoclose" option as it was when the current lasso started.
    bool autocloseCurrent() const { return m_autocloseCurrent; }

    void deactivate() override;

protected:
    TavSelectLassoTool() = default;
    void buildProperties() override;

private:
    int smoothing() const;
    // An outline of the kind the option asks for now, shown and smoothed as the options say.
    void createLineHelper();
    // The outline and the dot go, and with them the lasso in progress.
    void dropOutline();
    void placeStartDot(const TavPoint& location);
    bool startDotTouchedAtScreenLocation(const TavPoint& location) const;
    // "Close" beside the cursor, or no label.
    void showCloseLabel(bool closes);
    bool lassoOpen() const { return m_lineHelper || m_dotHelper; }

    std::shared_ptr<TavLineHelper> m_lineHelper;
    std::shared_ptr<TavImageHelper> m_dotHelper;
    bool m_autocloseCurrent = true;
    std::optional<QList<TavPoint>> m_beginPoints;
};
