// The shadows and glows: their settings and what they send their operations, how they follow a
// resize or mirror of the layer, and what they look like in the composite.

#include "tests/engine/layers/EffectPictureFixture.h"

#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavEffectOuterFinalizeOperation.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/kernels/TavDistanceOperation.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/properties/TavProperty.h"

#include <numbers>

using namespace graphtest;

namespace shadowglowtest {
namespace {

// All four channels are given, alpha last and 255, so the colours are opaque. White paper shows a
// black shadow or glow as a drop in the red channel, and blue has zero red, so neither hides the
// other.
constexpr Pixel kWhitePaper{255, 255, 255, 255};
constexpr Pixel kBlueSquare{0, 0, 255, 255};
constexpr Pixel kBlackInk{0, 0, 0, 255};
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The picture over a white background; the effects by their keys.
class ShadowGlowTest : public EffectPictureTest {
protected:
    ShadowGlowTest() : EffectPictureTest(kWhitePaper) {}
    // Looking effects up by key lets one test body run over a pair of kinds, such as "dropShadow"
    // and "innerShadow", instead of naming a getter for each.
    std::shared_ptr<TavEffect> effect(const char* key) { return layer->effects()->effectForKey(QLatin1String(key)); }
    std::shared_ptr<TavEffect> switchedOnKind(const char* key) { return switchedOn(effect(key)); }
    // Blue over [left, right) x [top, bottom).
    void paintBlue(int left, int top, int right, int bottom) { paintRect(left, top, right, bottom, kBlueSquare); }
};

TEST_F(ShadowGlowTest, ShadowsStartBlackAtHalfOpacityAndSendAnOffsetBlur)
{
    // The two shadows share every default but the radius. The inner one also blurs inverted alpha,
    // so that the outside of the layer casts the shadow, and it ends in the inner finalize instead
    // of the outer one.
    struct Case {
        const char* key;
        int radius;
        int invertAlpha;
        bool innerFinalize;
    } cases[] = {{"dropShadow", 15, 0, false}, {"innerShadow", 10, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto shadow = switchedOnKind(c.key);
        const auto& values = *shadow->properties();
        EXPECT_EQ(values.integerForKey("radius"), c.radius);
        EXPECT_FLOAT_EQ(values.floatForKey("hardness"), 0);
        EXPECT_FLOAT_EQ(values.floatForKey("angle"), 1.5707964f);
        // The factor is 180 / pi: the angle is held in radians, and the default of pi/2 converts
        // to 90 degrees.
        EXPECT_FLOAT_EQ(values.propertyForKey("angle")->conversionFactor(), 57.29578f);
        EXPECT_EQ(values.integerForKey("distance"), 5);
        EXPECT_FLOAT_EQ(values.floatForKey("opacity"), 0.5f);
        EXPECT_EQ(colorOfItem(shadow->colorItem()), TavColor(0, 0, 0, 1));
        EXPECT_EQ(colorOfItem(shadow->defaultItemForSlot(TavEffect::Slot::Color)), TavColor(0, 0, 0, 1));

        // A hardness other than the default 0 shows that the blur received the property's value.
        // It is set before updated(), after which the operations are read.
        shadow->setValueQuietForKey(0.25f, "hardness");
        updated(shadow);
        // This reference does not keep the operation alive, so it is used only until the
        // properties change; the distance check further down fetches the operation from the node
        // again.
        const auto& blur = *shadow->contentNode()->operation();
        ASSERT_TRUE(dynamic_cast<const TavGaussianBlurOperation*>(&blur));
        EXPECT_EQ(blur.parameters().value("radius").toInt(), c.radius);
        EXPECT_FLOAT_EQ(blur.parameters().value("hardness").toFloat(), 0.25f);
        EXPECT_EQ(blur.parameters().value("invertAlpha").toInt(), c.invertAlpha);
        // Angle pi/2, distance 5: the source 5 pixels up, so the shadow lies 5 pixels down.
        const TavPoint offset = TavOperationParameters::pointValue(blur, "sourceOffset");
        // A float cannot hold pi/2 exactly, so a component worked out from the angle may miss zero
        // by a tiny amount. That is why there is a tolerance here, while the offset at distance 0
        // is compared exactly.
        EXPECT_NEAR(offset.x, 0, 1e-5);
        EXPECT_NEAR(offset.y, -5, 1e-5);
        const auto finalize = shadow->finalizeNode()->operation();
        if (c.innerFinalize) {
            ASSERT_TRUE(std::dynamic_pointer_cast<TavEffectInnerFinalizeOperation>(finalize));
            EXPECT_EQ(finalize->parameters().value("reversed").toInt(), 0);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<TavEffectOuterFinalizeOperation>(finalize));
        }
        EXPECT_EQ(finalize->parameters().value("inputColor").value<TavColor>(), TavColor(0, 0, 0, 1));

        // Distance 0: no displacement; the angle only refreshes the parameters.
        shadow->properties()->setFloatForKey(0, "distance");
        shadow->properties()->setFloatForKey(0.3f, "angle");
        // Distance and angle are only parameters of operations that already exist, so changing
        // them must leave the operations valid, and updateParametersIfNecessary() is enough to
        // pass them on. The glows' "type" behaves differently: it replaces the content operation.
        EXPECT_FALSE(shadow->operationsAreInvalid());
        shadow->updateParametersIfNecessary();
        EXPECT_EQ(TavOperationParameters::pointValue(*shadow->contentNode()->operation(), "sourceOffset"), TavPoint(0, 0));
    }
}

TEST_F(ShadowGlowTest, ShadowsFollowAResizeAndAMirror)
{
    for (const char* key : {"dropShadow", "innerShadow"}) {
        SCOPED_TRACE(key);
        const auto shadow = switchedOnKind(key);
        // The inner shadow starts with radius 10, which would halve to a whole 5. Setting 15 on
        // both kinds makes the scaled radius land on a half: 15 * 0.5 = 7.5, which becomes 8.
        shadow->setValueQuietForKey(15, "radius");
        // Half as wide, twice as high: the smaller factor, halves away from zero.
        layer->effects()->resizeWithScale({0.5, 2});
        EXPECT_EQ(shadow->properties()->integerForKey("radius"), 8);
        // 5 * 0.5 = 2.5 becomes 3. This is the value that proves halves go away from zero, since
        // rounding to even would give 2 here but 8 for the radius all the same.
        EXPECT_EQ(shadow->properties()->integerForKey("distance"), 3);

        const QTransform mirror(-1, 0, 0, 1, 0, 0);
        // The matrix negates x. A horizontal angle of 0 turns to the opposite side and is expected
        // as -pi; +pi would be the same direction but fail the comparison. A vertical angle of
        // pi/2 has no x part and stays as it is.
        for (const auto& [angle, mirrored] : {std::pair{0.0f, -std::numbers::pi_v<float>}, {kHalfPi, kHalfPi}}) {
            shadow->setValueQuietForKey(angle, "angle");
            shadow->transformWithAffineTransform(mirror);
            EXPECT_NEAR(shadow->properties()->floatForKey("angle"), mirrored, 1e-5) << angle;
        }
        EXPECT_EQ(shadow->properties()->integerForKey("distance"), 3) << "a mirror keeps the distance";
    }
}

TEST_F(ShadowGlowTest, GlowsStartAsAWhiteBlurAndSendTheirTechniquesTable)
{
    for (const char* key : {"outerGlow", "innerGlow"}) {
        SCOPED_TRACE(key);
        const auto glow = effect(key);
        const auto& values = *glow->properties();
        EXPECT_EQ(values.integerForKey("type"), 2);
        EXPECT_EQ(values.integerForKey("radius"), 10);
        EXPECT_FLOAT_EQ(values.floatForKey("hardness"), 0);
        EXPECT_FLOAT_EQ(values.floatForKey("opacity"), 0.5f);
        EXPECT_EQ(colorOfItem(glow->colorItem()), TavColor(1, 1, 1, 1));
    }
    EXPECT_EQ(effect("innerGlow")->properties()->integerForKey("position"), 1);
    // The outer glow has no such property at all, which is why the loop below asks for "position"
    // before setting it.
    EXPECT_EQ(effect("outerGlow")->properties()->propertyForKey("position"), nullptr);

    // Content parameters of the four techniques; the inner glow's colouring by its position.
    struct Case {
        // Type 1 makes the content a distance band and type 2 a blur. For the inner glow, position
        // leaves the content parameters alone and changes only the finalize: 1 gives reversed 0,
        // and 2 gives reversed 1. A bandPosition of 0 in a blur row, or the invertAlpha in a
        // distance row, is a filler that is not checked.
        const char* key;
        int type;
        int position;
        bool distance;
        int bandPosition;  // for the distance band
        int invertAlpha;   // for the blur
        int reversed;      // -1: the outer finalize, which takes none
    } cases[] = {
        {"outerGlow", 1, 1, true, 1, 0, -1},   {"outerGlow", 2, 1, false, 0, 0, -1}, {"innerGlow", 1, 1, true, 2, 0, 0},
        {"innerGlow", 1, 2, true, 2, 0, 1},    {"innerGlow", 2, 1, false, 0, 1, 0},  {"innerGlow", 2, 2, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " type " + std::to_string(c.type) + " position " + std::to_string(c.position));
        const auto glow = switchedOnKind(c.key);
        glow->setValueQuietForKey(float(c.type), "type");
        if (glow->properties()->propertyForKey("position")) glow->setValueQuietForKey(float(c.position), "position");
        glow->setValueQuietForKey(0.4f, "hardness");
        // Type and position decide what the operations are or how they are set up, so they are
        // invalidated by hand after the quiet changes. The next test sets "type" through the
        // properties and finds them invalid without this call.
        glow->invalidateOperations();
        updated(glow);
        const auto content = glow->contentNode()->operation();
        const QVariantMap& parameters = content->parameters();
        EXPECT_EQ(parameters.value("radius").toInt(), 10);
        EXPECT_FLOAT_EQ(parameters.value("hardness").toFloat(), 0.4f);
        if (c.distance) {
            EXPECT_TRUE(std::dynamic_pointer_cast<TavDistanceOperation>(content));
            EXPECT_EQ(parameters.value("position").toInt(), c.bandPosition);
            EXPECT_EQ(parameters.value("invertOutput").toInt(), 0);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<TavGaussianBlurOperation>(content));
            EXPECT_EQ(TavOperationParameters::pointValue(*content, "sourceOffset"), TavPoint(0, 0));
            EXPECT_EQ(parameters.value("invertAlpha").toInt(), c.invertAlpha);
        }
        const auto finalize = glow->finalizeNode()->operation();
        if (c.reversed < 0) {
            EXPECT_TRUE(std::dynamic_pointer_cast<TavEffectOuterFinalizeOperation>(finalize));
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<TavEffectInnerFinalizeOperation>(finalize));
            EXPECT_EQ(finalize->parameters().value("reversed").toInt(), c.reversed);
        }
        EXPECT_EQ(finalize->parameters().value("inputColor").value<TavColor>(), TavColor(1, 1, 1, 1));
    }
}

TEST_F(ShadowGlowTest, SwitchingTheTechniqueReplacesTheContentAndKeepsTheSettings)
{
    const auto glow = switchedOnKind("outerGlow");
    // Radius 7 and opacity 0.2 differ from the defaults of 10 and 0.5, so finding them after the
    // switch proves they were carried over and not reset.
    glow->setValueQuietForKey(7, "radius");
    glow->setValueQuietForKey(0.2f, "opacity");
    updated(glow);
    const auto blur = glow->contentNode()->operation();
    ASSERT_TRUE(std::dynamic_pointer_cast<TavGaussianBlurOperation>(blur));

    glow->properties()->setFloatForKey(1, "type");
    EXPECT_TRUE(glow->operationsAreInvalid());
    glow->updateParametersIfNecessary();
    const auto band = glow->contentNode()->operation();
    ASSERT_TRUE(std::dynamic_pointer_cast<TavDistanceOperation>(band));
    EXPECT_EQ(band->parameters().value("radius").toInt(), 7);
    EXPECT_FLOAT_EQ(glow->properties()->floatForKey("opacity"), 0.2f);
    // Opacity travels to the blend operation as its inputAlpha, while the colour goes to the
    // finalize operation as inputColor.
    EXPECT_FLOAT_EQ(glow->blendOperationForSingleInput()->parameters().value("inputAlpha").toFloat(), 0.2f);

    // The glows' radius follows a resize; the saved form carries what was set and reads back.
    layer->effects()->resizeWithScale({2, 0.5});
    // The smaller factor is 0.5: 7 * 0.5 = 3.5, which rounds to 4.
    EXPECT_EQ(glow->properties()->integerForKey("radius"), 4);
    const auto copy = TavEffects::createWithDictionaryMerger(layer->effects()->dictionaryValue(), nullptr);
    EXPECT_EQ(copy->outerGlowEffect()->properties()->integerForKey("type"), 1);
    EXPECT_EQ(copy->outerGlowEffect()->properties()->integerForKey("radius"), 4);
    EXPECT_FLOAT_EQ(copy->outerGlowEffect()->properties()->floatForKey("opacity"), 0.2f);
}

TEST_F(ShadowGlowTest, DropShadowFallsBelowTheSquare)
{
    // A 40 x 40 square over [12, 52): a hard black shadow 5 pixels down at half opacity.
    paintBlue(12, 8, 52, 48);
    // The square covers rows 8 to 47, so its shadow covers rows 13 to 52 and only rows 48 to 52
    // show. Row 50 is among them, and row 60 is past the end. Opacity keeps its default of one
    // half, so black over white gives 127.5, hence the grey of 128 with a tolerance of 1.
    const auto shadow = switchedOnKind("dropShadow");
    shadow->setValueQuietForKey(1, "radius");
    shadow->setValueQuietForKey(1, "hardness");
    const Pixel grey{128, 128, 128, 255};
    for (const int x : {14, 32, 50}) {
        expectNear(render({double(x), 50}), grey, "3 px below the bottom edge", 1);
        expectNear(render({double(x), 6}), kWhitePaper, "above the square", 0);
        expectNear(render({double(x), 40}), kBlueSquare, "the square covers its shadow", 0);
    }
    expectNear(render({32, 60}), kWhitePaper, "beyond the shadow", 0);
}

TEST_F(ShadowGlowTest, InnerShadowDarkensTheEdgeFacingAwayFromTheLight)
{
    paintBlue(12, 12, 52, 52);
    const auto shadow = switchedOnKind("innerShadow");
    shadow->setValueQuietForKey(1, "radius");
    shadow->setValueQuietForKey(1, "hardness");
    // Full opacity makes the shadowed pixel plain black instead of a mix with the blue. Row 14
    // reads row 9, above the square's top at 12, and is shadowed; rows 32 and 50 read rows 27 and
    // 45, both inside, and stay blue.
    shadow->setValueQuietForKey(1, "opacity");
    // The source is read 5 pixels up: the top rows inside the square see the outside.
    expectNear(render({32, 14}), kBlackInk, "inside the top edge", 1);
    expectNear(render({32, 32}), kBlueSquare, "the middle", 0);
    expectNear(render({32, 50}), kBlueSquare, "inside the bottom edge", 0);
    expectNear(render({32, 8}), kWhitePaper, "outside the square", 0);
}

TEST_F(ShadowGlowTest, GlowsByDistanceGrowAHardOutlineAndFillOrEmptyTheMiddle)
{
    // Outer, radius 3, hardness 1: three black pixels around the square, then the paper.
    paintBlue(16, 16, 48, 48);
    const auto outer = switchedOnKind("outerGlow");
    // The first entry fixes the list's element type as a pair of a key and a float, and the bare
    // braces after it convert to that type.
    for (const auto& [key, value] : {std::pair{"type", 1.0f}, {"radius", 3}, {"hardness", 1}, {"opacity", 1}}) outer->setValueQuietForKey(value, key);
    // The default white glow could not be told from the white paper.
    outer->setColorItem(TavColorPresetItem::blackColor());
    // The square covers columns and rows 16 to 47. Three pixels out on the left are columns 15, 14
    // and 13, so 12 is paper; below, they are rows 48 to 50, so 51 is paper.
    for (const auto& [point, expected] : {std::pair{TavPoint{15, 32}, kBlackInk}, {TavPoint{13, 32}, kBlackInk}, {TavPoint{12, 32}, kWhitePaper},
                                          {TavPoint{32, 50}, kBlackInk}, {TavPoint{32, 51}, kWhitePaper}, {TavPoint{32, 32}, kBlueSquare}})
        expectNear(render(point), expected, "outer glow", 1);
    // Switched off so that the pictures from here on show the inner glow alone.
    outer->setValueQuietForKey(0, "enabled");

    // Inner, Center, radius 5, hardness 1: the band reaches 5 pixels in from each side, so a wide
    // square glows in its middle and a bar 6 pixels wide not at all.
    const auto inner = switchedOnKind("innerGlow");
    for (const auto& [key, value] : {std::pair{"type", 1.0f}, {"position", 2}, {"radius", 5}, {"hardness", 1}, {"opacity", 1}})
        inner->setValueQuietForKey(value, key);
    inner->setColorItem(TavColorPresetItem::blackColor());
    inner->invalidateOperations();
    // Column 32 is 16 pixels from the nearest side, well past the band, and is filled. Column 17
    // is the second one in, still within the band, which stays empty at this position.
    expectNear(render({32, 32}), kBlackInk, "middle of the wide square", 1);
    expectNear(render({17, 32}), kBlueSquare, "by the edge of the wide square", 1);
    paintBlue(29, 8, 35, 56);
    // The bar covers columns 29 to 34, so none of its pixels is more than three from a side. The
    // bands from both sides overlap and leave no middle to fill.
    for (const double x : {29.0, 31.0, 32.0, 34.0}) expectNear(render({x, 32}), kBlueSquare, "across the narrow bar", 1);

    // Edge: the band itself, black at the edge.
    inner->setValueQuietForKey(1, "position");
    inner->invalidateOperations();
    expectNear(render({29, 32}), kBlackInk, "the bar's edge", 1);
}

TEST_F(ShadowGlowTest, OuterGlowByBlurFadesAwayFromTheLayer)
{
    // Type, radius and hardness stay at their defaults, a soft blur of radius 10. Columns 15 and
    // 10 are the first and sixth pixels outside the square, and column 2 is the fourteenth, out of
    // reach.
    paintBlue(16, 16, 48, 48);
    const auto glow = switchedOnKind("outerGlow");
    glow->setValueQuietForKey(1, "opacity");
    glow->setColorItem(TavColorPresetItem::blackColor());
    const Pixel near = render({15, 32});
    const Pixel farther = render({10, 32});
    // Black over white lowers the red channel, so a smaller value means a stronger glow. Only the
    // order is checked, which leaves the exact falloff of the blur open.
    EXPECT_LT(near[0], farther[0]) << "darker by the edge";
    EXPECT_LT(farther[0], 255) << "still within the radius";
    expectNear(render({2, 32}), kWhitePaper, "beyond the radius", 1);
    expectNear(render({32, 32}), kBlueSquare, "behind the layer", 0);
}

}  // namespace
}  // namespace shadowglowtest
