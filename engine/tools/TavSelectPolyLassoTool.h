#pragma once
// The polygonal lasso (type 20): selects a polygon of straight segments. Each click fixes a
// vertex; between clicks a rubber-band segment follows the pointer, hovering or dragging, and
// Shift snaps its angle to multiples of 15 degrees. The polygon closes on its start dot, by Return
// or by Done, and is abandoned by Escape or Cancel. Every fixed vertex is an undo step of a
// temporary undo manager that the document's Undo and Redo act on while the polygon is open. The
// combine mode held at the first press holds for the whole polygon. A press on a selected pixel in
// New mode drags the selection instead.

#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavSelectTool.h"
#include "engine/tools/TavToolKind.h"

#include <QList>

#include <optional>

class TavLineHelper;

class TavSelectPolyLassoTool : public TavToolKind<TavSelectPolyLassoTool, TavSelectTool>, public TavManagedToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 20;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "L", .iconName = "ToolSelectPolyLasso",
                                             .controllerName = "TLSelectPolyLassoToolController", .toolpack = 6};
    // The angle step of the Shift snap: π/12 as a float.
    static constexpr float kAngleSnapStep = 0.2617993950843811f;

    // Never while a polygon is open.
    bool saveAllowed() const override;
    QString descriptionAttributedString() const override;

    // --- Managed edit ------------------------------------------------------------------------------
    // With a polygon; without one, while the document has a selection (Cancel deselects it).
    bool canCancel() const override;
    // Three fixed vertices at least, the rubber-band point not counted.
    bool canDone() const override;
    // Commits the fixed vertices (the rubber-band point is dropped) and ends the polygon.
    void done() override;
    void cancel() override;

    // --- Gestures ----------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // The rubber band follows the pointer, hovering or dragging.
    void mouseMoveOrDragWithEvent(const std::shared_ptr<TavEvent>& event);
    // Places the rubber-band end: rawLocation, or with Shift held the point at its distance from
    // the last fixed vertex on the nearest multiple of 15 degrees.
    void updateLineAngleSnap();
    // While a polygon is open Return closes it, Escape abandons it and Delete undoes its last
    // vertex; without one the arrows nudge.
    bool keyDown(int keyCode) override;
    void keyShiftFlagChanged() override;
    void keyOptionFlagChanged() override;

    // --- The polygon -------------------------------------------------------------------------------
    void renderPolygon();
    // Records the vertex fixed since the previous step on the temporary undo manager.
    void addUndoStep();
    // Restores the fixed vertices of an earlier step; nothing for none.
    void undoSetLinePoints(const QList<TavPoint>& points);
    void removeHelpersIfExist();
    const std::shared_ptr<TavLineHelper>& lineHelper() const { return m_lineHelper; }
    const std::shared_ptr<TavImageHelper>& dotHelper() const { return m_dotHelper; }
    bool addNewPoint() const { return m_addNewPoint; }
    bool canCloseOrCancel() const { return m_canCloseOrCancel; }
    const TavPoint& lastLocation() const { return m_lastLocation; }
    bool startedWithStylus() const { return m_startedWithStylus; }
    const TavPoint& rawLocation() const { return m_rawLocation; }

    void deactivate() override;

protected:
    TavSelectPolyLassoTool() = default;
    void buildProperties() override;

private:
    bool startDotTouchedAtScreenLocation(const TavPoint& location) const;
    void createPolygonAt(const TavPoint& location, bool stylus);

    std::shared_ptr<TavLineHelper> m_lineHelper;
    std::shared_ptr<TavImageHelper> m_dotHelper;
    bool m_addNewPoint = false;
    bool m_canCloseOrCancel = false;
    TavPoint m_lastLocation;
    bool m_startedWithStylus = false;
    TavPoint m_rawLocation;
    std::optional<QList<TavPoint>> m_beginPoints;
};
