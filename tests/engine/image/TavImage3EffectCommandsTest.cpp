// The effect editor's session on the active layer and the effect commands on the selected
// layers, with the layer-effects library's clipboard and default item.

#include "tests/engine/image/RenderFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavPresetManager.h"

namespace {

// Has the nested shape that dictionaryValue() returns for one effect. Distance 12 is the starting
// value throughout; 30, 40 and 50 in the tests mark an edit.
const QVariantMap kEffectShadowOn{{"used", true}, {"properties", QVariantMap{{"enabled", 1}, {"distance", 12}}}};

// The preset manager is shared by the whole process, so it is emptied both before and after each
// test. Otherwise a copied stack or a default item left by one test could change what the next one
// may paste or finds as its default.
class EffectCommandsTest : public RenderTest {
protected:
    EffectCommandsTest() { TavPresetManager::sharedInstance().removeAllContainersForTesting(); }
    ~EffectCommandsTest() override { TavPresetManager::sharedInstance().removeAllContainersForTesting(); }

    // A raster layer whose drop shadow is switched on.
    std::shared_ptr<TavLayer3> shadowed(const QString& name, const std::shared_ptr<TavGroupMerger>& parent = nullptr)
    {
        // The layer has to exist first, because the stack is created with it as its merger.
        const auto made = solid(name, kRed, parent);
        made->setEffects(TavEffects::createWithDictionaryMerger({{"dropShadow", kEffectShadowOn}}, made));
        return made;
    }
    static int shadowDistance(const MergerPtr& merger)
    {
        // A missing key gives an empty map and finally 0, so a layer without a drop shadow reads
        // as 0 and does not fail.
        return merger->effects()->dictionaryValue().value("dropShadow").toMap().value("properties").toMap().value("distance").toInt();
    }
    // Replaces the layer's stack with a new one in which only the dropShadow entry differs. Stack
    // pointers fetched earlier no longer belong to the layer, so effects() must be read again
    // after this call.
    static void setShadowDistance(const MergerPtr& merger, int distance)
    {
        QVariantMap shadow = kEffectShadowOn;
        shadow["properties"] = QVariantMap{{"enabled", 1}, {"distance", distance}};
        auto effects = merger->effects()->dictionaryValue();
        effects["dropShadow"] = shadow;
        merger->setEffects(TavEffects::createWithDictionaryMerger(effects, merger));
    }
};

TEST_F(EffectCommandsTest, ApplyingAnEditOfSwitchedOffEffectsLeavesThemOnAndUndoesAsOneStep)
{
    const auto target = shadowed("target");
    image->layers().activateMerger(target);
    target->disableEffectsQuiet();
    const auto before = target->effects();
    // Closes the turn so that steps from the setup are not counted with those of the edit.
    endTurn();
    const int steps = undoSteps();

    image->sessions().startEditingLayerEffects();
    EXPECT_TRUE(image->sessions().isEditingLayerEffects());
    EXPECT_TRUE(target->areEffectsEnabled()) << "the edit shows while editing";
    // With registration off for the whole session, changing the distance to 30 records nothing by
    // itself; applying then accounts for the single step counted below.
    EXPECT_FALSE(image->undoManager()->isUndoRegistrationEnabled());
    setShadowDistance(target, 30);
    image->sessions().applyAndFinishEditingLayerEffects();
    endTurn();

    EXPECT_FALSE(image->sessions().isEditingLayerEffects());
    EXPECT_TRUE(target->areEffectsEnabled());
    EXPECT_EQ(shadowDistance(target), 30);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Edit Layers Effects");
    ASSERT_TRUE(TavEffects::defaultItem()) << "the library keeps the applied stack as its default";
    EXPECT_EQ(TavEffects::defaultItem()->dictionaryValue(), target->effects()->dictionaryValue());

    // One undo reverts two things together: the effects go back to switched off and the distance
    // from 30 to 12. The stacks are compared by content, not by pointer.
    image->undoManager()->undo();
    EXPECT_FALSE(target->areEffectsEnabled());
    EXPECT_EQ(shadowDistance(target), 12);
    EXPECT_EQ(target->effects()->dictionaryValue(), before->dictionaryValue());
    image->undoManager()->redo();
    EXPECT_TRUE(target->areEffectsEnabled());
    EXPECT_EQ(shadowDistance(target), 30);

    // Apply without a session does nothing.
    image->sessions().applyAndFinishEditingLayerEffects();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(EffectCommandsTest, CancelPutsTheBackedUpStackBackAndRecordsNothing)
{
    const auto target = shadowed("target");
    image->layers().activateMerger(target);
    target->disableEffectsQuiet();
    endTurn();
    const int steps = undoSteps();

    image->sessions().startEditingLayerEffects();
    // This value must be lost. Had the second start below taken a new backup, cancelling would
    // bring back 40 where 12 is expected.
    setShadowDistance(target, 40);
    // A second start (a double click in the layers panel) must not replace the backup.
    EXPECT_FALSE(image->sessions().canEditEffects());
    image->sessions().startEditingLayerEffects();
    image->sessions().cancelEditingLayerEffects();
    endTurn();

    EXPECT_FALSE(image->sessions().isEditingLayerEffects());
    EXPECT_EQ(shadowDistance(target), 12);
    EXPECT_FALSE(target->areEffectsEnabled());
    // The session switched registration off, so cancelling has to switch it on again or later
    // edits would leave no undo steps.
    EXPECT_TRUE(image->undoManager()->isUndoRegistrationEnabled());
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(image->sessions().canEditEffects());
}

TEST_F(EffectCommandsTest, PasteGivesEachSelectedLayerItsOwnCopyInAStepOfItsOwn)
{
    const auto source = shadowed("source");
    image->layers().activateMerger(source);
    // Nothing can be pasted until a copy has been made, which also relies on the fixture having
    // emptied the preset containers.
    EXPECT_FALSE(image->sessions().canPasteEffects());
    ASSERT_TRUE(image->sessions().canCopyEffects());
    image->sessions().copyEffects();
    const MergerList targets{solid("a", kGreen), solid("b", kGreen), solid("c", kGreen)};
    // Takes the source out of the selection so the paste reaches just the three green layers.
    image->layers().deselectLayers();
    for (const auto& target : targets) target->select();
    endTurn();
    const int steps = undoSteps();
    ASSERT_TRUE(image->sessions().canPasteEffects());

    image->sessions().pasteEffects();
    endTurn();
    // Three targets give three steps, so each undo takes the pasted effects off one layer.
    EXPECT_EQ(undoSteps(), steps + 3);
    EXPECT_EQ(undoTitle(), "Paste Effects");
    for (const auto& target : targets) EXPECT_EQ(shadowDistance(target), 12) << target->name().toStdString();
    // setShadowDistance swaps in a whole new stack, so it is this pointer comparison that shows
    // the copies are separate objects.
    EXPECT_NE(targets[0]->effects(), targets[1]->effects());
    setShadowDistance(targets[0], 50);
    EXPECT_EQ(shadowDistance(targets[1]), 12);
}

TEST_F(EffectCommandsTest, ClearLeavesGroupsPassingThroughAndLayersNormal)
{
    // The local variable hides the fixture method of the same name, so this-> is needed to call
    // it.
    const auto group = this->group("group");
    const auto inside = solid("inside", kRed, group);
    group->setEffects(TavEffects::createWithDictionaryMerger({{"dropShadow", kEffectShadowOn}}, group));
    const auto raster = shadowed("raster");
    const auto plain = solid("plain", kBlue);
    image->layers().deselectLayers();
    for (const MergerPtr& merger : MergerList{group, raster, plain}) merger->select();
    endTurn();
    const int steps = undoSteps();
    ASSERT_TRUE(image->sessions().canClearEffects());

    image->sessions().clearEffects();
    endTurn();
    // Group and raster give one step each. The plain layer is selected too, but has nothing to
    // clear and adds none.
    EXPECT_EQ(undoSteps(), steps + 2) << "layers without enabled effects are left alone";
    EXPECT_EQ(undoTitle(), "Clear Effects");
    // Clearing resets the fill's blending according to the kind of layer: 28 on the group, 1 on
    // the raster layer.
    EXPECT_EQ(group->effects()->fillEffect()->properties()->integerForKey("blending"), 28);
    EXPECT_EQ(raster->effects()->fillEffect()->properties()->integerForKey("blending"), 1);
    EXPECT_FALSE(raster->hasAnyEffectEnabled());
    EXPECT_FALSE(image->sessions().canClearEffects());
    (void)inside;
}

TEST_F(EffectCommandsTest, ValidationWhileTypingAndAnimating)
{
    const auto target = shadowed("target");
    image->layers().activateMerger(target);
    image->setTyping(true);
    EXPECT_TRUE(image->sessions().canCopyEffects()) << "copying does not look at typing";
    EXPECT_FALSE(image->sessions().canEditEffects());
    EXPECT_FALSE(image->sessions().canClearEffects());
    EXPECT_FALSE(image->sessions().canRasterizeEffects());
    image->setTyping(false);
    EXPECT_TRUE(image->sessions().canRasterizeEffects());
    // Disable and enable are offered by the current state: with effects on, only disabling is
    // possible, and the reverse holds after disableEffects() below.
    EXPECT_TRUE(image->sessions().canDisableEffects());
    EXPECT_FALSE(image->sessions().canEnableEffects());
    // The processing manager is shared by the process, so each start needs its matching end, or
    // the commands would stay blocked afterwards.
    TavProcessingManager::sharedInstance().animationStarted();
    EXPECT_FALSE(image->sessions().canRasterizeEffects());
    TavProcessingManager::sharedInstance().animationEnded();

    endTurn();
    const int steps = undoSteps();
    image->sessions().rasterizeEffects();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Rasterize Effects");
    // Brings the live effects back, which the disable and enable checks below need.
    image->undoManager()->undo();

    image->sessions().disableEffects();
    EXPECT_FALSE(target->areEffectsEnabled());
    EXPECT_TRUE(image->sessions().canEnableEffects());
    image->sessions().enableEffects();
    EXPECT_TRUE(target->areEffectsEnabled());
}

}  // namespace
