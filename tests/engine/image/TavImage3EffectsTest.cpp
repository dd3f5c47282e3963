// A layer's effect stack replaced by the document, detached stacks, the defaults the effect
// editor starts with, and the display drawn again after a parameter change.

#include "tests/engine/image/RenderFixture.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/storage/TavMipmapBuffer.h"

namespace {

// A stack whose drop shadow was applied last in the effect editor.
std::shared_ptr<TavEffects> editorDefaults;
// Reads the variable on each call, so a test can set or reset editorDefaults after the provider is
// installed. An empty pointer stands for a library without a default.
std::shared_ptr<TavEffects> installedDefaults() { return editorDefaults; }

const QVariantMap kShadowOn{{"used", true}, {"properties", QVariantMap{{"enabled", 1}, {"distance", 12}}}};

// Routes the library's default item to a variable the test controls. On the way out the provider
// is removed before the stack is released, and the reset is needed because the variable lives at
// namespace scope and would carry over into the next test.
class EffectsTest : public RenderTest {
protected:
    EffectsTest() { TavEffects::setDefaultItemProvider(installedDefaults); }
    ~EffectsTest() override
    {
        TavEffects::setDefaultItemProvider(nullptr);
        editorDefaults.reset();
    }
    // An effect absent from the stack gives an empty map, so its properties read as 0.
    static QVariantMap shadowOf(const std::shared_ptr<TavEffects>& effects) { return effects->dictionaryValue().value("dropShadow").toMap(); }
    static float fillValue(const MergerPtr& merger, const char* key)
    {
        return merger->effects()->fillEffect()->properties()->floatForKey(QString::fromLatin1(key));
    }
};

TEST_F(EffectsTest, ReplacingAStackDetachesTheOldOneAndItsTitledStepPutsItBack)
{
    const auto target = solid("target", kRed);
    const auto old = target->effects();
    // Built without a merger, so it belongs to no layer until the document installs it.
    const auto replacement = TavEffects::createWithDictionaryMerger({{"dropShadow", kShadowOn}}, nullptr);
    const int steps = undoSteps();

    image->setLayerEffectsEffectsUndoTitle(target, replacement, QStringLiteral("Paste Effects"));
    endTurn();

    EXPECT_EQ(target->effects(), replacement);
    // Installing links the stack both ways: to its layer and, through its properties, to the
    // document. The replaced stack loses both links.
    EXPECT_EQ(replacement->merger(), target);
    EXPECT_EQ(replacement->fillEffect()->properties()->image(), image);
    EXPECT_FALSE(old->merger());
    EXPECT_FALSE(old->fillEffect()->properties()->image()) << "a detached stack registers no undo with the document";
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Paste Effects");

    image->undoManager()->undo();
    // Pointer equality shows that undo reinstalls the very same stack object with its layer link
    // restored, and not a copy.
    EXPECT_EQ(target->effects(), old);
    EXPECT_EQ(old->merger(), target);
    EXPECT_FALSE(replacement->merger());
    image->undoManager()->redo();
    EXPECT_EQ(target->effects(), replacement);

    // Without a title the stack changes with no step.
    image->setLayerEffectsEffectsUndoTitle(target, old, QString());
    endTurn();
    EXPECT_EQ(target->effects(), old);
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(EffectsTest, DefaultsReachOnlyALayerThatNeverUsedEffectsWhileUndoIsOff)
{
    editorDefaults = TavEffects::createWithDictionaryMerger({{"dropShadow", kShadowOn}}, nullptr);
    // The two flags are independent: "used" remembers that the effect was once switched on,
    // "enabled" says whether it is on now. Here the first is true and the second 0, which is
    // enough to keep the defaults away.
    const QVariantMap shadowUsedOff{{"used", true}, {"properties", QVariantMap{{"enabled", 0}}}};
    const QVariantMap shadowNeverOn{{"used", false}, {"properties", QVariantMap{{"enabled", 0}}}};
    struct Case {
        const char* what;
        QVariantMap layerEffects;
        bool withDefaults;
        bool undoOff;
        bool replaced;
    };
    // Defaults are expected only where three things hold together: a default exists, undo
    // registration is off, and no effect of the layer is marked used. The last four rows each
    // break one of them.
    const Case cases[] = {
        {"never used effects", {}, true, true, true},
        {"an effect read but never switched on", {{"dropShadow", shadowNeverOn}}, true, true, true},
        {"undo registration on", {}, true, false, false},
        {"no default in the library", {}, false, true, false},
        {"an effect switched on and off again", {{"dropShadow", shadowUsedOff}}, true, true, false},
        {"an effect switched on", {{"dropShadow", kShadowOn}}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto target = solid(c.what, kRed);
        target->setEffects(TavEffects::createWithDictionaryMerger(c.layerEffects, target));
        // Opacity 0.4 and blending 3 mark the layer's own fill, so it can be recognised after the
        // rest of the stack has been replaced.
        target->effects()->fillEffect()->setValueQuietForKey(0.4f, "opacity");
        target->setBlendingQuiet(3);
        // Keeps the stack alive through updateDefaults(), which may detach it from its layer while
        // it is running, and serves as the reference for whether a replacement took place.
        const auto own = target->effects();
        const auto defaults = editorDefaults;
        // Emptied for this row only; the saved pointer is put back right after the call because
        // later rows need the default.
        if (!c.withDefaults) editorDefaults.reset();
        const int steps = undoSteps();
        if (c.undoOff) image->undoManager()->disableUndoRegistration();

        // Called on the stack itself, which reaches its layer through its merger link. The step
        // count must stay the same whether or not the stack is replaced, even in the row that
        // leaves registration on.
        own->updateDefaults();

        if (c.undoOff) image->undoManager()->enableUndoRegistration();
        editorDefaults = defaults;
        EXPECT_EQ(undoSteps(), steps);
        EXPECT_EQ(target->effects() != own, c.replaced);
        if (!c.replaced) continue;
        // The editor's settings, switched off, over the layer's own fill.
        EXPECT_EQ(shadowOf(target->effects()).value("properties").toMap().value("distance").toInt(), 12);
        // The default has enabled 1 while the layer receives 0: the settings are carried over, but
        // the user still has to switch the effect on.
        EXPECT_EQ(shadowOf(target->effects()).value("properties").toMap().value("enabled").toInt(), 0);
        EXPECT_FLOAT_EQ(fillValue(target, "opacity"), 0.4f);
        EXPECT_FLOAT_EQ(fillValue(target, "blending"), 3);
        EXPECT_FALSE(own->merger());
        EXPECT_EQ(shadowOf(editorDefaults).value("properties").toMap().value("enabled").toInt(), 1) << "the default itself is untouched";
    }
}

TEST_F(EffectsTest, AnEffectParameterChangeDrawsTheWholeDisplayAgain)
{
    const auto target = solid("target", kRed);
    image->renders().cleanDisplayBuffer();
    // Fetched before the change, so the same buffer is watched throughout. The assertion below
    // ensures it starts with no dirty storages and that those counted at the end come from the
    // parameter change.
    const auto level1 = image->renders().getGLBufferForLevel(1);
    ASSERT_TRUE(level1->dirtyStorages().empty());

    target->effects()->fillEffect()->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));

    // Equal counts mean that every storage of the level was marked dirty, not just those under the
    // layer.
    EXPECT_EQ(level1->dirtyStorages().size(), level1->allStorages().size());
}

}  // namespace
