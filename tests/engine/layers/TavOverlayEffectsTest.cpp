// The colour, gradient and pattern overlays: their parameters from the layer, and what they look
// like in the composite.

#include "tests/engine/layers/TestContentLayer.h"

#include "engine/effects/TavColorOverlayEffect.h"
#include "engine/effects/TavGradientOverlayEffect.h"
#include "engine/effects/TavPatternOverlayEffect.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavGradientOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavRandom.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "util/TavValueAdditions.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

using namespace graphtest;

namespace {

// Kept as float because the angles are stored and compared at float precision.
constexpr float kPi = std::numbers::pi_v<float>;

// A layer that reports itself as an adjustment layer, as the overlays ask.
class AdjustmentLikeLayer : public TavLayer3 {
public:
    static Ptr newEmpty() { return Ptr(new AdjustmentLikeLayer); }
    // This answer alone sets the class apart from a plain layer: an enabled gradient on it must
    // still span the whole picture.
    bool isAdjustmentType() const override { return true; }
};

// Gives each test a new 400 by 300 image. These tests read effect properties and operation
// parameters directly and render nothing, so expected values can be worked out from the layer's
// rect.
class OverlayParametersTest : public ::testing::Test {
protected:
    template<class T>
    std::shared_ptr<T> attached()
    {
        // Attaching at the current count appends the layer, so repeated calls keep the earlier
        // layers at their indexes.
        auto layer = TavMerger::createWithImage<T>(image);
        image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
        return layer;
    }
    // A raster layer whose content fills the rect.
    std::shared_ptr<TavLayer3> layerOver(const TavRect& rect)
    {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, TavColor(0.3, 0.3, 0.3, 1), 5);
        image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
        return layer;
    }
    // The parameters of the gradient operation after an update.
    static const QVariantMap& updatedParameters(const std::shared_ptr<TavEffect>& gradient)
    {
        // Invalidating first makes the conditional update recompute, so values set quietly just
        // before reach the operation. The returned reference points into the operation's own map,
        // so read it before the next update.
        gradient->invalidateParameters();
        gradient->updateParametersIfNecessary();
        return gradient->finalizeNode()->operation()->parameters();
    }
    // The end points the gradient operation gets with the given settings.
    static std::pair<TavPoint, TavPoint> endPoints(const std::shared_ptr<TavEffect>& gradient, int shape, float scale, float angle)
    {
        // All three settings are overwritten on each call, so results don't depend on earlier
        // calls. The enabled flag is left alone and has to be set by the test.
        gradient->setValueQuietForKey(float(shape), "shape");
        gradient->setValueQuietForKey(scale, "scale");
        gradient->setValueQuietForKey(angle, "angle");
        const auto& parameters = updatedParameters(gradient);
        return {tavbezier::CGPointValue(parameters.value("point1")), tavbezier::CGPointValue(parameters.value("point2"))};
    }
    // The tolerance absorbs float rounding: the cosine of a float quarter turn, for instance, is
    // not exactly zero.
    static void expectPoints(const std::pair<TavPoint, TavPoint>& actual, TavPoint point1, TavPoint point2)
    {
        EXPECT_NEAR(actual.first.x, point1.x, 1e-3);
        EXPECT_NEAR(actual.first.y, point1.y, 1e-3);
        EXPECT_NEAR(actual.second.x, point2.x, 1e-3);
        EXPECT_NEAR(actual.second.y, point2.y, 1e-3);
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({400, 300});
};

// The rect starts at (40, 30) and measures 200 by 100, so its centre is (140, 80). At angle 0 the
// line crosses the full width, x 40 to 240 at y 80; at a quarter turn it crosses the full height,
// y 30 to 130 at x 140.
TEST_F(OverlayParametersTest, GradientRunsAcrossTheLayersBounds)
{
    const auto layer = layerOver(TavRect(40, 30, 200, 100));
    const auto gradient = layer->effects()->gradientOverlayEffect();
    gradient->setValueQuietForKey(1, "enabled");
    expectPoints(endPoints(gradient, 1, 1, 0), {40, 80}, {240, 80});
    expectPoints(endPoints(gradient, 1, 1, kPi / 2), {140, 30}, {140, 130});
    // Shape 3 starts at the centre instead of an edge. Half the width is 100, times scale 0.5
    // gives 50, so the second point lies at 140 + 50 = 190.
    expectPoints(endPoints(gradient, 3, 0.5f, 0), {140, 80}, {190, 80});
    EXPECT_TRUE(std::dynamic_pointer_cast<TavGradientOperation>(gradient->finalizeNode()->operation()));
    EXPECT_NE(gradient->finalizeNode()->operation()->auxStorage(), nullptr);

    // Switched off it spans the whole picture; so it does on an adjustment layer.
    gradient->setValueQuietForKey(0, "enabled");
    // The picture is 400 by 300, so the line now runs from 0 to 400 at half its height, 150.
    expectPoints(endPoints(gradient, 1, 1, 0), {0, 150}, {400, 150});
    const auto adjustment = attached<AdjustmentLikeLayer>();
    const auto adjusted = adjustment->effects()->gradientOverlayEffect();
    adjusted->setValueQuietForKey(1, "enabled");
    expectPoints(endPoints(adjusted, 1, 1, 0), {0, 150}, {400, 150});
}

// Repeat, invert and dither must reach the operation on every update, while the dither seed is
// drawn from a fixed set of 16 values.
TEST_F(OverlayParametersTest, GradientSettingsAndDitherSeeds)
{
    const auto layer = layerOver(TavRect(40, 30, 200, 100));
    const auto gradient = layer->effects()->gradientOverlayEffect();
    gradient->setValueQuietForKey(1, "enabled");
    gradient->setValueQuietForKey(3, "repeat");
    gradient->setValueQuietForKey(1, "invert");
    // The generator belongs to the class, not to one effect, so this assignment restarts the
    // sequence for all gradient overlays and makes the draws repeatable.
    TavGradientOverlayEffect::ditherSeedGenerator() = TavRandom(11);
    // Lookup in the set compares floats exactly, so each literal has to equal the seed to the last
    // bit.
    const std::set<float> seeds{0.692777f, 0.636915f, 0.747793f, 0.238335f, 0.885386f, 0.760492f, 0.641421f, 0.490027f,
                                0.520059f, 0.897763f, 0.513927f, 0.383426f, 0.455736f, 0.595368f, 0.702567f, 0.956429f};
    std::set<float> drawn;
    for (int i = 0; i < 40; ++i) {
        const auto& parameters = updatedParameters(gradient);
        drawn.insert(parameters.value("ditherSeed").toFloat());
        EXPECT_EQ(parameters.value("repeat").toInt(), 3);
        EXPECT_TRUE(parameters.value("invert").toBool());
        EXPECT_TRUE(parameters.value("dither").toBool());
    }
    for (const float seed : drawn) EXPECT_TRUE(seeds.count(seed)) << seed;
    // Forty updates over 16 possible seeds must repeat some, so the test asks only for more than
    // one distinct seed, not for a certain count.
    EXPECT_GT(drawn.size(), 1u);
}

// Scaling the layer multiplies the overlays' scale, and mirroring it turns the gradient's angle.
TEST_F(OverlayParametersTest, ResizeAndMirrorFollowTheLayer)
{
    const auto layer = layerOver(TavRect(40, 30, 200, 100));
    const auto& fx = layer->effects();
    const auto gradient = fx->gradientOverlayEffect();
    const auto pattern = fx->patternOverlayEffect();
    gradient->setValueQuietForKey(1, "enabled");
    pattern->setValueQuietForKey(1, "enabled");
    gradient->setValueQuietForKey(0, "angle");
    // Uneven scaling by 2 and 3 changes the single scale value by 2, from 1 to 2, in both
    // overlays.
    fx->resizeWithScale({2, 3});
    EXPECT_FLOAT_EQ(gradient->properties()->floatForKey("scale"), 2);
    EXPECT_FLOAT_EQ(pattern->properties()->floatForKey("scale"), 2);
    fx->resizeWithScale({2, 2});
    fx->resizeWithScale({2, 2});
    // Two more doublings would take 2 to 4 to 8. The gradient stops at its upper limit of 5, while
    // the pattern goes on to 8.
    EXPECT_FLOAT_EQ(gradient->properties()->floatForKey("scale"), 5);
    EXPECT_FLOAT_EQ(pattern->properties()->floatForKey("scale"), 8);

    // This matrix negates x only. Direction (1, 0) becomes (-1, 0), a half turn reported as minus
    // pi, so the sign matters. The vertical direction (0, 1) has no x part and keeps its angle of
    // pi / 2.
    const QTransform mirror(-1, 0, 0, 1, 0, 0);
    gradient->transformWithAffineTransform(mirror);
    EXPECT_FLOAT_EQ(gradient->properties()->floatForKey("angle"), -kPi);
    gradient->setValueQuietForKey(kPi / 2, "angle");
    gradient->transformWithAffineTransform(mirror);
    EXPECT_NEAR(gradient->properties()->floatForKey("angle"), kPi / 2, 1e-5);
}

// Pins the defaults of a new layer's overlays, then sends one changed value through the saved
// dictionary.
TEST_F(OverlayParametersTest, KindsDefaultsAndTheirSavedForm)
{
    const auto layer = layerOver(TavRect(40, 30, 200, 100));
    const auto& fx = layer->effects();
    const auto colour = fx->colorOverlayEffect();
    const auto* white = dynamic_cast<TavColorPresetItem*>(colour->colorItem().get());
    ASSERT_NE(white, nullptr);
    // With components no greater than 1, a sum of 3 means that each one is 1, so one check covers
    // white.
    EXPECT_EQ(white->color().red() + white->color().green() + white->color().blue(), 3);
    EXPECT_FLOAT_EQ(colour->properties()->floatForKey("opacity"), 1);
    const auto gradient = fx->gradientOverlayEffect();
    EXPECT_FLOAT_EQ(gradient->properties()->floatForKey("angle"), kPi / 2);
    EXPECT_EQ(gradient->properties()->integerForKey("shape"), 1);
    EXPECT_EQ(gradient->properties()->integerForKey("repeat"), 1);
    EXPECT_EQ(gradient->properties()->integerForKey("dither"), 1);

    // Their settings are modelled now: an edited entry is written from the effect and read back.
    gradient->setValueQuietForKey(1, "enabled");
    gradient->setValueQuietForKey(0.25f, "scale");
    // The copy is built without a merger, so the scale it reports can only come from the
    // dictionary. 0.25 is exact in binary, so the trip loses nothing.
    const auto copy = TavEffects::createWithDictionaryMerger(fx->dictionaryValue(), nullptr);
    EXPECT_FLOAT_EQ(copy->gradientOverlayEffect()->properties()->floatForKey("scale"), 0.25f);
    for (const char* key : {"colorOverlay", "gradientOverlay", "patternOverlay"}) EXPECT_TRUE(TavEffects::effectClassForKey(key)->complete) << key;
}

// A grey disc with a soft edge over white, the overlay on the disc.
class OverlayRenderTest : public ::testing::Test {
protected:
    // The points are chosen against the disc's radii of 14 and 18: the centre is fully opaque, the
    // edge point lies on the fade, and the outside point is about 40 pixels away.
    static constexpr int kSide = 64;
    static constexpr TavPoint kCentre{32, 32};
    static constexpr TavPoint kEdge{48, 32};
    static constexpr TavPoint kOutside{3, 3};

    void SetUp() override
    {
        image = TavImage3::createWithSize({kSide, kSide});
        root = image->rootLayers();
        background = add(root, [](int, int) { return Pixel{255, 255, 255, 255}; });
    }
    // Layers are appended, so each one lies above those added before it to the same group. The
    // pixel function is called for the whole picture, and a layer leaves parts uncovered by
    // returning alpha 0.
    std::shared_ptr<TestContentLayer> add(const std::shared_ptr<TavGroupMerger>& group, const std::function<Pixel(int, int)>& pixel)
    {
        auto layer = TavMerger::createWithImage<TestContentLayer>(image);
        layer->paint(TavRect(0, 0, kSide, kSide), pixel);
        group->attachMergerAtIndex(layer, group->numberOfMergers());
        return layer;
    }
    // The disc's alpha at a pixel: opaque to radius 14, fading out by radius 18.
    static int discCoverage(int x, int y)
    {
        // Distance is measured from the pixel's middle, hence the 0.5. For pixel (48, 32) it is
        // about 16.51, so (18 - 16.51) / 4 gives 0.373 and an alpha of 95.
        const double d = std::hypot(x + 0.5 - kCentre.x, y + 0.5 - kCentre.y);
        return int(std::lround(std::clamp((18 - d) / 4, 0.0, 1.0) * 255));
    }
    std::shared_ptr<TestContentLayer> addDisc(const std::shared_ptr<TavGroupMerger>& group)
    {
        return add(group, [](int x, int y) { return Pixel{128, 128, 128, uint8_t(discCoverage(x, y))}; });
    }
    // Returns the overlay so that a test can go on changing it. Values are set quietly, so changes
    // made after a render are followed by an invalidate call before the next one.
    static std::shared_ptr<TavEffect> redOverlay(const std::shared_ptr<TavMerger>& layer)
    {
        const auto overlay = layer->effects()->colorOverlayEffect();
        overlay->setColorItem(TavColorPresetItem::redColor());
        overlay->setValueQuietForKey(1, "enabled");
        return overlay;
    }
    Pixel render(TavPoint point) { return renderedDisplayPixel(*root, *processor, point); }
    // Red over white at the edge's coverage.
    static Pixel redEdge(int coverage) { return Pixel{255, uint8_t(255 - coverage), uint8_t(255 - coverage), 255}; }
    static int edgeCoverage() { return discCoverage(int(kEdge.x), int(kEdge.y)); }

    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavRootLayers> root;
    std::shared_ptr<TestContentLayer> background;
};

// One disc is taken through four settings in turn, each building on the last, so the order of the
// blocks matters.
TEST_F(OverlayRenderTest, ColourOverlayPaintsTheLayersCoverage)
{
    const auto disc = addDisc(root);
    const auto overlay = redOverlay(disc);
    expectNear(render(kCentre), {255, 0, 0, 255}, "inside", 1);
    expectNear(render(kEdge), redEdge(edgeCoverage()), "edge", 1);
    // No tolerance here: the disc's alpha is 0 at this point, so the white must come through
    // unchanged.
    expectNear(render(kOutside), {255, 255, 255, 255}, "background", 0);

    // Half opacity in Multiply: grey times red, mixed half with the grey.
    overlay->setValueQuietForKey(4, "blending");
    overlay->setValueQuietForKey(0.5f, "opacity");
    overlay->invalidateOperations();
    // Grey 128 times red gives {128, 0, 0}. Half of that and half of the grey leaves red at 128
    // and puts green and blue at 64.
    expectNear(render(kCentre), {128, 64, 64, 255}, "multiply", 2);

    // With the fill gone only the overlay is left.
    overlay->setValueQuietForKey(1, "blending");
    // A changed blending mode is followed by invalidateOperations, whereas the opacity change
    // further down gets by with invalidateParameters.
    overlay->invalidateOperations();
    disc->effects()->fillEffect()->setValueQuietForKey(0, "opacity");
    expectNear(render(kCentre), {255, 128, 128, 255}, "half red over white", 2);
    overlay->setValueQuietForKey(1, "opacity");
    overlay->invalidateParameters();
    expectNear(render(kCentre), {255, 0, 0, 255}, "only the red", 1);
    expectNear(render(kEdge), redEdge(edgeCoverage()), "edge without fill", 1);
}

// The mask is added after the disc and so lies directly above it. Its black left half hides the
// disc together with the overlay, and its white right half shows them.
TEST_F(OverlayRenderTest, LayerMaskCutsTheOverlay)
{
    const auto disc = addDisc(root);
    redOverlay(disc);
    const auto mask = add(root, [](int x, int) { return x < kSide / 2 ? Pixel{0, 0, 0, 255} : Pixel{255, 255, 255, 255}; });
    mask->properties()->setIntegerForKey(2, "masking");
    // Both probes lie 4 pixels from the middle, well inside the opaque radius of 14, so the mask
    // alone makes them differ.
    expectNear(render({kCentre.x + 4, kCentre.y}), {255, 0, 0, 255}, "shown half", 1);
    expectNear(render({kCentre.x - 4, kCentre.y}), {255, 255, 255, 255}, "hidden half", 1);
}

// Expects the same colours as for a disc directly under the root, although the disc is now
// composited through a group.
TEST_F(OverlayRenderTest, InsidePassThroughGroupTheSamePixels)
{
    const auto group = TavMerger::createWithImage<TavLayersGroup>(image);
    group->setBlendingQuiet(28);
    root->attachMergerAtIndex(group, root->numberOfMergers());
    // A layer in another mode keeps the group from compositing as a plain one.
    add(group, [](int, int) { return Pixel{0, 0, 0, 0}; })->setBlendingQuiet(4);
    const auto disc = addDisc(group);
    redOverlay(disc);
    expectNear(render(kCentre), {255, 0, 0, 255}, "inside", 1);
    expectNear(render(kEdge), redEdge(edgeCoverage()), "edge", 1);
    expectNear(render(kOutside), {255, 255, 255, 255}, "background", 0);
    // Shows that the disc's effects really did produce a group output, so the matching pixels did
    // not come from the plain path.
    EXPECT_NE(disc->effects()->groupOutputNode(), nullptr);
}

// Follows the end points through to pixels: the layer fills the 64 pixel picture, so brightness
// grows evenly with x.
TEST_F(OverlayRenderTest, GradientRunsAcrossTheLayer)
{
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, kSide, kSide), TavColor(0.5, 0.5, 0.5, 1), 5);
    root->attachMergerAtIndex(layer, root->numberOfMergers());
    const auto overlay = layer->effects()->gradientOverlayEffect();
    overlay->setValueQuietForKey(0, "angle");
    // Dither is switched off so that the shades can be worked out exactly.
    overlay->setValueQuietForKey(0, "dither");
    overlay->setValueQuietForKey(1, "enabled");
    // Black at the left edge to white at the right, through the middle.
    expectNear(render({0, 20}), {2, 2, 2, 255}, "left", 2);
    // Sampled at the pixel's middle: 32.5 / 64 * 255 is about 129. In the same way x 0 gives 2 and
    // x 63 gives 253.
    expectNear(render({32, 20}), {129, 129, 129, 255}, "middle", 2);
    expectNear(render({63, 20}), {253, 253, 253, 255}, "right", 2);
}

// Each tile pixel encodes its own position, red as x * 4 and green as y * 4, so a rendered colour
// tells which tile pixel was used. The largest value, 63 * 4 = 252, still fits a channel.
TEST_F(OverlayRenderTest, PatternRepeatsFromThePicturesOrigin)
{
    QImage tile(64, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tile.setPixelColor(x, y, QColor(x * 4, y * 4, 0));
    // Image and root are replaced together because render reads the root. The new picture is two
    // tiles wide, so that a repeat can be seen.
    image = TavImage3::createWithSize({128, 64});
    root = image->rootLayers();
    const auto layer = TavMerger::createWithImage<TestContentLayer>(image);
    root->attachMergerAtIndex(layer, 0);
    const auto overlay = layer->effects()->patternOverlayEffect();
    overlay->setPatternItem(TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(tile));
    overlay->setValueQuietForKey(1, "enabled");
    // Moving the layer's left edge must not move the pattern. Both probes lie inside the layer at
    // either position.
    for (const double left : {8.0, 21.0}) {
        layer->paint(TavRect(left, 0, 100, 64), [](int, int) { return Pixel{10, 10, 10, 255}; });
        // x 70 is 6 pixels into the second tile, so red is 24, and y 5 gives green 20. A pattern
        // starting at the layer's edge at 8 would give red 248 instead.
        expectNear(render({70, 5}), {24, 20, 0, 255}, "second repeat", 1);
        expectNear(render({30, 9}), {120, 36, 0, 255}, "first repeat", 1);
    }
}

}  // namespace
