// The stroke and the bevel and emboss: their settings and what they send their operations, how
// they follow a resize or transform, and what they look like in the composite.

#include "tests/engine/layers/EffectPictureFixture.h"

#include "engine/effects/TavBevelEmbossEffect.h"
#include "engine/effects/TavStrokeEffect.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/kernels/TavDistanceAngleOperation.h"
#include "engine/kernels/TavDistanceOperation.h"

#include <cmath>
#include <numbers>

using namespace graphtest;

namespace {

// The picture tests read single pixels, so these opaque colours are chosen apart: blue for the
// bare background, white or grey for the layer, black for the outline.
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kGrey{128, 128, 128, 255};

// The picture over a blue background.
class StrokeBevelTest : public EffectPictureTest {
protected:
    // Starts the picture on blue, so a pixel the effect must leave alone outside the layer reads
    // as exactly kBlue.
    StrokeBevelTest() : EffectPictureTest(kBlue) {}
    // The square [16, 48) in the colour.
    void paintSquare(Pixel colour) { paintRect(16, 16, 48, 48, colour); }
};

TEST_F(StrokeBevelTest, NewEffectsAndTheirSavedForm)
{
    const auto& fx = layer->effects();
    const auto stroke = fx->strokeEffect();
    const auto& strokeValues = *stroke->properties();
    EXPECT_EQ(strokeValues.integerForKey("radius"), 2);
    EXPECT_EQ(strokeValues.integerForKey("position"), 1);
    EXPECT_FLOAT_EQ(strokeValues.floatForKey("opacity"), 1);
    EXPECT_EQ(colorOfItem(stroke->colorItem()), TavColor(0, 0, 0, 1));

    const auto bevel = fx->bevelEmbossEffect();
    const auto& values = *bevel->properties();
    EXPECT_EQ(bevel->name(), "Bevel / Emboss");
    EXPECT_EQ(values.integerForKey("position"), 2);
    EXPECT_EQ(values.integerForKey("radius"), 3);
    EXPECT_EQ(values.integerForKey("blurRadius"), 3);
    // The angle is kept in radians and 57.29578 is 180 / pi, so the stored default of about 0.5236
    // reads as 30 degrees.
    EXPECT_NEAR(values.floatForKey("angle") * 57.29578f, 30, 1e-4);
    for (const char* key : {"contrast", "offset", "hardEdges"}) EXPECT_FLOAT_EQ(values.floatForKey(key), 0) << key;
    for (const char* key : {"shadowsOpacity", "highlightsOpacity", "opacity"}) EXPECT_FLOAT_EQ(values.floatForKey(key), 1) << key;
    EXPECT_EQ(colorOfItem(bevel->colorItem()), TavColor(1, 1, 1, 1));
    EXPECT_EQ(colorOfItem(bevel->colorItem2()), TavColor(0, 0, 0, 1));

    // Both are modelled whole now: an edited entry is written from the effect and read back.
    switchedOn(stroke);
    switchedOn(bevel);
    stroke->setValueQuietForKey(7, "radius");
    bevel->setValueQuietForKey(0.25f, "offset");
    // The copy is built from the dictionary alone. 7 and 0.25 differ from the defaults 2 and 0
    // checked above, so an entry lost on the way would show up as its default.
    const auto copy = TavEffects::createWithDictionaryMerger(fx->dictionaryValue(), nullptr);
    EXPECT_EQ(copy->strokeEffect()->properties()->integerForKey("radius"), 7);
    EXPECT_FLOAT_EQ(copy->bevelEmbossEffect()->properties()->floatForKey("offset"), 0.25f);
    for (const char* key : {"stroke", "bevelEmboss"}) EXPECT_TRUE(TavEffects::effectClassForKey(key)->complete) << key;
}

TEST_F(StrokeBevelTest, StrokeSendsAHardBandAndANewPositionMakesNewOperations)
{
    // Radius 5 and opacity 0.5 are not the defaults, so operations rebuilt later with default
    // settings would fail the checks further down.
    const auto stroke = switchedOn(layer->effects()->strokeEffect());
    stroke->setValueQuietForKey(5, "radius");
    stroke->setValueQuietForKey(0.5f, "opacity");
    updated(stroke);
    // Holding the old operations keeps them alive, so the comparisons after the rebuild cannot be
    // fooled by a new object at a reused address.
    const auto band = stroke->contentNode()->operation();
    ASSERT_TRUE(std::dynamic_pointer_cast<TavDistanceOperation>(band));
    EXPECT_EQ(band->parameters().value("radius").toInt(), 5);
    EXPECT_EQ(band->parameters().value("position").toInt(), 1);
    EXPECT_FLOAT_EQ(band->parameters().value("hardness").toFloat(), 1);
    EXPECT_EQ(band->parameters().value("invertOutput").toInt(), 0);
    const auto finalize = stroke->finalizeNode()->operation();
    ASSERT_TRUE(std::dynamic_pointer_cast<TavEffectInnerFinalizeOperation>(finalize));
    EXPECT_EQ(finalize->parameters().value("reversed").toInt(), 3);

    // Outside to Inside: new operations with the same radius, colour and opacity.
    stroke->properties()->setFloatForKey(2, "position");
    // The position was written through properties() and the effect itself marks its operations as
    // outdated. The picture test below writes quietly and has to call invalidateOperations()
    // itself.
    EXPECT_TRUE(stroke->operationsAreInvalid());
    stroke->updateParametersIfNecessary();
    const auto insideBand = stroke->contentNode()->operation();
    EXPECT_NE(insideBand, band);
    EXPECT_NE(stroke->finalizeNode()->operation(), finalize);
    EXPECT_EQ(insideBand->parameters().value("position").toInt(), 2);
    EXPECT_EQ(insideBand->parameters().value("radius").toInt(), 5);
    EXPECT_EQ(stroke->finalizeNode()->operation()->parameters().value("inputColor").value<TavColor>(), TavColor(0, 0, 0, 1));
    // The opacity goes to neither the band nor the finalize check above: it reaches the blend
    // operation as inputAlpha, and must be sent again after the rebuild.
    EXPECT_FLOAT_EQ(stroke->blendOperationForSingleInput()->parameters().value("inputAlpha").toFloat(), 0.5f);

    // "radius" alone keeps the operations.
    stroke->properties()->setFloatForKey(4, "radius");
    // This also shows that the update above cleared the mark left by the position change.
    EXPECT_FALSE(stroke->operationsAreInvalid());
}

TEST_F(StrokeBevelTest, StrokeOutlinesTheLayer)
{
    // An empty layer has no outline.
    const auto stroke = switchedOn(layer->effects()->strokeEffect());
    stroke->setValueQuietForKey(1, "radius");
    // Rendered before anything is painted, with the stroke already on, so the tolerance can be 0.
    expectNear(render({32, 32}), kBlue, "empty layer", 0);

    // Radius 1 outside: one black pixel around the white square.
    paintSquare(kWhite);
    stroke->invalidateParameters();
    // The square starts at 16 and ends before 48, so 15 and 48 are the first pixels outside it,
    // and 14 and 49 the second. The first entry names std::pair because the type cannot be deduced
    // from the bare braces after it.
    for (const auto& [point, expected] : {std::pair{TavPoint{15, 32}, kBlack}, {TavPoint{32, 48}, kBlack}, {TavPoint{14, 32}, kBlue},
                                          {TavPoint{32, 49}, kBlue}, {TavPoint{16, 32}, kWhite}, {TavPoint{32, 32}, kWhite}})
        expectNear(render(point), expected, "radius 1 outside", 1);

    // Radius 3 centred on a horizontal edge: two full rows, a half row on either side.
    layer->paint(TavRect(0, 0, kSide, kSide), [](int, int y) { return y < 32 ? kWhite : Pixel{}; });
    stroke->setValueQuietForKey(3, "radius");
    stroke->setValueQuietForKey(3, "position");
    // The position was written quietly and a new position needs new operations, so sending the
    // parameters again would not be enough.
    stroke->invalidateOperations();
    expectNear(render({20, 28}), kWhite, "covered, untouched", 0);
    // The band reaches 1.5 pixels to each side of the edge at y = 32, from 30.5 to 33.5. Row 30
    // spans 30 to 31 and is half covered: black at one half over white gives about 128.
    expectNear(render({20, 30}), {128, 128, 128, 255}, "half over the layer", 2);
    expectNear(render({20, 31}), kBlack, "last covered row", 1);
    expectNear(render({20, 32}), kBlack, "first empty row", 1);
    // The layer is empty here, so the half-covered row lies directly over the blue background and
    // keeps about 128 of its 255.
    expectNear(render({20, 33}), {0, 0, 128, 255}, "half over the background", 2);
    expectNear(render({20, 35}), kBlue, "empty, untouched", 0);
}

TEST_F(StrokeBevelTest, BevelSendsItsSettingsAndFollowsTheLayer)
{
    const auto bevel = switchedOn(layer->effects()->bevelEmbossEffect());
    bevel->setValueQuietForKey(1, "hardEdges");
    bevel->setValueQuietForKey(2.5f, "contrast");
    updated(bevel);
    const auto shading = bevel->contentNode()->operation();
    ASSERT_TRUE(std::dynamic_pointer_cast<TavDistanceAngleOperation>(shading));
    const QVariantMap& sent = shading->parameters();
    EXPECT_EQ(sent.value("radius").toInt(), 3);
    EXPECT_EQ(sent.value("blurRadius").toInt(), 3);
    EXPECT_EQ(sent.value("position").toInt(), 2);
    EXPECT_EQ(sent.value("hardEdges").toInt(), 1);
    EXPECT_FLOAT_EQ(sent.value("contrast").toFloat(), 2.5f);
    // 30 degrees is pi / 6 = 0.5235988: the operation gets the angle in radians, as it is stored.
    EXPECT_NEAR(sent.value("angle").toFloat(), 0.5235988f, 1e-6);
    EXPECT_EQ(bevel->finalizeNode()->operation()->parameters().value("reversed").toInt(), 4);
    EXPECT_EQ(bevel->finalizeNode()->operation()->parameters().value("inputColor2").value<TavColor>(), TavColor(0, 0, 0, 1));

    // Half size: 3 becomes 2 (halves away from zero), 1 stays 1.
    bevel->setValueQuietForKey(1, "blurRadius");
    // Both factors lead to the same whole numbers: 3 * 0.5 = 1.5 and 3 * 0.75 = 2.25 round to 2,
    // while 0.5 and 0.75 round to 1.
    layer->effects()->resizeWithScale({0.5, 0.75});
    EXPECT_EQ(bevel->properties()->integerForKey("radius"), 2);
    EXPECT_EQ(bevel->properties()->integerForKey("blurRadius"), 1);
    // The second resize starts from the rounded 2 and not from the first radius: 2 * 0.5 = 1.
    layer->effects()->resizeWithScale({0.5, 0.5});
    EXPECT_EQ(bevel->properties()->integerForKey("radius"), 1);

    // A horizontal mirror turns the light from 0 to -pi.
    bevel->setValueQuietForKey(0, "angle");
    // The mirror maps the direction (1, 0) to (-1, 0). Both pi and -pi describe that, and the
    // check below fixes the sign.
    bevel->transformWithAffineTransform(QTransform(-1, 0, 0, 1, 0, 0));
    EXPECT_FLOAT_EQ(bevel->properties()->floatForKey("angle"), -std::numbers::pi_v<float>);
}

TEST_F(StrokeBevelTest, BevelLightsTheEdgesFacingTheLight)
{
    // A grey square: lit from 30 degrees its top and right edges brighten, bottom and left darken.
    paintSquare(kGrey);
    const auto bevel = switchedOn(layer->effects()->bevelEmbossEffect());
    // Each point lies one pixel in from its edge, within the band of radius 3. At 30 degrees the
    // light comes from the right (cos = 0.87) and from above (sin = 0.5), and y grows downwards,
    // so the top is the small y.
    const TavPoint top{32, 17}, right{46, 32}, bottom{32, 46}, left{17, 32};
    // Red alone is enough: the layer is grey and the bevel's colours are white and black. The
    // limits 150 and 100 lie on either side of the grey's 128.
    for (const TavPoint lit : {top, right}) EXPECT_GT(render(lit)[0], 150) << lit.x << "," << lit.y;
    for (const TavPoint shaded : {bottom, left}) EXPECT_LT(render(shaded)[0], 100) << shaded.x << "," << shaded.y;
    expectNear(render({32, 32}), kGrey, "the middle, beyond the band", 1);
    expectNear(render({8, 8}), kBlue, "outside the layer", 0);

    // Without shadows the shadowed side keeps the layer's own grey.
    bevel->setValueQuietForKey(0, "shadowsOpacity");
    // An opacity only has to be sent again, so the operations can stay, unlike after a change of
    // position.
    bevel->invalidateParameters();
    expectNear(render(bottom), kGrey, "no shadow", 1);
    // The highlights have their own opacity, still 1, so the lit side must stay bright.
    EXPECT_GT(render(top)[0], 150);
}

}  // namespace
