// Text layers become raster layers with their settings and live effects, and their transforms
// go back to plain translations; each as one undo step.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"

namespace {

class RasterizeTest : public SessionTest {
protected:
    // The blend mode of a layer is kept in its fill effect, so this reads it there on text and
    // raster layers alike.
    static int fillBlending(const TavMerger::Ptr& layer) { return int(layer->effects()->fillEffect()->properties()->integerForKey("blending")); }
};

TEST_F(RasterizeTest, TextLayerBecomesARasterLayerWithItsSettingsAndLiveEffects)
{
    const auto text = textLayer(QStringLiteral("Title"));
    const QVariantMap shadow{{"used", true}, {"properties", QVariantMap{{"enabled", 1}, {"distance", 9}}}};
    // The stack is built for the text layer as its owner. Rasterizing has to give the new layer a
    // stack of its own, which the merger() checks below tell apart.
    text->setEffects(TavEffects::createWithDictionaryMerger({{QStringLiteral("dropShadow"), shadow}}, text));
    text->setBlendingQuiet(4);
    setQuiet(text, "lockPosition", 1);
    // Sets the opacity without telling the delegate or observers, so this preparation cannot add
    // to the undo steps counted later.
    text->properties()->disableDelegateAndNotifications();
    text->properties()->setFloatForKey(0.6f, QStringLiteral("opacity"));
    text->properties()->enableDelegateAndNotifications();
    const QStringList before = rootNames();
    // Rasterizing is refused while an animation runs, and the start has to be paired with an end
    // before the command becomes available.
    TavProcessingManager::sharedInstance().animationStarted();
    EXPECT_FALSE(image->layers().canRasterizeLayers());
    TavProcessingManager::sharedInstance().animationEnded();
    ASSERT_TRUE(image->layers().canRasterizeLayers());

    image->layers().rasterizeLayers();
    // The new layer takes over as the active one, at the same place and under the same name as the
    // text layer.
    const auto raster = image->activeLayer();
    ASSERT_TRUE(raster);
    EXPECT_TRUE(raster->isLayerType());
    EXPECT_EQ(rootNames(), before);
    EXPECT_EQ(raster->name(), "Title");
    EXPECT_FLOAT_EQ(raster->properties()->floatForKey("opacity"), 0.6f);
    EXPECT_TRUE(raster->isPositionLocked());
    EXPECT_EQ(fillBlending(raster), 4);
    EXPECT_EQ(raster->effects()->dropShadowEffect()->properties()->integerForKey("distance"), 9);
    EXPECT_TRUE(raster->effects()->dropShadowEffect()->enabled());
    EXPECT_EQ(raster->effects()->merger(), raster);
    // The text layer keeps its own stack and settings for undo.
    EXPECT_EQ(text->effects()->merger(), text);
    EXPECT_FLOAT_EQ(text->properties()->floatForKey("opacity"), 0.6f);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Rasterize");

    undo().undo();
    // Undo brings back the same text object, not one rebuilt from its settings.
    EXPECT_EQ(image->rootLayers()->mergerAtIndex(1), text);
    EXPECT_EQ(rootNames(), before);
    expectUndoSwitchesRestored();
}

TEST_F(RasterizeTest, ResetTransformLeavesAPlainTranslationAsOneStep)
{
    const auto text = textLayer(QStringLiteral("Turned"));
    // A quarter turn plus a shift: Qt maps (x, y) to (40 - y, x + 7), so (1, 0) goes to (40, 8).
    const QTransform turned(0, 1, -1, 0, 40, 7);
    text->setStringAndTransform(*text->attributedString(), turned);
    endTurn();
    ASSERT_TRUE(image->layers().canResetLayerTransform());
    image->layers().resetLayerTransform();
    const QTransform reset = text->transform();
    // The linear part has to be the exact identity. The translation is left open, since the reset
    // may choose where the upright text lands.
    EXPECT_TRUE(reset.isAffine() && reset.m11() == 1 && reset.m12() == 0 && reset.m21() == 0 && reset.m22() == 1);
    EXPECT_EQ(undoTitle(), "Reset Transform");
    undo().undo();
    EXPECT_EQ(text->transform(), turned);
    undo().redo();
    EXPECT_EQ(text->transform(), reset);

    image->layers().activateMerger(raster);
    EXPECT_FALSE(image->layers().canResetLayerTransform()) << "raster layers keep no matrix";
}

}  // namespace
