#pragma once
// A node of the main window's dock tree: a controller that owns a view and, as a container, an
// ordered list of child docks whose views lie in its content view. Each node declares how it is
// sized along each axis and how it arranges its children; the layout pass turns declared and
// requested sizes into view frames, measured from the top left of the content view.
//
// Sizes are whole points in 32-bit integers and the arithmetic truncates as the layout requires.
// A container owns its children; a child only refers to its parent, and a parent that goes away
// leaves its children undocked. Main thread only.

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How a dock is sized along one axis.
enum TLDockSizeType : int {
    TLDockSizeFixed = 0,      // its own width or height; the cursor advances by it
    TLDockSizeFill = 1,       // what is left on the axis
    TLDockSizeStretch = 2,    // the whole content view from the cursor, which does not advance
    TLDockSizeResizable = 3,  // like fixed, reconciled with the requested size and the limits, beside a separator gap
};

// How a container arranges its children.
enum TLDockContainerType : int {
    TLDockContainerLeaf = 0,
    TLDockContainerColumn = 1,
    TLDockContainerRow = 2,
    TLDockContainerTabbed = 3,
};

class TLDockController {
public:
    static constexpr int32_t kSeparatorSize = 4;
    static constexpr int32_t kDefaultMinimumSize = 50;

    // What separatorDragDirection answers.
    enum SeparatorDragDirection : int { kNoDirection = 0, kTowardTop = 1, kTowardBottom = 2, kWiderThanRequested = 3, kNarrowerThanRequested = 4 };

    virtual ~TLDockController();
    TLDockController(const TLDockController&) = delete;
    TLDockController& operator=(const TLDockController&) = delete;

    // The dock's view; the controller made it, its parent widget owns it once placed.
    QWidget* view() const { return m_view; }

    virtual int containerType() const { return TLDockContainerLeaf; }
    // Every concrete dock declares both; the base throws TavUnimplemented.
    virtual int widthType() const;
    virtual int heightType() const;
    // The view the children's views lie in: the dock's own view unless a dock says otherwise.
    virtual QWidget* containerContentView() const { return view(); }
    virtual void didDockChild() {}
    virtual void didUndockChild() {}
    // The layout pass: reconciles the children's sizes, sets their frames and lays out every
    // container child, so one call on the root lays out the whole tree. No children: nothing.
    virtual void layoutDocks();
    // The title of a panel's tab.
    virtual QString name() const { return {}; }

    bool isDocked() const { return m_parentDock != nullptr; }
    TLDockController* parentDock() const { return m_parentDock; }
    const std::vector<std::shared_ptr<TLDockController>>& childDocks() const { return m_childDocks; }
    // Inserts the child at an index from 0 to the number of children (any other index is a
    // programming error and throws), puts its view into the content view, then didDockChild.
    void dockChildAtIndex(std::shared_ptr<TLDockController> child, int index);
    // Takes the child out: its view is hidden and leaves the layout (it stays in the content view,
    // so a canvas keeps its GL surface for its next docking); then didUndockChild.
    void undockChild(const TLDockController* child);
    // The child's index, or -1 when it is not a child of this dock.
    int getIndexOfChild(const TLDockController* child) const;

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // Read by the layout pass only; the view itself stays shown.
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    int32_t width() const { return m_width; }
    void setWidth(int32_t width) { m_width = width; }
    int32_t height() const { return m_height; }
    void setHeight(int32_t height) { m_height = height; }
    int32_t requestedWidth() const { return m_requestedWidth; }
    void setRequestedWidth(int32_t width) { m_requestedWidth = width; }
    int32_t requestedHeight() const { return m_requestedHeight; }
    void setRequestedHeight(int32_t height) { m_requestedHeight = height; }
    int32_t minWidth() const { return m_minWidth; }
    void setMinWidth(int32_t width) { m_minWidth = width; }
    int32_t maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int32_t width) { m_maxWidth = width; }
    int32_t minHeight() const { return m_minHeight; }
    void setMinHeight(int32_t height) { m_minHeight = height; }
    int32_t maxHeight() const { return m_maxHeight; }
    void setMaxHeight(int32_t height) { m_maxHeight = height; }

    // Requested sizes := current sizes, of this dock / of the whole subtree.
    void commitRequestedSize();
    void commitChildRequestedSizes();
    // The snapshot of the children's sizes that every later layout pass starts from. Before the
    // first snapshot, and for children past its end, a pair reads (0, 0).
    void storeChildSizes();
    void restoreChildSizes();

    // Reconciliation of the requested sizes with the content view's height and the limits.
    void updateChildSizesFromParentSize();
    bool childRequestedSizesMatchChildSizes() const;
    int separatorDragDirection() const;
    void updateChildSizesFromRequestedChildSizes();

    // The children beside a separator at the point (content view coordinates): first those whose
    // leading edge lies just after it, then those whose trailing edge lies just before it.
    std::vector<std::shared_ptr<TLDockController>> neighbourDocksForSeparatorPointHorizontal(QPointF point, bool horizontal) const;

protected:
    TLDockController() = default;
    // The view is deleted with the controller unless a parent widget took it.
    void setView(QWidget* view) { m_view = view; }

private:
    void placeChildren();

    QPointer<QWidget> m_view;
    std::optional<std::vector<std::pair<int32_t, int32_t>>> m_childSizes;
    bool m_active = false;
    bool m_hidden = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_requestedWidth = 0;
    int32_t m_requestedHeight = 0;
    int32_t m_minWidth = kDefaultMinimumSize;
    int32_t m_maxWidth = 0;
    int32_t m_minHeight = kDefaultMinimumSize;
    int32_t m_maxHeight = 0;
    std::vector<std::shared_ptr<TLDockController>> m_childDocks;
    TLDockController* m_parentDock = nullptr;
};
