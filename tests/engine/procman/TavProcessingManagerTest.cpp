// The processing manager: gesture, display and tool-change questions, input bookkeeping, the
// tool-gesture-ended hook, and the synchronous and asynchronous refreshes of a small graph.

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavModifierFlags.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A leaf operation that records the level of every tile it is run for.
class RecordingOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    void process() override
    {
        // The level is stored before the hook runs, so during the first tile a hook already sees
        // one entry in levels. The guards that compare levels.size() with 1 depend on this order.
        levels.push_back(outputStorage()->level());
        if (onProcess) onProcess();
    }

    std::vector<int> levels;
    std::function<void()> onProcess;

protected:
    // The constructor is protected, so the operation has to be made through
    // TavOperation2::createOperation; the friend declaration lets that factory reach it.
    friend class TavOperation2;
    RecordingOperation() = default;
};

// Stands in for the active image. It hands out one display node, reports mipmap level 1 to match
// the tiles the fixture makes visible, and counts graph updates, which shows how many passes
// really began.
class FakeImage : public TavImage3 {
public:
    void updateGraphIfNecessary() override { ++graphUpdates; }
    void prepareToProcess() override
    {
        if (onPrepare) onPrepare();
    }
    std::shared_ptr<TavNode3> displayNode() const override { return node; }
    int mipmapLevel() const override { return 1; }
    bool isLayerAdjusting() const override { return edit == 0; }
    bool isQuickAdjusting() const override { return edit == 1; }
    bool isTransforming() const override { return edit == 2; }
    bool isFiltering() const override { return edit == 3; }
    bool isElastifying() const override { return edit == 4; }
    bool isFeaturing() const override { return edit == 5; }
    bool isTyping() const override { return edit == 6; }

    std::shared_ptr<TavNode3> node;
    int graphUpdates = 0;
    // Selects at most one interactive edit: 0 to 6 each make exactly one of the seven queries
    // above answer true, and -1 makes them all false.
    int edit = -1;
    std::function<void()> onPrepare;
};

// Gives the manager its image. The manager is created without arguments, so the shared document
// controller is the way it gets to the image. There is no notification centre behind this one.
class FakeController : public TavDocumentControllerInterface {
public:
    explicit FakeController(std::shared_ptr<TavImage3> image) : m_image(std::move(image)) {}
    std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }

private:
    std::shared_ptr<TavImage3> m_image;
};

// A manager whose clock the test sets.
class ClockedManager : public TavProcessingManager {
public:
    // Seconds returned by systemUptime(). The value moves only when a test assigns it, so elapsed
    // times are exact and no test has to sleep.
    double now = 0;

protected:
    double systemUptime() const override { return now; }
};

// Polls the Qt event loop until the condition holds or about ten seconds have gone by.
// Asynchronous passes need a running loop to finish, and a test body has none of its own. The
// condition is evaluated once more at the end, so a timeout returns false and a success on the
// last round still counts.
bool spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

}  // namespace

TEST(TavProcessingManager, AnswersGestureDisplayAndToolQuestionsFromItsFlags)
{
    // One state of the manager: set brings a fresh manager into it, and the three flags are the
    // expected answers for starting a gesture, displaying and changing the tool.
    struct Case {
        const char* name;
        std::function<void(TavProcessingManager&)> set;
        bool gesture, display, tool;
    };
    // The three answers are independent of each other. Displaying, canvas moving and being
    // disabled block a new gesture but still allow a tool change, while stopped refreshing blocks
    // only display. A running animation blocks nothing.
    const Case cases[] = {
        {"idle", [](TavProcessingManager&) {}, true, true, true},
        {"tool gesture", [](TavProcessingManager& m) { m.toolGestureStarted(); }, false, true, false},
        {"control gesture", [](TavProcessingManager& m) { m.controlGestureStartedOrContinued(); }, false, true, false},
        {"displaying", [](TavProcessingManager& m) { m.displayingStarted(); }, false, false, true},
        {"canvas moving", [](TavProcessingManager& m) { m.canvasMovingStarted(); }, false, true, true},
        {"disabled", [](TavProcessingManager& m) { m.disable(); }, false, true, true},
        {"refreshing stopped", [](TavProcessingManager& m) { m.stopRefreshing(); }, true, false, true},
        {"refreshing restarted",
         [](TavProcessingManager& m) {
             m.stopRefreshing();
             m.startRefreshing();
         },
         true, true, true},
        {"animation", [](TavProcessingManager& m) { m.animationStarted(); }, true, true, true},
    };
    for (const Case& c : cases) {
        // A new manager for each case keeps the flags set by one row from changing the answers of
        // the next.
        const auto manager = TavProcessingManager::create();
        c.set(*manager);
        EXPECT_EQ(manager->canStartNewGesture(), c.gesture) << c.name;
        EXPECT_EQ(manager->canDisplay(), c.display) << c.name;
        EXPECT_EQ(manager->canChangeTool(), c.tool) << c.name;
        EXPECT_TRUE(manager->canProcessOpenGL());
    }
}

TEST(TavProcessingManager, ToolGestureEndedHookRunsOnEveryEndAndResetEndsOnlyRunningGestures)
{
    const auto manager = TavProcessingManager::create();
    manager->toolGestureEnded();  // no hook installed: nothing happens
    int ended = 0;
    manager->setToolGestureEndedHook([&ended] { ++ended; });
    manager->toolGestureStarted();
    manager->toolGestureEnded();
    manager->toolGestureEnded();  // a gesture that did nothing still records the recents
    EXPECT_EQ(ended, 2);

    // No gesture is running here, so the reset must not call the hook and the count stays at 2.
    manager->resetAllGestures();
    EXPECT_EQ(ended, 2);
    manager->toolGestureStarted();
    manager->controlGestureStartedOrContinued();
    manager->canvasMovingStarted();
    manager->animationStarted();
    // Four activities are running, but only the tool gesture has this hook, so the count rises by
    // one, from 2 to 3, while all four flags are cleared.
    manager->resetAllGestures();
    EXPECT_EQ(ended, 3);
    EXPECT_FALSE(manager->hasToolGestureStarted() || manager->hasControlGestureStarted() ||
                 manager->isCanvasMoving() || manager->isAnimation());
}

TEST(TavProcessingManager, KeysDownKeepEachKeyOnceWithTheLatestLast)
{
    const auto manager = TavProcessingManager::create();
    manager->keyDown(Qt::Key_A);
    manager->keyDown(Qt::Key_Escape);  // a Qt key value beyond 16 bits
    // Pressing A again moves it behind Escape instead of adding a second entry: A, then A and
    // Escape, then Escape and A.
    manager->keyDown(Qt::Key_A);
    EXPECT_EQ(manager->keysDown(), (std::vector<int>{Qt::Key_Escape, Qt::Key_A}));
    // Releasing a key that is not down leaves the list untouched.
    manager->keyUp(Qt::Key_B);
    EXPECT_EQ(manager->keysDown().size(), 2u);
    manager->keyUp(Qt::Key_Escape);
    EXPECT_FALSE(manager->isKeyDown(Qt::Key_Escape));
    EXPECT_TRUE(manager->isKeyDown(Qt::Key_A));
}

TEST(TavProcessingManager, TimeIntervalMustBeStrictlyExceeded)
{
    const auto manager = std::make_shared<ClockedManager>();
    manager->now = 100;
    manager->updateLastInputEvent();
    // Exactly 2.5 seconds after the input at 100. All these values are exact in binary, so the
    // comparison with 2.5 meets true equality, which must answer false; 2.4 is exceeded and
    // answers true.
    manager->now = 102.5;
    EXPECT_FALSE(manager->hasTimeIntervalPassedSinceLastInputEvent(2.5));
    EXPECT_TRUE(manager->hasTimeIntervalPassedSinceLastInputEvent(2.4));
}

// The target bits are not in Qt's own order. Qt numbers its modifiers Shift, Control, Alt, Meta,
// while here Meta takes bit 18 and Control bit 20, so shifting the Qt value would swap those two.
// Combined modifiers give the OR of their single flags.
TEST(TavModifierFlags, MapsQtModifiersToBits17To20)
{
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::NoModifier), 0u);
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::ShiftModifier), uint64_t(1) << 17);
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::MetaModifier), uint64_t(1) << 18);
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::AltModifier), uint64_t(1) << 19);
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::ControlModifier), uint64_t(1) << 20);
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::ShiftModifier | Qt::ControlModifier),
              (uint64_t(1) << 17) | (uint64_t(1) << 20));
}

// A display node with three level-1 tiles, all dirty and visible, installed as the active image.
class TavProcessingManagerRefreshTest : public ::testing::Test {
protected:
    // Builds the smallest graph a pass can work on: buffer, operation and node first, then the
    // controller that publishes the image, then the manager.
    void SetUp() override
    {
        buffer = TavMipmapBuffer::createMipmapBuffer();
        buffer->setRectInDocumentSpace(TavRect(0, 0, 1536, 512));
        buffer->prepareMipmapsFromLevelToLevel(1, 4);
        for (int x = 0; x < 3; ++x)
            buffer->bufferInLevel(1)->storageAtLocationCreate(TavPoint(x, 0), true)->setVisible(true);
        // The level-4 tile is dirty but never made visible, and dirtyVisibleTiles() looks at level
        // 1 only. It is therefore refreshed by processHighestMipmap() and not by the ordinary
        // passes.
        buffer->bufferInLevel(4)->storageAtLocationCreate(TavPoint(0, 0), true);
        operation = TavOperation2::createOperation<RecordingOperation>();
        image = std::make_shared<FakeImage>();
        image->node = TavNode3::createNode();
        image->node->setMipmapBuffer(buffer);
        image->node->setOperation(operation);
        // The shared controller is global state that outlives the test, so TearDown has to take it
        // out again before the node and buffer are cleaned up.
        TavDocumentControllerInterface::setSharedDocumentController(std::make_shared<FakeController>(image));
        manager = TavProcessingManager::create();
    }

    void TearDown() override
    {
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        image->node->cleanup();
        buffer->cleanup();
    }

    size_t dirtyVisibleTiles() const { return buffer->bufferInLevel(1)->dirtyVisibleStorages().size(); }
    // Counts how often the operation ran for tiles of one level. A tile processed twice counts
    // twice, which is how repeated work shows up.
    size_t levelCount(int level) const
    {
        return size_t(std::count(operation->levels.begin(), operation->levels.end(), level));
    }

    std::shared_ptr<TavMipmapBuffer> buffer;
    std::shared_ptr<RecordingOperation> operation;
    std::shared_ptr<FakeImage> image;
    std::shared_ptr<TavProcessingManager> manager;
};

TEST_F(TavProcessingManagerRefreshTest, SynchronousRefreshBlocksQuestionsAndNestedRefreshes)
{
    int checked = 0;
    // Runs inside the refresh, once for each of the three dirty tiles. Each time the manager must
    // refuse display, gestures and tool changes, and the nested refresh must return without
    // starting a pass.
    operation->onProcess = [&] {
        ++checked;
        EXPECT_FALSE(manager->canDisplay());
        EXPECT_FALSE(manager->canStartNewGesture());
        EXPECT_FALSE(manager->canChangeTool());
        manager->syncProcessDirtyVisible();
    };
    manager->syncProcessDirtyVisible();
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(image->graphUpdates, 1);  // the nested refreshes did nothing
    EXPECT_EQ(dirtyVisibleTiles(), 0u);
    EXPECT_FALSE(manager->isProcessing());
    EXPECT_TRUE(manager->canDisplay());
}

TEST_F(TavProcessingManagerRefreshTest, AsynchronousRefreshOfNothingEndsAtOnce)
{
    // Cleans all visible tiles first, so the asynchronous call below finds no work. It must then
    // be finished when it returns, without any turn of the event loop.
    manager->syncProcessDirtyVisible();
    operation->levels.clear();
    manager->asyncProcessDirtyVisible();
    EXPECT_FALSE(manager->isProcessing());
    EXPECT_FALSE(manager->graphProcessor()->isProcessing());
    EXPECT_TRUE(operation->levels.empty());
}

TEST_F(TavProcessingManagerRefreshTest, RequestsDuringAPassAreServedByExactlyOneNewPass)
{
    // Three requests while the first tile is processed: the pass stops, that tile stays dirty,
    // and one new pass refreshes all three tiles after the stopped one reported back. Only the
    // newest request's handler runs, once, when every tile is done.
    std::vector<int> finished;
    std::vector<size_t> dirtyWhenFinished;
    const auto handler = [&](int request) {
        return [&, request] {
            finished.push_back(request);
            dirtyWhenFinished.push_back(dirtyVisibleTiles());
        };
    };
    operation->onProcess = [&] {
        // Limits the requests to the first tile. Without this guard every later tile would cancel
        // its own pass and ask for another.
        if (operation->levels.size() != 1) return;
        for (int i = 1; i <= 3; ++i) manager->asyncProcessDirtyVisible(handler(i));
        EXPECT_TRUE(manager->isProcessing());
    };
    manager->asyncProcessDirtyVisible(handler(0));
    EXPECT_TRUE(manager->isProcessing());
    ASSERT_TRUE(spinUntil([&] { return !manager->isProcessing(); }));
    // One run for the tile of the stopped pass plus three in the new pass. Two graph updates
    // confirm that the three requests were merged into a single restart.
    EXPECT_EQ(levelCount(1), 4u);
    EXPECT_EQ(image->graphUpdates, 2);
    EXPECT_EQ(dirtyVisibleTiles(), 0u);
    // The handlers of requests 0, 1 and 2 are dropped, because each newer request replaces the one
    // before it.
    EXPECT_EQ(finished, std::vector<int>{3});
    EXPECT_EQ(dirtyWhenFinished, std::vector<size_t>{0});

    // A pass stopped with tiles left and no request after it leaves its handler unrun.
    finished.clear();
    buffer->bufferInLevel(1)->storageAtLocationCreate(TavPoint(0, 0), true)->setDirty(true);
    // With two dirty tiles, cancelling while the first is processed is sure to leave the second
    // one undone.
    buffer->bufferInLevel(1)->storageAtLocationCreate(TavPoint(1, 0), true)->setDirty(true);
    operation->onProcess = [&] { manager->cancelProcessing(); };
    manager->asyncProcessDirtyVisible(handler(4));
    ASSERT_TRUE(spinUntil([&] { return !manager->isProcessing(); }));
    EXPECT_TRUE(finished.empty());
}

TEST_F(TavProcessingManagerRefreshTest, HighestMipmapWaitsForAnUncancelledFinish)
{
    operation->onProcess = [&] {
        if (operation->levels.size() != 1) return;
        manager->processHighestMipmap();
        manager->asyncProcessDirtyVisible();  // cancels and restarts: the request must keep waiting
    };
    manager->asyncProcessDirtyVisible();
    ASSERT_TRUE(spinUntil([&] { return !manager->isProcessing(); }));
    // The first 1 is the stopped pass, the next three are the restarted one, and 4 comes last. A
    // request lost on cancelling would leave out the 4, and one served on cancelling would put it
    // second.
    EXPECT_EQ(operation->levels, (std::vector<int>{1, 1, 1, 1, 4}));

    // With nothing running, the level-4 refresh happens at once.
    buffer->bufferInLevel(4)->storageAtLocationCreate(TavPoint(0, 0), true)->setDirty(true);
    // Clearing also rearms the hook, since the level-4 run is again the first entry. Both nested
    // calls are therefore made from inside that run, and the single 4 expected below shows that
    // neither adds another one.
    operation->levels.clear();
    manager->processHighestMipmap();
    EXPECT_EQ(operation->levels, (std::vector<int>{4}));
}

TEST_F(TavProcessingManagerRefreshTest, KeyShortcutToolChangesWaitForInteractiveEdits)
{
    EXPECT_TRUE(manager->canChangeToolUsingKeyShortcut());
    // Steps through every interactive edit the fake image can report; each one alone is enough to
    // refuse the shortcut.
    for (int edit = 0; edit < 7; ++edit) {
        image->edit = edit;
        EXPECT_FALSE(manager->canChangeToolUsingKeyShortcut()) << "edit " << edit;
    }
    image->edit = -1;
    // With no edit active, a running tool gesture must still refuse the shortcut.
    manager->toolGestureStarted();
    EXPECT_FALSE(manager->canChangeToolUsingKeyShortcut());
}
