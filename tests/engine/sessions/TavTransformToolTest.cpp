// The transform tool base through the free transform tool: the refusals with their alerts, the
// keys, and the life cycle of the transform it opens, applies and drops.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/image/TavImageSelect.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavPerspectiveTransform.h"
#include "util/TavRequests.h"

namespace {

// A free transform tool that notes its nudges.
class NudgeRecordingTool : public TavFreeTransformTool {
public:
    // Key names in the order keyDown called the move methods, so a test can compare the whole
    // sequence at once.
    QStringList nudges;

protected:
    // The four overrides replace the real moves, so a key press leaves only a note here. That lets
    // keyDown be tested on a tool that was never activated and has no transform open.
    void moveUp() override { nudges.append("up"); }
    void moveUpMore() override { nudges.append("up more"); }
    void moveLeft() override { nudges.append("left"); }
    void moveLeftMore() override { nudges.append("left more"); }
};

// Collects alert titles and layer-modifying notifications in one list, in the order they were
// posted. A test that expects a single alert in it therefore also proves that no layer started
// being modified.
class TransformToolTest : public SessionTest {
protected:
    TransformToolTest()
    {
        // Both names are registered under one token, so a single removeObserver call in the
        // destructor ends both.
        for (const QString& name : {TavShowAlertRequest, TavCanvasRequests::TavLayerDidStartModifying}) {
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(m_observer),
                [this](const TavNotification& n) {
                    // An alert is noted by its title, since its name would not tell one refusal
                    // from another. The other notification is noted by its name.
                    notes.append(n.name() == TavShowAlertRequest ? n.objectDictionary().value(QStringLiteral("title")).toString() : n.name());
                },
                name);
        }
    }
    // The closures capture this, so they must be unregistered before notes is destroyed. The
    // destructor body runs before the members go.
    ~TransformToolTest() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observer)); }
    // Chooses the free transform tool as the transform commands do; answers whether it became active.
    bool choose()
    {
        // The tool is asked for by class name, so a refusal shows only in which tool is active
        // once the turn has ended.
        container()->setActiveToolWithClass(QStringLiteral("TavFreeTransformTool"));
        endTurn();
        return activeTool() == transformTool;
    }

    QStringList notes;

private:
    // Serves only as the observer's identity; its value is not read.
    std::shared_ptr<int> m_observer = std::make_shared<int>(0);
};

TEST_F(TransformToolTest, NothingToTransformIsRefusedWithAnAlertThatSaysWhy)
{
    // The cases run in order on one fixture, so what one arranges is still there for the next. The
    // third selects raster again because the second deselected the layers.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString alert;
    };
    const Case cases[] = {
        {"only empty layers", [] {}, "Select not empty content"},
        {"a selection but no transformable layer",
         [this] {
             selectRect(TavRect(4, 4, 8, 8));
             image->layers().deselectLayers();
         },
         "Select raster/text layers, or group containing them"},
        {"one locked layer among several",
         [this] {
             paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
             const auto locked = layer(QStringLiteral("Locked"), nullptr, TavColor(0, 1, 0, 1));
             locked->lockPosition();
             raster->select();
             locked->select();
         },
         "Unlock selected layers"},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Cleared after arranging, so that only what choose() posts is compared.
        notes.clear();
        EXPECT_FALSE(choose()) << c.what;
        EXPECT_EQ(notes, QStringList{c.alert}) << c.what;
        EXPECT_FALSE(image->isTransforming()) << c.what;
    }
    // A transform of the selection alone is always allowed.
    transformTool->setTransformSelectionOnly(true);
    // The locked layer of the last case is still selected, yet it does not block a transform of
    // the selection alone.
    EXPECT_TRUE(choose());
    EXPECT_TRUE(image->select()->isTransforming());
    container()->setActiveTool(paintTool);
    EXPECT_FALSE(image->select()->isTransforming());
    transformTool->setTransformSelectionOnly(false);
}

TEST_F(TransformToolTest, ReturnAppliesAsOneStepAndEscapeOrAnotherToolDropsTheTransform)
{
    paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
    ASSERT_TRUE(choose());
    EXPECT_TRUE(image->isTransforming());
    // Saving is barred while the transform is open and allowed again after it has been applied, as
    // checked below.
    EXPECT_FALSE(transformTool->saveAllowed());
    // Moves the content 20 to the right: the pixel at (4, 4) lands on (24, 4), and (4, 4) becomes
    // empty.
    image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(20, 0));
    EXPECT_TRUE(transformTool->keyDown(36));
    endTurn();
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_EQ(alphaAt(raster, {24, 4}), 1);
    EXPECT_EQ(alphaAt(raster, {4, 4}), 0);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Transform");
    EXPECT_TRUE(transformTool->saveAllowed());
    // Brings the pixels back to (4, 4), which the runs below start from and check.
    undo().undo();
    endTurn();

    // Key 53 is the Escape run. The 0 is no key press here but marks the run that activates
    // another tool instead.
    for (const int key : {53, 0}) {
        ASSERT_TRUE(choose());
        image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(20, 0));
        if (key) EXPECT_TRUE(transformTool->keyDown(key));
        else container()->setActiveTool(paintTool);
        endTurn();
        EXPECT_EQ(activeTool(), paintTool);
        EXPECT_FALSE(image->isTransforming());
        // The pending transform moved the content by 20, so an opaque pixel at (4, 4) shows that
        // it was dropped and not applied.
        EXPECT_EQ(alphaAt(raster, {4, 4}), 1) << "the old pixels show again";
    }
}

TEST_F(TransformToolTest, ALayerTransformKeepsItsTargetWhenTheSelectionIsAskedForMeanwhile)
{
    paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
    ASSERT_TRUE(choose());
    ASSERT_TRUE(image->isTransforming());
    // A selection transform asked for while the layer transform is open finds the tool active.
    transformTool->setTransformSelectionOnly(true);
    // True only because the tool is already active: no second transform is opened, as the next
    // check on the selection shows.
    EXPECT_TRUE(choose());
    EXPECT_FALSE(image->select()->isTransforming());
    // The selection-only flag is set now, but Escape must act on what was opened. Going by the
    // flag would leave the layer transform open.
    EXPECT_TRUE(transformTool->keyDown(53));
    endTurn();
    EXPECT_FALSE(image->isTransforming()) << "Escape closes the layer transform it opened";
    transformTool->setTransformSelectionOnly(false);

    ASSERT_TRUE(choose());
    image->sessions().setTransformablePerspectiveTransform(TavPerspectiveTransformMakeTranslation(20, 0));
    // The flag changes between opening and Return, so applying must also follow the open
    // transform: the pixels move to (24, 4) under one "Transform" step.
    transformTool->setTransformSelectionOnly(true);
    EXPECT_TRUE(transformTool->keyDown(36));
    endTurn();
    EXPECT_FALSE(image->isTransforming());
    EXPECT_EQ(undoTitle(), "Transform");
    EXPECT_EQ(alphaAt(raster, {24, 4}), 1);
    transformTool->setTransformSelectionOnly(false);
}

TEST_F(TransformToolTest, ArrowsNudgeMoreWithShiftAndOtherKeysAreNotHandled)
{
    const auto tool = TavPresetItem::create<NudgeRecordingTool>();
    EXPECT_TRUE(tool->keyDown(126));
    EXPECT_TRUE(tool->keyDown(123));
    // False tells the caller that the key was not used. Such keys must also leave no nudge, which
    // the comparison of the full list below confirms.
    EXPECT_FALSE(tool->keyDown(49));
    EXPECT_FALSE(tool->keyDown(0));
    EXPECT_EQ(tool->nudges, (QStringList{"up", "left"}));
}

TEST_F(TransformToolTest, TheInterpolationIsSavedWithTheToolAsTheSettingSaysAtEachActivation)
{
    paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
    const TemporarySettings settings;
    // Both values run on the same tool, true first, so the second pass fails if the save flag is
    // set just once and then kept.
    for (const bool remember : {true, false}) {
        TLSettings::setBoolForKey(remember, TLSettingRememberTransformInterpolation);
        ASSERT_TRUE(choose());
        EXPECT_EQ(transformTool->properties()->propertyForKey(TavTransformTool::kInterpolationKey)->save(), remember);
        // Leaving the tool makes the next choose() a real activation, which is when the setting is
        // read.
        container()->setActiveTool(paintTool);
    }
}

TEST_F(TransformToolTest, TheHintBoldsTheGesturesAndKeys)
{
    const QString hint = transformTool->descriptionAttributedString();
    for (const char* bold : {"Drag", "Esc", "↵"}) EXPECT_TRUE(hint.contains(QString::fromUtf8(bold))) << bold;
    // The hint must be more than this bare sentence, which has no markup and names no keys.
    EXPECT_NE(hint, QStringLiteral("Drag handles to set transformation."));
    // Either form of bold passes, a b tag or a font-weight style, so the test does not depend on
    // how the rich text is written out.
    EXPECT_TRUE(hint.contains(QStringLiteral("<b")) || hint.contains(QStringLiteral("font-weight"))) << hint.toStdString();
}

}  // namespace
