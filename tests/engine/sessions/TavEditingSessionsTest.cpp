/*
 * Checks the editing sessions of an image: when they make the document busy, which tool is active
 * during and after them, and what a running feature is told. A counting feature is registered
 * under its class name, so sessions create it as they would any other, and its static counters
 * record the calls made on it. The fixture clears those counters before each test. Tests open and
 * close sessions through the tool container, the image's sessions or the app controller, then
 * compare the active tool and the counters.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/canvas/TavImageHelper.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocumentWidgetsHost.h"
#include "engine/features/TavFeaturable.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavTransformable2.h"

namespace {

// A feature that counts what the session calls, with a handle it hears dragged; keepTool as asked.
class CountingFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("CountingFeature");
    // The counters are static because the session creates the instance and may be done with it
    // before a test can look, as in the run without a window.
    static inline int made = 0, cancels = 0, cleanups = 0, helpers = 0, drags = 0;
    static inline bool keepsTool = false;
    QString featureClassName() const override { return kClassName; }
    // The empty name gives the controller no window to open for this feature.
    QString controllerName() const override { return {}; }
    bool keepTool() const override { return keepsTool; }
    void addHelpers() override
    {
        // Called when the session sets up its tool. The handle exists only from here on, so a test
        // checks that helpers were added before it uses the handle.
        ++helpers;
        handle = addMovableDotHelper();
    }
    // Begin, move and end add 1, 10 and 1000, and a call with a foreign helper adds 100. One
    // complete drag gives 1011; a skipped, repeated or misdirected step changes a digit of its
    // own.
    void beginHelper(const std::shared_ptr<TavImageHelper>& helper) override { drags += helper == handle ? 1 : 100; }
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override { drags += helper == handle ? 10 : 100; }
    void endHelper(const std::shared_ptr<TavImageHelper>& helper) override { drags += helper == handle ? 1000 : 100; }
    void cancel() override { ++cancels; }
    void cleanup() override { ++cleanups; }
    static void resetCounts()
    {
        made = cancels = cleanups = helpers = drags = 0;
        keepsTool = false;
    }

    std::shared_ptr<TavImageHelper> handle;
};

// The variable exists so that registration runs during static initialisation, before any test
// starts. The factory ignores the image and counts each instance it makes.
[[maybe_unused]] const bool countingFeatureRegistered = TavImageFeature::registerFeatureClass(CountingFeature::kClassName, [](const std::shared_ptr<TavImage3>&) {
    ++CountingFeature::made;
    return std::make_shared<CountingFeature>();
});

}  // namespace

class EditingSessionTest : public SessionTest {
protected:
    // A new fixture object is built for every test, but the static counters and the tool setting
    // outlive it, so they are cleared here.
    EditingSessionTest() { CountingFeature::resetCounts(); }
};

TEST_F(EditingSessionTest, EachCountedSessionMakesTheDocumentBusyAndBlocksToolShortcuts)
{
    // Pairs the way into a session with the way out. Transform and elastify open and close by a
    // change of tool, the others by calls on the image's sessions.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"transform", [&] { container()->setActiveToolWithClass("TavFreeTransformTool"); }, [&] { container()->setActiveTool(paintTool); }},
        {"elastify", [&] { container()->setActiveToolWithClass("TavElastifyTool"); }, [&] { container()->setActiveTool(paintTool); }},
        {"feature", [&] { image->sessions().startFeatureWithClass(TavFeaturable::kClassName); }, [&] { image->sessions().endFeature(); }},
        {"nil feature", [&] { image->sessions().startNilFeature(); }, [&] { image->sessions().endFeature(); }},
        {"filter", [&] { image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true); }, [&] { image->sessions().endFilter(); }},
        {"typing", [&] { image->sessions().startTyping(); }, [&] { image->sessions().endTyping(); }},
    };
    auto& manager = TavProcessingManager::sharedInstance();
    // The transform refuses a layer without content.
    paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
    // The document asks its host whether its picture is busy (autosave, menus).
    const TLDocumentWidgetsHost host;
    ASSERT_FALSE(image->sessions().isEditingInProgress());
    // Each case must end with nothing in progress and the paint tool active, which is also the
    // state the next case starts from. The image, the shortcut check and the document host have to
    // agree at both moments.
    for (const Case& c : cases) {
        c.open();
        EXPECT_TRUE(image->sessions().isEditingInProgress()) << c.name;
        EXPECT_FALSE(manager.canChangeToolUsingKeyShortcut()) << c.name;
        EXPECT_TRUE(host.isEditingInProgress()) << c.name;
        c.close();
        EXPECT_FALSE(image->sessions().isEditingInProgress()) << c.name;
        EXPECT_TRUE(manager.canChangeToolUsingKeyShortcut()) << c.name;
        EXPECT_FALSE(host.isEditingInProgress()) << c.name;
        EXPECT_EQ(activeTool(), paintTool) << c.name;
    }
    // An image-wide operation is not an interactive edit.
    image->startOperation();
    // The operation has its own flag, which is set here while the editing flag stays off.
    EXPECT_TRUE(image->isOperating());
    EXPECT_FALSE(image->sessions().isEditingInProgress());
    image->endOperation();
    EXPECT_FALSE(image->isOperating());
}

TEST_F(EditingSessionTest, TransformAndElastifyPreviewLockedLayersAndAToolSwitchEndsThemUnapplied)
{
    paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
    // The layer reports transforming under both tools, whereas the image tells the two apart,
    // which is why the check after the switch asks for both states.
    for (const char* tool : {"TavFreeTransformTool", "TavElastifyTool"}) {
        container()->setActiveToolWithClass(tool);
        EXPECT_TRUE(raster->isTransforming()) << tool;
        EXPECT_TRUE(raster->transformable()) << tool;
        EXPECT_TRUE(raster->sizeLocked()) << tool;
        EXPECT_TRUE(image->selectable()->sizeLocked()) << tool;
        container()->setActiveTool(paintTool);
        EXPECT_FALSE(image->isTransforming() || image->isElastifying()) << tool;
        EXPECT_FALSE(raster->transformable()) << tool;
        EXPECT_FALSE(raster->sizeLocked()) << tool;
        EXPECT_FALSE(image->selectable()->sizeLocked()) << tool;
        EXPECT_EQ(activeTool(), paintTool) << tool;
    }
    // Leaving by a tool switch drops the preview, so neither session may add an undo step.
    EXPECT_EQ(undoSteps(), stepsBefore);
}

TEST_F(EditingSessionTest, FeatureSessionStartsOnTheFeatureToolAndEndsWithoutCancel)
{
    image->sessions().startFeatureWithClass(CountingFeature::kClassName);
    ASSERT_TRUE(image->isFeaturing());
    ASSERT_TRUE(image->sessions().featurable());
    EXPECT_EQ(image->sessions().featurable()->name(), "Featurable");
    EXPECT_EQ(activeTool(), featureTool);
    EXPECT_EQ(CountingFeature::helpers, 1);
    // The feature tool hosts the feature's handle and passes its drag on to the feature.
    const auto handle = std::static_pointer_cast<CountingFeature>(image->sessions().featurable())->handle;
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->movable());
    // The drag is given to the tool, not to the feature, so the count shows that the tool passes
    // on all three steps with the same handle: 1 + 10 + 1000 = 1011.
    featureTool->beginHelper(handle);
    featureTool->moveHelper(handle);
    featureTool->endHelper(handle);
    EXPECT_EQ(CountingFeature::drags, 1011);

    image->sessions().endFeature();
    EXPECT_FALSE(image->isFeaturing());
    EXPECT_FALSE(image->sessions().featurable());
    // An ordinary end cleans the feature up once and does not count as a cancel; cancelling
    // belongs to the switch to another tool.
    EXPECT_EQ(CountingFeature::cancels, 0);
    EXPECT_EQ(CountingFeature::cleanups, 1);
    EXPECT_EQ(activeTool(), paintTool);
}

TEST_F(EditingSessionTest, AnotherToolCancelsTheRunningFeatureAndStaysActive)
{
    image->sessions().startFeatureWithClass(CountingFeature::kClassName);
    // The cancel happens during the tool change itself, before the session is ended. The count
    // stays at 1 afterwards, so ending does not cancel a second time.
    container()->setActiveToolWithClass("TavTextTool");
    EXPECT_EQ(CountingFeature::cancels, 1);
    EXPECT_EQ(activeTool(), textTool);
    // The feature's window ends the session; the chosen tool stays.
    image->sessions().endFeature();
    EXPECT_EQ(CountingFeature::cancels, 1);
}

TEST_F(EditingSessionTest, AFeatureThatKeepsTheToolLeavesToolsAlone)
{
    // Has to be set before the start, because the session chooses its tool while opening.
    CountingFeature::keepsTool = true;
    image->sessions().startFeatureWithClass(CountingFeature::kClassName);
    EXPECT_TRUE(image->isFeaturing());
    EXPECT_EQ(activeTool(), paintTool);
    image->sessions().endFeature();
    EXPECT_EQ(activeTool(), paintTool);
    // Switching away and back would still leave the paint tool active; the deactivation count
    // rules that out.
    EXPECT_EQ(paintTool->deactivations, 0);
}

TEST_F(EditingSessionTest, NilFeatureInsideARunningFeatureLeavesThatSessionAlone)
{
    image->sessions().startFeatureWithClass(CountingFeature::kClassName);
    // The pointer is kept to show that the same feature object is still running, not a new one of
    // the same class. One call to end the feature is then enough to close the session.
    const auto running = image->sessions().featurable();
    image->sessions().startNilFeature();
    EXPECT_TRUE(image->isFeaturing());
    EXPECT_EQ(image->sessions().featurable(), running);
    EXPECT_EQ(activeTool(), featureTool);
    EXPECT_EQ(CountingFeature::cancels, 0);
    image->sessions().endFeature();
}

TEST_F(EditingSessionTest, UnknownFeatureClassOpensNothing)
{
    image->sessions().startFeatureWithClass(QStringLiteral("NoSuchFeature"));
    EXPECT_FALSE(image->isFeaturing());
    // A class name nobody registered is refused before the tool changes, so the paint tool stays.
    EXPECT_EQ(activeTool(), paintTool);
}

TEST_F(EditingSessionTest, ControllerEndsARunWithoutAWindowAtOnce)
{
    const auto& controller = TLAppController::sharedInstance();
    // Both kinds of presentation are tried, and the trace tells which one failed. The feature must
    // already have ended when the start call returns, with no window name left behind.
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        controller->startFeatureAsSheetModal(CountingFeature::kClassName, true, modal);
        EXPECT_FALSE(image->isFeaturing());
        EXPECT_TRUE(controller->openWindowName().isEmpty());
    }
    // Two passes make two features and clean up two, so neither run leaves one behind.
    EXPECT_EQ(CountingFeature::made, 2);
    EXPECT_EQ(CountingFeature::cleanups, 2);
    EXPECT_EQ(activeTool(), paintTool);
}
