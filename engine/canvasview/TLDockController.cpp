/*
 * Keeps a tree of docks and turns their sizes into widget geometry. Docking links a child to its
 * container and puts its view into the content view; undocking cuts the link and hides the view. A
 * layout pass restores the stored child sizes, hands the last height-resizable child the remaining
 * height, reconciles requested with current sizes where they differ, then places the children and
 * descends into child containers. Requested sizes and the stored snapshot are therefore the inputs
 * set between passes, while the current sizes along resizable axes are worked out anew in each
 * pass.
 */
#include "engine/canvasview/TLDockController.h"

#include "platform/TavException.h"
#include "platform/TavTypeName.h"

#include <algorithm>

TLDockController::~TLDockController()
{
    // Children are shared and may outlive this dock, so their raw back pointers are cleared while
    // the list still exists.
    for (const auto& child : m_childDocks) child->m_parentDock = nullptr;
    // m_view is a QPointer and reads null once a parent widget has destroyed the view. A view that
    // still has a parent is left to that parent, so it is not deleted twice.
    if (m_view && !m_view->parent()) delete m_view;
}

int TLDockController::widthType() const
{
    throw TavUnimplemented("widthType: in " + demangledTypeName(typeid(*this)).toStdString());
}

int TLDockController::heightType() const
{
    throw TavUnimplemented("heightType: in " + demangledTypeName(typeid(*this)).toStdString());
}

// ---- The tree ----------------------------------------------------------------------------------

void TLDockController::dockChildAtIndex(std::shared_ptr<TLDockController> child, int index)
{
    // Both checks run before anything changes, so a throw leaves the tree as it was. An index
    // equal to the number of children appends.
    if (!child) throw TavException("Invalid argument", "dockChild:atIndex: without a child");
    if (index < 0 || index > static_cast<int>(m_childDocks.size())) {
        throw TavException("Index out of range", "dockChild:atIndex: index " + std::to_string(index) + " outside 0..." +
                                                     std::to_string(m_childDocks.size()));
    }
    child->m_parentDock = this;
    QWidget* childView = child->view();
    m_childDocks.insert(m_childDocks.begin() + index, std::move(child));
    if (QWidget* content = containerContentView(); content && childView) {
        // Qt hides a widget when its parent changes, and undockChild hides it without changing the
        // parent; the show that follows is needed in both cases.
        if (childView->parentWidget() != content) childView->setParent(content);
        childView->show();
    }
    didDockChild();
}

void TLDockController::undockChild(const TLDockController* child)
{
    const int index = getIndexOfChild(child);
    if (index < 0) return;
    // This copy keeps the child alive past the erase, when the list may have held the last
    // reference and the view is still needed.
    const auto taken = m_childDocks[static_cast<size_t>(index)];
    taken->m_parentDock = nullptr;
    m_childDocks.erase(m_childDocks.begin() + index);
    if (QWidget* childView = taken->view()) childView->hide();
    didUndockChild();
}

int TLDockController::getIndexOfChild(const TLDockController* child) const
{
    const auto found = std::find_if(m_childDocks.begin(), m_childDocks.end(), [child](const auto& docked) { return docked.get() == child; });
    return found == m_childDocks.end() ? -1 : static_cast<int>(found - m_childDocks.begin());
}

// ---- Requested sizes and the snapshot ------------------------------------------------------------

void TLDockController::commitRequestedSize()
{
    m_requestedWidth = m_width;
    m_requestedHeight = m_height;
}

void TLDockController::commitChildRequestedSizes()
{
    commitRequestedSize();
    for (const auto& child : m_childDocks) child->commitChildRequestedSizes();
}

void TLDockController::storeChildSizes()
{
    std::vector<std::pair<int32_t, int32_t>> sizes;
    sizes.reserve(m_childDocks.size());
    for (const auto& child : m_childDocks) sizes.emplace_back(child->m_width, child->m_height);
    m_childSizes = std::move(sizes);
}

void TLDockController::restoreChildSizes()
{
    for (size_t i = 0; i < m_childDocks.size(); ++i) {
        TLDockController& child = *m_childDocks[i];
        // Pairs match by position, not by child: after an insertion or a removal in the middle, a
        // child reads the pair stored for its new index until storeChildSizes runs again.
        const auto [width, height] = m_childSizes && i < m_childSizes->size() ? (*m_childSizes)[i] : std::pair<int32_t, int32_t>{0, 0};
        if (child.widthType() == TLDockSizeResizable) child.m_width = width;
        if (child.heightType() == TLDockSizeResizable) child.m_height = height;
    }
}

// ---- Reconciliation ------------------------------------------------------------------------------

void TLDockController::updateChildSizesFromParentSize()
{
    // In a content view 600 high with two height-resizable children, the first asking for 200, the
    // last is made to ask for 600 - 200 - 4 = 396. The gap counts only between two neighbours that
    // are both height-resizable. The result can lie below the child's minimum, even below zero;
    // the reconciliation then raises it.
    const QWidget* content = containerContentView();
    int32_t remaining = content ? content->height() : 0;
    const size_t count = m_childDocks.size();
    for (size_t i = 0; i < count; ++i) {
        TLDockController& child = *m_childDocks[i];
        const bool last = i + 1 == count;
        // The last height-resizable child of a column asks for what the others leave.
        if (last && child.widthType() != TLDockSizeResizable && child.heightType() == TLDockSizeResizable) child.m_requestedHeight = remaining;
        remaining -= child.m_requestedHeight;
        if (!last && child.heightType() == TLDockSizeResizable && m_childDocks[i + 1]->heightType() == TLDockSizeResizable) remaining -= kSeparatorSize;
    }
}

bool TLDockController::childRequestedSizesMatchChildSizes() const
{
    // Axes that are not resizable are left out, as the reconciliation does not touch them. Without
    // children the answer is true.
    return std::all_of(m_childDocks.begin(), m_childDocks.end(), [](const auto& child) {
        return (child->widthType() != TLDockSizeResizable || child->m_width == child->m_requestedWidth) &&
               (child->heightType() != TLDockSizeResizable || child->m_height == child->m_requestedHeight);
    });
}

int TLDockController::separatorDragDirection() const
{
    // With heights 200 and 396 and requests of 250 and 346, the first child wants to grow while
    // the next is larger than it asks: toward the bottom. With requests of 150 and 446 the first
    // child has no previous one and is passed over; the second wants to grow while the one before
    // it can shrink: toward the top.
    const size_t count = m_childDocks.size();
    for (size_t i = 0; i < count; ++i) {
        const TLDockController& child = *m_childDocks[i];
        if (child.widthType() == TLDockSizeResizable && child.m_width != child.m_requestedWidth) {
            return child.m_width > child.m_requestedWidth ? kWiderThanRequested : kNarrowerThanRequested;
        }
        if (child.heightType() != TLDockSizeResizable || child.m_height == child.m_requestedHeight) continue;
        const TLDockController* previous = i > 0 ? m_childDocks[i - 1].get() : nullptr;
        const TLDockController* next = i + 1 < count ? m_childDocks[i + 1].get() : nullptr;
        if (child.m_height < child.m_requestedHeight) {
            if (previous && previous->m_height >= previous->m_requestedHeight) return kTowardTop;
            if (next && next->m_height > next->m_requestedHeight) return kTowardBottom;
        } else if (previous && previous->m_height == previous->m_requestedHeight) {
            return kTowardTop;
        }
    }
    return kNoDirection;
}

void TLDockController::updateChildSizesFromRequestedChildSizes()
{
    // The deficit is the height by which children were lifted to their minimum; those met later in
    // the walk pay first, then the first growing child, then the rest from the front. With heights
    // 200 and 396, requests of 560 and 36 and minimums of 50, the walk runs first to last: the
    // first child takes 560, the second is lifted to 50 and leaves a deficit of 14, and the first
    // gives that back and ends at 546. With the gap of 4 the sum is 600.
    const bool firstToLast = separatorDragDirection() == kTowardBottom;
    int32_t deficit = 0;
    TLDockController* firstGrowing = nullptr;
    const auto giveBack = [&deficit](TLDockController& child) {
        const int32_t given = std::min(deficit, child.m_height - child.m_minHeight);
        child.m_height -= given;
        deficit -= given;
    };
    const int count = static_cast<int>(m_childDocks.size());
    for (int k = 0; k < count; ++k) {
        TLDockController& child = *m_childDocks[static_cast<size_t>(firstToLast ? k : count - 1 - k)];
        if (child.widthType() == TLDockSizeResizable) {
            // The minimum is tested first: a maximum of 0 gives width 0.
            child.m_width = child.m_requestedWidth < child.m_minWidth   ? child.m_minWidth
                            : child.m_requestedWidth > child.m_maxWidth ? child.m_maxWidth
                                                                        : child.m_requestedWidth;
        } else if (child.heightType() == TLDockSizeResizable) {
            // Tested before m_height is overwritten below, after which the growth could no longer
            // be seen.
            if (!firstGrowing && child.m_requestedHeight > child.m_height) firstGrowing = &child;
            if (child.m_requestedHeight < child.m_minHeight) {
                child.m_height = child.m_minHeight;
                deficit += child.m_minHeight - child.m_requestedHeight;
            } else {
                const int32_t given = std::min(deficit, child.m_requestedHeight - child.m_minHeight);
                child.m_height = child.m_requestedHeight - given;
                deficit -= given;
            }
        }
    }
    if (deficit > 0 && firstGrowing) giveBack(*firstGrowing);
    // When all the resizable children are down to their minimum, the rest of the deficit stays
    // unpaid and the children together are taller than the content view.
    for (const auto& child : m_childDocks) {
        if (deficit <= 0) break;
        if (child->heightType() == TLDockSizeResizable && child->m_height > child->m_minHeight) giveBack(*child);
    }
}

// ---- The layout pass ------------------------------------------------------------------------------

void TLDockController::layoutDocks()
{
    if (m_childDocks.empty()) return;
    // Starting from the snapshot keeps one pass from building on the clamped sizes of the pass
    // before. The last child's request must be set next, as the comparison after it reads that
    // request.
    restoreChildSizes();
    updateChildSizesFromParentSize();
    if (!childRequestedSizesMatchChildSizes()) updateChildSizesFromRequestedChildSizes();
    placeChildren();
}

// A row places its children left to right until its first fill child, then the rest right to left
// from the far edge, and gives the fill child what is left between them; a column does the same
// from top to bottom. Fill and stretch children never move the cursor.
void TLDockController::placeChildren()
{
    const QWidget* content = containerContentView();
    const int32_t contentWidth = content ? content->width() : 0;
    const int32_t contentHeight = content ? content->height() : 0;
    const int type = containerType();
    const bool row = type == TLDockContainerRow;
    const bool column = type == TLDockContainerColumn;
    int32_t x = 0, y = 0, right = contentWidth, bottom = contentHeight;
    int32_t remainingWidth = contentWidth, remainingHeight = contentHeight;
    bool forward = true, reversed = false;
    const int count = static_cast<int>(m_childDocks.size());
    int i = 0;
    for (int k = 0; k < count; ++k) {
        TLDockController* child = m_childDocks[static_cast<size_t>(i)].get();
        // In a row 600 wide with a fixed 100, a fill and a fixed 80, the first child lies at 0 and
        // leaves 500. Meeting the fill child jumps to the last one, which lies at 520 and leaves
        // 420. Stepping back, the loop ends on the fill child, at 100 with width 420. A fill child
        // that is already last needs no jump.
        if (forward && k < count - 1 &&
            ((row && child->widthType() == TLDockSizeFill) || (column && child->heightType() == TLDockSizeFill))) {
            i = count - 1;
            child = m_childDocks[static_cast<size_t>(i)].get();
            forward = false;
            reversed = true;
        }
        const int widthType = child->widthType();
        int heightType = child->heightType();
        // Without a jump the last child takes the rest whatever size type it declares. After a
        // jump the fill child comes last and takes the rest by its own type.
        const bool lastTakesTheRest = k == count - 1 && !reversed;
        if (lastTakesTheRest && column) heightType = TLDockSizeFill;

        int32_t frameX = x, frameWidth = 0;
        if (lastTakesTheRest && row) {
            frameWidth = remainingWidth;
        } else if (widthType == TLDockSizeFill) {
            frameWidth = remainingWidth;
        } else if (widthType == TLDockSizeStretch) {
            frameWidth = contentWidth;
        } else {
            const int32_t w = child->m_width;
            frameWidth = w;
            if (forward) {
                x += w;
                remainingWidth -= w;
            } else if (row) {
                if (child->m_hidden) {
                    // A hidden child sits at the far edge and takes no width; its gap stays.
                    frameX = right;
                    frameWidth = 0;
                } else {
                    frameX = right - w;
                    right -= w;
                    remainingWidth -= w;
                }
            }
            if (row && widthType == TLDockSizeResizable) {
                remainingWidth -= kSeparatorSize;
                if (forward) x += kSeparatorSize;
                else right -= kSeparatorSize;
            }
        }

        int32_t frameTop = y, frameHeight = 0;
        if (heightType == TLDockSizeFill) {
            frameHeight = remainingHeight;
        } else if (heightType == TLDockSizeStretch) {
            frameHeight = contentHeight;
        } else {
            const int32_t h = child->m_height;
            frameHeight = h;
            if (forward) {
                y += h;
            } else if (column) {
                frameTop = bottom - h;
                bottom -= h;
            }
            remainingHeight -= h;
            if (column) {
                remainingHeight -= kSeparatorSize;
                y += kSeparatorSize;
            }
        }

        // Children that ask for more than the content view holds leave a negative rest, which
        // becomes an empty frame here.
        if (QWidget* childView = child->view()) childView->setGeometry(frameX, frameTop, std::max(frameWidth, 0), std::max(frameHeight, 0));
        // The geometry is set first because a child container measures its own content view when
        // it lays out.
        if (child->containerType() != TLDockContainerLeaf) child->layoutDocks();
        i += forward ? 1 : -1;
    }
}

// ---- Separators -----------------------------------------------------------------------------------

std::vector<std::shared_ptr<TLDockController>> TLDockController::neighbourDocksForSeparatorPointHorizontal(QPointF point, bool horizontal) const
{
    // The bounds are strict, so a point on an edge belongs to no gap. For one child ending at 200
    // and the next starting at 204, the point 202 is 2 from both and finds the two, the later
    // child first; the point 200 finds neither, being 4 from one and 0 from the other.
    const auto justAfter = [](double distance) { return distance > 0 && distance < kSeparatorSize; };
    std::vector<std::shared_ptr<TLDockController>> found;
    for (const auto& child : m_childDocks) {
        if (!child->view()) continue;
        const QRectF frame = child->view()->geometry();
        if (justAfter(horizontal ? frame.left() - point.x() : frame.top() - point.y())) found.push_back(child);
    }
    for (const auto& child : m_childDocks) {
        if (!child->view()) continue;
        const QRectF frame = child->view()->geometry();
        if (justAfter(horizontal ? point.x() - (frame.left() + frame.width()) : point.y() - (frame.top() + frame.height()))) found.push_back(child);
    }
    return found;
}
