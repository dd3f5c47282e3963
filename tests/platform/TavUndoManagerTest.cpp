// The undo manager: grouping (explicit and by event), undo/redo stacks, registration switches,
// levels of undo, action names and weakly held targets.

#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TLSettings.h"
#include "platform/TavUndoManager.h"
#include "tests/support/TemporarySettings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A document-like target whose value the closures set.
struct Counter : std::enable_shared_from_this<Counter> {
    // Starts at 0, so a test that undoes each recorded change expects to read 0 again.
    int value = 0;
    std::vector<int> log;

    // Sets the value and registers the inverse, as every undoable command does.
    void setValue(TavUndoManager& undo, int v)
    {
        // Read before the assignment below, since the closure must carry the value to go back to.
        const int old = value;
        // The target is passed back in as self, so the closure need not own the counter. Running
        // it calls setValue again, which registers the opposite change: during an undo that
        // becomes the redo step, and during a redo an undo step. shared_from_this() requires the
        // counter to be held by a shared_ptr.
        undo.registerUndoWithTargetHandler(shared_from_this(), [&undo, old](const std::shared_ptr<Counter>& self) {
            self->setValue(undo, old);
        });
        // Assigned only after the registration, so a registration that throws leaves the value as
        // it was.
        value = v;
        log.push_back(v);
    }
};

// Runs the events pending on this thread, among them the manager's scheduled closing of its
// automatic group. Tests that rely on grouping by event call it where a real application would
// return to its event loop.
void endEventLoopTurn()
{
    QCoreApplication::processEvents();
}

}  // namespace

TEST(TavUndoManager, ExplicitGroupIsOneStepUndoneInReverseOrder)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    std::vector<int> order;
    undo->beginUndoGrouping();
    // The two closures only record their number, one from the outer group and one from the nested
    // group, so the order across the nesting can be checked.
    undo->registerUndoWithTargetHandler(counter, [&](const std::shared_ptr<Counter>&) { order.push_back(1); });
    undo->beginUndoGrouping();  // nested groups merge into the outer one
    undo->registerUndoWithTargetHandler(counter, [&](const std::shared_ptr<Counter>&) { order.push_back(2); });
    undo->endUndoGrouping();
    // Closing the nested group only goes back one level; the step is not finished until the outer
    // group closes.
    EXPECT_EQ(undo->groupingLevel(), 1);
    undo->endUndoGrouping();
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_EQ(undo->undoStepCount(), 1);
    EXPECT_TRUE(undo->canUndo());
    undo->undo();
    // Registered as 1, 2 and run as 2, 1: the last change has to be reverted first, even when it
    // came from a nested group.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_FALSE(undo->canUndo());
}

TEST(TavUndoManager, GroupingByEventClosesAtTheEndOfTheEventLoopTurn)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    // No group is open here, so the first registration opens one by itself; the second joins it.
    counter->setValue(*undo, 1);
    counter->setValue(*undo, 2);
    EXPECT_EQ(undo->groupingLevel(), 1);
    // An open group that holds actions can be undone, yet it is not counted as a step until it
    // closes. That is why canUndo() is true while undoStepCount() is 0.
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoStepCount(), 0);
    endEventLoopTurn();
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_EQ(undo->undoStepCount(), 1);
    // A new turn gets a new automatic group, so the stack now holds 0 to 1 to 2 as one step and 2
    // to 3 as another.
    counter->setValue(*undo, 3);
    endEventLoopTurn();
    EXPECT_EQ(undo->undoStepCount(), 2);
    undo->undo();
    EXPECT_EQ(counter->value, 2);
    undo->undo();
    EXPECT_EQ(counter->value, 0);  // both edits of the first turn were one step
}

TEST(TavUndoManager, UndoClosesAGroupLeftOpenAtLevelOne)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    counter->setValue(*undo, 5);
    ASSERT_EQ(undo->groupingLevel(), 1);
    // The automatic group is still open at level 1. undo() closes it into a step first and then
    // undoes that step, so the value goes from 5 back to 0.
    undo->undo();
    EXPECT_EQ(counter->value, 0);
    EXPECT_EQ(undo->groupingLevel(), 0);
    endEventLoopTurn();  // the scheduled close finds nothing to close
    // The late close must neither add an empty step nor throw, and the redo step made by the undo
    // has to survive it.
    EXPECT_EQ(undo->undoStepCount(), 0);
    EXPECT_EQ(undo->redoStepCount(), 1);
}

TEST(TavUndoManager, GroupingByEventOffRequiresAnExplicitGroup)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    undo->setGroupsByEvent(false);
    EXPECT_FALSE(undo->groupsByEvent());
    // With grouping by event off and no group open, the registration inside setValue has nowhere
    // to go and throws.
    EXPECT_THROW(counter->setValue(*undo, 1), TavException);
    undo->beginUndoGrouping();
    counter->setValue(*undo, 2);
    undo->endUndoGrouping();
    EXPECT_EQ(undo->undoStepCount(), 1);
}

TEST(TavUndoManager, RedoStackFromUndoAndClearedByANewRegistration)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    // Three explicit groups give three steps: 0 to 1, 1 to 2 and 2 to 3. The two undos below take
    // back the last two and leave the value at 1.
    for (int v : {1, 2, 3}) {
        undo->beginUndoGrouping();
        counter->setValue(*undo, v);
        undo->endUndoGrouping();
    }
    undo->undo();
    undo->undo();
    EXPECT_EQ(counter->value, 1);
    EXPECT_EQ(undo->redoStepCount(), 2);
    EXPECT_TRUE(undo->canRedo());
    undo->redo();
    EXPECT_EQ(counter->value, 2);
    EXPECT_EQ(undo->undoStepCount(), 2);
    EXPECT_EQ(undo->redoStepCount(), 1);  // redoing did not clear the redo stack
    // A registration made outside undo and redo starts a new line of changes, so the remaining
    // redo step, 2 to 3, no longer applies and is dropped.
    undo->beginUndoGrouping();
    counter->setValue(*undo, 9);
    undo->endUndoGrouping();
    EXPECT_FALSE(undo->canRedo());
}

TEST(TavUndoManager, UndoingAndRedoingFlags)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    std::vector<std::pair<bool, bool>> seen;
    undo->beginUndoGrouping();
    // The outer closure runs during undo() and registers the inner one, which therefore lands on
    // the redo stack and runs during redo(). Each notes the flags as seen from inside its own run.
    undo->registerUndoWithTargetHandler(counter, [&](const std::shared_ptr<Counter>& self) {
        seen.emplace_back(undo->isUndoing(), undo->isRedoing());
        undo->registerUndoWithTargetHandler(self, [&](const std::shared_ptr<Counter>&) { seen.emplace_back(undo->isUndoing(), undo->isRedoing()); });
    });
    undo->endUndoGrouping();
    undo->undo();
    undo->redo();
    // Stops the test before the indexing below if one of the closures did not run.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, false));
    EXPECT_EQ(seen[1], std::make_pair(false, true));
    EXPECT_FALSE(undo->isUndoing());
    EXPECT_FALSE(undo->isRedoing());
}

TEST(TavUndoManager, DisablingIsACounter)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    undo->disableUndoRegistration();
    undo->disableUndoRegistration();
    // The value changes while registration is disabled, but nothing is recorded.
    counter->setValue(*undo, 1);
    // Two disables need two enables: after this first one the count is still 1, so the next
    // setValue goes unrecorded too.
    undo->enableUndoRegistration();
    EXPECT_FALSE(undo->isUndoRegistrationEnabled());
    counter->setValue(*undo, 2);
    undo->enableUndoRegistration();
    EXPECT_TRUE(undo->isUndoRegistrationEnabled());
    EXPECT_FALSE(undo->canUndo());
    // An ignored registration must not open an automatic group either.
    EXPECT_EQ(undo->groupingLevel(), 0);
    // The count is back at 0, and an enable without a matching disable throws.
    EXPECT_THROW(undo->enableUndoRegistration(), TavException);
}

TEST(TavUndoManager, ProgrammingErrorsThrow)
{
    auto undo = TavUndoManager::create();
    EXPECT_THROW(undo->endUndoGrouping(), TavException);
    undo->beginUndoGrouping();
    undo->beginUndoGrouping();
    // Two levels are open. A single open group is closed by undo() itself, but a nested one means
    // a caller is still in the middle of a change, so both undo() and redo() throw.
    EXPECT_THROW(undo->undo(), TavException);
    EXPECT_THROW(undo->redo(), TavException);
}

TEST(TavUndoManager, LevelsOfUndoDropOldStepsAndFreeWhatTheyOwn)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    undo->setLevelsOfUndo(3);
    // Weak pointers observe when a step's closure is freed without keeping its tile alive.
    std::vector<std::weak_ptr<int>> owned;
    for (int i = 0; i < 5; ++i) {
        auto tile = std::make_shared<int>(i);  // stands for a tile copy the step owns
        owned.push_back(tile);
        undo->beginUndoGrouping();
        // The closure's copy is the only owner once this pass of the loop ends, so the tile lives
        // exactly as long as its step.
        undo->registerUndoWithTargetHandler(counter, [tile](const std::shared_ptr<Counter>& c) { c->value = *tile; });
        undo->endUndoGrouping();
    }
    // Five steps with a limit of 3 drop the oldest two, tiles 0 and 1, and keep 2, 3 and 4.
    EXPECT_EQ(undo->undoStepCount(), 3);
    EXPECT_TRUE(owned[0].expired());
    EXPECT_TRUE(owned[1].expired());
    EXPECT_FALSE(owned[2].expired());
    undo->undo();
    EXPECT_EQ(counter->value, 4);
    // Undoing tile 4 left the steps of tiles 2 and 3. A lower limit trims at once, from the oldest
    // end, so tile 2 goes and tile 3 stays.
    undo->setLevelsOfUndo(1);
    EXPECT_EQ(undo->undoStepCount(), 1);
    EXPECT_TRUE(owned[2].expired());
    undo->removeAllActions();
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    for (const auto& w : owned) EXPECT_TRUE(w.expired());
}

TEST(TavUndoManager, LevelsComeFromTheUndoStepsSetting)
{
    TemporarySettings settings;
    // With no setting stored, a new manager takes 100 levels. Each check creates its own manager
    // because the setting is looked up at creation.
    EXPECT_EQ(TavUndoManager::create()->levelsOfUndo(), 100);
    TLSettings::setIntegerForKey(7, TLSettingUndoStepsKey);
    EXPECT_EQ(TavUndoManager::create()->levelsOfUndo(), 7);
    settings.reopen();  // stored as text in the file
    EXPECT_EQ(TavUndoManager::create()->levelsOfUndo(), 7);
    // Text that is not a number counts as no setting and gives 100 again.
    TLSettings::setObjectForKey(QStringLiteral("many"), TLSettingUndoStepsKey);
    EXPECT_EQ(TavUndoManager::create()->levelsOfUndo(), 100);
}

TEST(TavUndoManager, ActionNamesFollowTheStepThroughUndoAndRedo)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    undo->beginUndoGrouping();
    counter->setValue(*undo, 1);
    undo->setActionName("First");
    undo->endUndoGrouping();
    undo->beginUndoGrouping();
    counter->setValue(*undo, 2);
    undo->endUndoGrouping();
    undo->setActionName("Second");  // no open group: names the top step
    EXPECT_EQ(undo->undoActionName(), "Second");

    QString nameWhileUndoing;
    undo->beginUndoGrouping();
    // Reads the name from inside the running undo, where it must still be that of the step being
    // undone, not of the one below it.
    undo->registerUndoWithTargetHandler(counter, [&](const std::shared_ptr<Counter>&) { nameWhileUndoing = undo->undoActionName(); });
    undo->setActionName("Third");
    undo->endUndoGrouping();
    // This closure registers nothing, so "Third" leaves no redo step behind and "Second" is on top
    // again.
    undo->undo();
    EXPECT_EQ(nameWhileUndoing, "Third");
    EXPECT_EQ(undo->undoActionName(), "Second");
    undo->undo();
    EXPECT_EQ(undo->redoActionName(), "Second");
    undo->redo();
    EXPECT_EQ(undo->undoActionName(), "Second");
    // Undoing "Second" and then "First" puts "First" on top of the redo stack, so it is the next
    // one to be redone.
    undo->undo();
    undo->undo();
    EXPECT_EQ(undo->redoActionName(), "First") << "the redo step of an undone step keeps its name";
    undo->redo();
    EXPECT_EQ(undo->undoActionName(), "First");
}

TEST(TavUndoManager, OpenTopLevelGroupWithActionsIsTheTopStep)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    counter->setValue(*undo, 1);  // opens the automatic group
    // The automatic group is still open and takes the name itself; closing it at the end of the
    // turn must keep that name.
    undo->setActionName("Open");
    EXPECT_EQ(undo->undoActionName(), "Open");
    endEventLoopTurn();
    EXPECT_EQ(undo->undoActionName(), "Open");
}

TEST(TavUndoManager, EmptyGroupsAreDiscarded)
{
    auto undo = TavUndoManager::create();
    undo->beginUndoGrouping();
    // A name alone does not make a step: only registered actions do, so closing this group leaves
    // the stack empty.
    undo->setActionName("Nothing");
    undo->endUndoGrouping();
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(undo->undoStepCount(), 0);
}

TEST(TavUndoManager, ClosuresOfADestroyedTargetAreSkipped)
{
    auto undo = TavUndoManager::create();
    auto kept = std::make_shared<Counter>();
    auto gone = std::make_shared<Counter>();
    int goneCalls = 0;
    undo->beginUndoGrouping();
    undo->registerUndoWithTargetHandler(kept, [](const std::shared_ptr<Counter>& c) { c->value = 42; });
    undo->registerUndoWithTargetHandler(gone, [&](const std::shared_ptr<Counter>&) { ++goneCalls; });
    undo->endUndoGrouping();
    // Destroys the counter, since the manager holds its targets weakly. Its closure was registered
    // last and so comes first in the undo; skipping it must not stop the closure of the other
    // target in the same step.
    gone.reset();
    undo->undo();
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(kept->value, 42);
}

TEST(TavUndoManager, RemoveAllActionsWithTarget)
{
    auto undo = TavUndoManager::create();
    auto a = std::make_shared<Counter>();
    auto b = std::make_shared<Counter>();
    for (auto& c : {a, b}) {
        undo->beginUndoGrouping();
        c->setValue(*undo, 1);
        undo->endUndoGrouping();
    }
    // Each counter has its own step. Removing the only action of the second step removes the step
    // too, so the count drops from 2 to 1 and the undo below reaches a, while b keeps its 1.
    undo->removeAllActionsWithTarget(TavObjectRef(b));
    EXPECT_EQ(undo->undoStepCount(), 1);
    undo->undo();
    EXPECT_EQ(a->value, 0);
    EXPECT_EQ(b->value, 1);
}

TEST(TavUndoManager, PostsWillAndDidNotifications)
{
    auto undo = TavUndoManager::create();
    auto counter = std::make_shared<Counter>();
    // Serves only as an identity to register under and to remove the observers by; its number is
    // not used.
    auto listener = std::make_shared<int>(0);
    std::vector<QString> names;
    auto center = TavNotificationCenter::defaultCenter();
    for (const QString& name : {TavUndoManager::WillUndoChangeNotification, TavUndoManager::DidUndoChangeNotification,
                                TavUndoManager::WillRedoChangeNotification, TavUndoManager::DidRedoChangeNotification})
        center->addObserverSelectorNameObject(TavObjectRef(listener), [&](const TavNotification& n) {
            EXPECT_EQ(n.object<TavUndoManager>(), undo);
            // The did notifications come while the step is still being undone (redone), under its name.
            if (n.name() == TavUndoManager::DidUndoChangeNotification) {
                EXPECT_TRUE(undo->isUndoing() && undo->undoActionName() == "Step");
            }
            if (n.name() == TavUndoManager::DidRedoChangeNotification) {
                EXPECT_TRUE(undo->isRedoing() && undo->redoActionName() == "Step");
            }
            // Collects the names in order of arrival; the last check compares the whole sequence,
            // so a missing, repeated or swapped notification fails it.
            names.push_back(n.name());
        }, name, TavObjectRef(undo));
    undo->beginUndoGrouping();
    counter->setValue(*undo, 1);
    undo->setActionName("Step");
    undo->endUndoGrouping();
    undo->undo();
    undo->redo();
    // The center is shared beyond this test and the closures refer to local variables here, so
    // they must be unregistered before the test returns.
    center->removeObserver(TavObjectRef(listener));
    EXPECT_EQ(names, (std::vector<QString>{TavUndoManager::WillUndoChangeNotification, TavUndoManager::DidUndoChangeNotification,
                                           TavUndoManager::WillRedoChangeNotification, TavUndoManager::DidRedoChangeNotification}));
}

TEST(TavUndoManager, DestroyedManagerCancelsItsEndOfTurnCall)
{
    auto counter = std::make_shared<Counter>();
    {
        auto undo = TavUndoManager::create();
        // Opens an automatic group and schedules its closing, then the manager is destroyed with
        // that call still pending.
        counter->setValue(*undo, 1);
    }
    endEventLoopTurn();  // must not touch the destroyed manager (ASan would report it)
    SUCCEED();
}
