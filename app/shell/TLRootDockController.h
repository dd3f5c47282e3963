#pragma once
// The root of the main window's dock tree: a row holding the options bar across the top, the
// tool bar at the left, the canvas area and the panels column behind a separator at the right.
// It creates the docks by class name and keeps every dock it created in a registry, so docks can
// be found and removed by name; it puts a document's canvas dock, or the empty canvas space, in
// the place of the canvas area; and it is the separator delegate of its row: dragging the gap
// between the canvas area and the panels column resizes the column.
//
// Canvas docks that leave the row keep their views in the root view, hidden, so that their GL
// surfaces live on for the next showing; other docks removed from the registry lose their views.
// Main thread only.

#include "engine/canvasview/TLDockController.h"
#include "ui/dock/TLDockSeparatorDelegate.h"
#include "ui/dock/TLDockSeparatorDrag.h"

#include <QObject>
#include <QVariantList>

#include <memory>
#include <vector>

class TLCanvas2Controller;
class TLDockView;

class TLRootDockController : public QObject, public TLDockController, public TLDockSeparatorDelegate {
public:
    // The layout "TLRootDock" loaded, then the tree of the stored dock configuration (the default
    // one when none is stored or the stored one is unsound), built at once.
    explicit TLRootDockController(QObject* parent = nullptr);
    ~TLRootDockController() override;

    int containerType() const override { return TLDockContainerRow; }
    int widthType() const override { return TLDockSizeFill; }
    int heightType() const override { return TLDockSizeFill; }
    // The layout pass, then the separator gaps are tracked anew.
    void layoutDocks() override;
    TLDockView* dockView() const;

    // The stored configuration; when it is absent or unsound, the default one, stored and written
    // through at once.
    static QVariantList dockConfiguration();
    // The default configuration, or the saved form of the live tree: the panels column's width,
    // the heights of its first two groups and their active panels.
    QVariantList dockConfigurationWithDefaultValues(bool defaultValues) const;
    // The live tree's configuration is stored (written through by the settings store in its time).
    void saveDockConfiguration() const;
    // The default configuration is stored and written through; the running tree stays as it is.
    static void resetDockConfiguration();
    // Creates the docks of the array (elements {"class", "width", "height", "active", "array"})
    // and docks each into the parent at its position before creating its own children. An element
    // whose class is unknown is left out with its children.
    void processDocksParent(const QVariantList& docks, TLDockController& parent);

    // The registry: every dock created here or added as a canvas dock, in creation order.
    std::shared_ptr<TLDockController> createDockWithClassName(const QString& className);
    const std::vector<std::shared_ptr<TLDockController>>& docksArray() const { return m_docksArray; }
    void removeDock(const std::shared_ptr<TLDockController>& dock);
    void removeDockWithClassName(const QString& className);
    // Exactly the named class; subclasses do not count.
    bool doesDockExistsWithClassName(const QString& className) const;
    std::shared_ptr<TLDockController> getDockByClassName(const QString& className) const;
    std::vector<std::shared_ptr<TLCanvas2Controller>> getAllCanvasDocks() const;

    // The dock takes the canvas area's place in the row, in place of the canvas space or the
    // canvas dock docked there; a dock already in place changes nothing.
    void addCanvasDock(std::shared_ptr<TLDockController> dock);
    // The dock standing in the canvas area: a document's canvas dock or the canvas space.
    std::shared_ptr<TLDockController> canvasDock() const;
    // The panels column is left out of the layout (its gap stays) or taken in again.
    void showPanelsGroup(bool shown);

    QList<QRect> separatorRects() const override { return TLDockSeparatorDrag::separatorRects(*this); }
    void separatorWillStartDraggingAtPoint(QPointF point) override { m_drag.start(*this, point); }
    void separatorDraggedByOffset(QPointF offset) override { m_drag.dragByOffset(*this, offset); }
    // The active canvas re-reads its frame.
    void separatorDidEndDragging() override;
    const std::vector<std::shared_ptr<TLDockController>>& draggedDocks() const { return m_drag.draggedDocks(); }

private:
    std::vector<std::shared_ptr<TLDockController>> m_docksArray;
    TLDockSeparatorDrag m_drag;
};
