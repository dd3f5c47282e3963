// The batch recorder: immediate runs outside a batch, the order at the end of a batch, nesting and
// unmatched ends.

#include "ui/layers/treeview/TLBatchChanges.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Checks when and in what order the recorder runs the blocks handed to it. Each block only appends
// its label to a shared list, so the list's content at any point shows what has run so far.
class BatchChangesTest : public ::testing::Test {
protected:
    TLBatchChangeEntity::UpdatesBlock log(const QString& what)
    {
        return [this, what] { ran.append(what); };
    }
    TLBatchChanges changes;
    QStringList ran;
};

TEST_F(BatchChangesTest, OutsideABatchChangesRunAtOnce)
{
    // The number is the item's index, used for ordering in a batch; here it has no effect.
    changes.deleteItemWithBlockLastIndex(log(QStringLiteral("delete 4")), 4);
    EXPECT_EQ(ran, QStringList{QStringLiteral("delete 4")});
    EXPECT_FALSE(changes.operationsStorage().has_value());
}

TEST_F(BatchChangesTest, RemovalsRunBottomUpThenAdditionsTopDown)
{
    changes.beginUpdates();
    changes.insertItemWithBlockAtIndex(log(QStringLiteral("insert 2")), 2);
    changes.deleteItemWithBlockLastIndex(log(QStringLiteral("delete 5")), 5);
    changes.beginUpdates();
    changes.collapseItemWithBlockLastIndex(log(QStringLiteral("collapse 9")), 9);
    changes.expandItemWithBlockAtIndex(log(QStringLiteral("expand 1")), 1);
    changes.endUpdates();
    EXPECT_TRUE(ran.isEmpty()) << "an inner batch waits for the outer one";
    changes.deleteItemWithBlockLastIndex(log(QStringLiteral("delete 3")), 3);
    changes.endUpdates();
    // Recorded as 2, 5, 9, 1, 3. Removals go from the highest index down (9, 5, 3), so none shifts
    // an index still to be removed; additions then go up (1, 2).
    EXPECT_EQ(ran.join(QStringLiteral(", ")), QStringLiteral("collapse 9, delete 5, delete 3, expand 1, insert 2"));
    EXPECT_EQ(changes.batchChangesCounter(), 0);
    EXPECT_FALSE(changes.operationsStorage().has_value());
}

TEST_F(BatchChangesTest, EmptyAndUnmatchedBatchesDoNothing)
{
    changes.beginUpdates();
    changes.endUpdates();
    // One end too many: the counter must stay at 0, not drop to -1.
    changes.endUpdates();
    EXPECT_EQ(changes.batchChangesCounter(), 0);
    changes.insertItemWithBlockAtIndex(log(QStringLiteral("insert 0")), 0);
    EXPECT_EQ(ran, QStringList{QStringLiteral("insert 0")}) << "still idle after the unmatched end";
}

}  // namespace
