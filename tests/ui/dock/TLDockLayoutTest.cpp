/*
 * Checks how a dock container divides its area among child docks, how it derives a separator's
 * drag direction from its children's sizes, and how it handles limits and bad calls. The layout
 * tests build test docks, add them to a row or column, run layoutDocks and compare the resulting
 * frames, sizes or requests with worked numbers. The direction test skips the layout, so the sizes
 * it assigns still differ from the requests when the container is asked. Children are shared
 * pointers that can outlive their container, and the last test relies on that.
 */
#include "platform/TavException.h"
#include "tests/ui/dock/DockTestDocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets a maximum of 350 but no minimum, so a test that depends on a lower limit has to set one
// itself.
std::shared_ptr<TestDock> resizableWidth(int width)
{
    auto dock = TestDock::make(TLDockSizeResizable, TLDockSizeFill, width);
    dock->setMaxWidth(350);
    return dock;
}

// The minimum of 150 is the limit that the column tests run into; the maximum is far above the 900
// points of their columns, so it does not cut a height there.
std::shared_ptr<TestDock> resizableHeight(int height)
{
    auto dock = TestDock::make(TLDockSizeFill, TLDockSizeResizable, 0, height);
    dock->setMinHeight(150);
    dock->setMaxHeight(999999);
    return dock;
}

// Children and expected must have the same length, since the loop indexes expected by the child's
// position without a check.
struct LayoutCase {
    const char* name;
    int containerType;
    std::vector<std::shared_ptr<TestDock>> children;
    // Per child: x and width in a row, top and height in a column.
    std::vector<std::pair<int, int>> expected;
};

TEST(DockLayoutTest, RowsAndColumnsPlaceTheirChildren)
{
    // Built outside the table because it has to be hidden after it is made. It still carries a
    // width of 252, which shows that hiding, not a zero width, gives it the frame {1000, 0}.
    auto hidden = resizableWidth(252);
    hidden->setHidden(true);
    // Rows are worked out from both ends of 1000 points. In the first case the resizable child
    // starts at 1000 - 252 = 748 and keeps a gap of 4 before it, so the fill child ends at 744 and
    // gets 744 - 41 = 703. Fixed children in a row add no gap, while in a column they do: 100,
    // then 104 to 164, then 168, which leaves 900 - 168 = 732.
    const std::vector<LayoutCase> cases{
        {"fixed, fill, resizable",
         TLDockContainerRow,
         {TestDock::make(TLDockSizeFixed, TLDockSizeFill, 41), TestDock::make(TLDockSizeFill, TLDockSizeFill), resizableWidth(252)},
         {{0, 41}, {41, 703}, {748, 252}}},
        {"children after the fill child keep their order from the far edge",
         TLDockContainerRow,
         {TestDock::make(TLDockSizeFixed, TLDockSizeFill, 41), TestDock::make(TLDockSizeFill, TLDockSizeFill),
          TestDock::make(TLDockSizeFixed, TLDockSizeFill, 30), resizableWidth(252)},
         {{0, 41}, {41, 673}, {714, 30}, {748, 252}}},
        {"two fill children: the second, reached backward, takes the rest as well",
         TLDockContainerRow,
         {TestDock::make(TLDockSizeFixed, TLDockSizeFill, 41), TestDock::make(TLDockSizeFill, TLDockSizeFill),
          TestDock::make(TLDockSizeFill, TLDockSizeFill), TestDock::make(TLDockSizeFixed, TLDockSizeFill, 30)},
         {{0, 41}, {41, 929}, {41, 929}, {970, 30}}},
        {"a hidden resizable child sits at the far edge and keeps its gap",
         TLDockContainerRow,
         {TestDock::make(TLDockSizeFixed, TLDockSizeFill, 41), TestDock::make(TLDockSizeFill, TLDockSizeFill), hidden},
         {{0, 41}, {41, 955}, {1000, 0}}},
        {"the last child of a row takes the rest whatever its type",
         TLDockContainerRow,
         {TestDock::make(TLDockSizeFixed, TLDockSizeFill, 41), TestDock::make(TLDockSizeFixed, TLDockSizeFill, 100)},
         {{0, 41}, {41, 959}}},
        {"a column's fixed children use their height and a gap, the last takes the rest",
         TLDockContainerColumn,
         {TestDock::make(TLDockSizeFill, TLDockSizeFixed, 0, 100), TestDock::make(TLDockSizeFill, TLDockSizeFixed, 0, 60),
          TestDock::make(TLDockSizeFill, TLDockSizeFixed, 0, 40)},
         {{0, 100}, {104, 60}, {168, 732}}},
        {"the second of two resizable groups asks for what the first leaves",
         TLDockContainerColumn,
         {resizableHeight(300), resizableHeight(0)},
         {{0, 300}, {304, 596}}},
    };
    for (const auto& layout : cases) {
        const bool row = layout.containerType == TLDockContainerRow;
        // Each case gets a fresh container of 1000 by 900, so its last child ends at 1000 in a row
        // and at 900 in a column.
        auto container = TestDock::container(layout.containerType, 1000, 900);
        for (const auto& child : layout.children) container->add(child);
        container->layoutDocks();
        for (size_t i = 0; i < layout.children.size(); ++i) {
            const QRect frame = layout.children[i]->frame();
            EXPECT_EQ(row ? std::pair(frame.x(), frame.width()) : std::pair(frame.y(), frame.height()), layout.expected[i])
                << layout.name << ", child " << i;
        }
    }
}

TEST(DockLayoutTest, ColumnRequestsAndStacksTheGroups)
{
    auto column = TestDock::container(TLDockContainerColumn, 252, 900);
    auto upper = resizableHeight(300);
    auto lower = resizableHeight(200);
    column->add(upper);
    column->add(lower);
    column->layoutDocks();
    // The layout rewrites the last group's request as well as its frame: 900 - 300 - 4 = 596
    // replaces the 200 it was made with.
    EXPECT_EQ(lower->requestedHeight(), 596);
    EXPECT_EQ(lower->frame(), QRect(0, 304, 252, 596));
    EXPECT_EQ(upper->frame(), QRect(0, 0, 252, 300));

    // An empty container is left as it is.
    auto empty = TestDock::container(TLDockContainerRow, 10, 10);
    // The width of 7 differs from the view's 10 on purpose: a layout that copied either value to
    // the other would show up in the two checks below.
    empty->setWidth(7);
    empty->layoutDocks();
    EXPECT_EQ(empty->width(), 7);
    EXPECT_EQ(empty->frame(), QRect(0, 0, 10, 10));
}

// A column child that matches its request does not decide, so {300, 300} passes the question on to
// the next child. After it, a last group of 550 or 650 against 596 gives kTowardTop either way. A
// first group of 250 against 300 gives kTowardBottom if the next one has grown, but no direction
// if the next one is short as well.
TEST(DockLayoutTest, SeparatorDragDirectionFollowsTheFirstDecidingChild)
{
    struct Sizes {
        int size;
        int requested;
    };
    const struct {
        const char* name;
        bool widthResizable;
        std::vector<Sizes> children;
        int expected;
    } cases[] = {
        {"row child wider than requested", true, {{300, 252}}, TLDockController::kWiderThanRequested},
        {"row child narrower than requested", true, {{260, 300}}, TLDockController::kNarrowerThanRequested},
        {"shrunk group after a settled one", false, {{300, 300}, {550, 596}}, TLDockController::kTowardTop},
        {"grown group after a settled one", false, {{300, 300}, {650, 596}}, TLDockController::kTowardTop},
        {"shrunk first group before a grown one", false, {{250, 300}, {600, 596}}, TLDockController::kTowardBottom},
        {"grown first group", false, {{350, 300}, {596, 596}}, TLDockController::kNoDirection},
        {"shrunk last group after a short one", false, {{250, 300}, {500, 596}}, TLDockController::kNoDirection},
        {"all as requested", false, {{300, 300}, {596, 596}}, TLDockController::kNoDirection},
    };
    for (const auto& direction : cases) {
        auto container = TestDock::container(direction.widthResizable ? TLDockContainerRow : TLDockContainerColumn, 1000, 900);
        for (const Sizes& sizes : direction.children) {
            auto child = direction.widthResizable ? resizableWidth(sizes.size) : resizableHeight(sizes.size);
            if (direction.widthResizable) child->setRequestedWidth(sizes.requested);
            else child->setRequestedHeight(sizes.requested);
            container->add(child);
        }
        EXPECT_EQ(container->separatorDragDirection(), direction.expected) << direction.name;
    }
}

TEST(DockLayoutTest, ReconciliationKeepsTheLimits)
{
    // A group asked below its minimum stops there and the growing group gives the difference back.
    auto column = TestDock::container(TLDockContainerColumn, 252, 900);
    // The heights 300 + 4 + 596 fill the 900 points, and so do the later requests 800 + 4 + 96.
    // The sums agree, so the lower group's minimum of 150 is what forces a correction: the upper
    // group ends at 900 - 4 - 150 = 746.
    auto upper = resizableHeight(300);
    auto lower = resizableHeight(596);
    column->add(upper);
    column->add(lower);
    // Stored while the children still have their old heights, before the new requests are set.
    column->storeChildSizes();
    upper->setRequestedHeight(800);
    lower->setRequestedHeight(96);
    column->layoutDocks();
    EXPECT_EQ(upper->height(), 746);
    EXPECT_EQ(lower->height(), 150);
    EXPECT_EQ(lower->frame(), QRect(0, 750, 252, 150));

    // Width-resizable children are clamped to their limits; a maximum of 0 gives no width.
    const struct {
        int requested;
        int maximum;
        int expected;
    } widths[] = {{302, 350, 302}, {400, 350, 350}, {100, 350, 252}, {300, 0, 0}};
    // A request of 400 is cut to 350 and one of 100 is raised to 252. The maximum of 0 wins even
    // over the minimum of 252, so the order in which the limits are applied matters.
    for (const auto& width : widths) {
        auto row = TestDock::container(TLDockContainerRow, 1000, 100);
        auto panels = resizableWidth(252);
        panels->setMinWidth(252);
        panels->setMaxWidth(width.maximum);
        // The fill child has to be there: without one, the panels would be the last child taking
        // the rest of the row, and their own width would not count.
        row->add(TestDock::make(TLDockSizeFill, TLDockSizeFill));
        row->add(panels);
        panels->setRequestedWidth(width.requested);
        row->layoutDocks();
        EXPECT_EQ(panels->width(), width.expected) << width.requested << " of at most " << width.maximum;
    }
}

TEST(DockLayoutTest, MisuseIsRefused)
{
    BareDock bare;
    // A try block instead of EXPECT_THROW, because the name and the message are checked too. The
    // added failure covers a call that returns, which would otherwise pass unnoticed.
    try {
        (void)bare.widthType();
        ADD_FAILURE() << "widthType of the base returned";
    } catch (const TavUnimplemented& unimplemented) {
        EXPECT_EQ(unimplemented.name(), "Unimplemented method");
        EXPECT_STREQ(unimplemented.what(), "widthType: in BareDock");
    }
    EXPECT_THROW((void)bare.heightType(), TavUnimplemented);
    // Needs no added failure for a call that returns, since the check just above already fails
    // then.
    try {
        (void)bare.heightType();
    } catch (const TavUnimplemented& unimplemented) {
        EXPECT_STREQ(unimplemented.what(), "heightType: in BareDock");
    }

    auto container = TestDock::container(TLDockContainerRow, 100, 100);
    auto child = TestDock::make(TLDockSizeFixed, TLDockSizeFixed);
    // An empty container accepts index 0 alone. The refusal has to come before anything changes,
    // so the child is still undocked and the list still empty afterwards.
    EXPECT_THROW(container->dockChildAtIndex(child, 1), TavException);
    EXPECT_THROW(container->dockChildAtIndex(child, -1), TavException);
    EXPECT_FALSE(child->isDocked());
    EXPECT_TRUE(container->childDocks().empty());
    container->dockChildAtIndex(child, 0);
    EXPECT_EQ(child->parentDock(), container.get());
    EXPECT_EQ(child->view()->parentWidget(), container->view());
    EXPECT_EQ(container->getIndexOfChild(child.get()), 0);
    container->undockChild(child.get());
    EXPECT_FALSE(child->isDocked());
    EXPECT_EQ(container->getIndexOfChild(child.get()), -1);
    EXPECT_FALSE(child->view()->isVisibleTo(container->view()));

    // A child outliving its container is left undocked.
    container->dockChildAtIndex(child, 0);
    // The child must not keep its parent alive through an owning reference, or this reset would
    // leave it docked.
    container.reset();
    EXPECT_FALSE(child->isDocked());
}

}  // namespace
