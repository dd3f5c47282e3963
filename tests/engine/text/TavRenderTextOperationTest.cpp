/*
 * Checks how the render operation turns attributed strings into boxes, hit tests and pixels. The
 * first tests call the operation directly, with the resolution, transform and text width as
 * arguments, and compare its rectangles with the layout in points. The later ones build text
 * layers through the fixture and read their tiles back, upright, rotated, while transforming and
 * while typing. Measured ink boxes stand in for reference images, so the tolerances allow for
 * antialiased edges.
 */
#include "tests/engine/text/TextLayerFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavTextLayout.h"

namespace {

using RenderTextTest = TextLayerTest;

std::shared_ptr<TavRenderTextOperation> operation() { return TavOperation2::createOperation<TavRenderTextOperation>(); }

TEST_F(RenderTextTest, PointsBecomePixelsAtTheResolutionAndTheTextWidthIsInDocumentPixels)
{
    // The box in points is the base of the expectations below: at 72 ppi a point is a pixel, at
    // 144 ppi it is two. A text width of 0 sets no box width, so the box takes the width of the
    // text.
    const auto render = operation();
    const TavAttributedString hello = text("Hello", 20);
    const TavRect points = render->textualInPointsForStringTextWidth(hello, 0);
    ASSERT_GT(points.width(), 10);
    struct Case {
        float ppi;
        float textWidth;
        TavSize size;
    };
    for (const Case& c : {Case{72, 0, points.size}, Case{144, 0, TavSize(points.width() * 2, points.height() * 2)},
                          // 144 pixels at 144 ppi are a 72-point box, whatever the used width.
                          Case{144, 144, TavSize(144, points.height() * 2)}}) {
        // The translation belongs to the transform and is already in pixels, so the corner stays
        // at (10, 20) at both resolutions.
        const TavRect box = render->rectInPixelsForStringPpiTransformTextWidth(hello, c.ppi, QTransform::fromTranslate(10, 20), c.textWidth);
        EXPECT_NEAR(box.minX(), 10, 1e-9) << c.ppi;
        EXPECT_NEAR(box.minY(), 20, 1e-9) << c.ppi;
        EXPECT_NEAR(box.width(), c.size.width, 1e-4) << c.ppi << " " << c.textWidth;
        EXPECT_NEAR(box.height(), c.size.height, 1e-4) << c.ppi << " " << c.textWidth;
    }
    // A width that is given becomes the frame's width unchanged.
    EXPECT_EQ(render->frameForStringInPointsTextWidth(hello, 72).width(), 72);
    EXPECT_EQ(render->frameForStringInPointsTextWidth(hello, 0).width(), points.width());
    // An empty string has nothing to lay out and yields the zero rectangle, without even the
    // margin.
    EXPECT_EQ(render->renderingRectInPointsForStringTextWidth(TavAttributedString(), 0), TavRect::zero());
}

TEST_F(RenderTextTest, TheRenderingRectangleHasAPixelOfMarginAroundTheInk)
{
    const auto render = operation();
    // "Å" reaches above its line box; "g" below it.
    const TavAttributedString string = text(QStringLiteral("\u00c5g"), 48);
    // The ink is measured in points by a layout of its own, then scaled below. With ink starting
    // at 2 points, 144 ppi gives 2 * 2 - 1 = 3, so the rendering rectangle must start at 3 or
    // before. The margin is one pixel, not one point, at either resolution.
    const TavRect ink = TavTextLayout(string, 0, &TavLayoutManagerDelegate::sharedInstance()).renderingRawRect();
    for (float ppi : {72.0f, 144.0f}) {
        const double scale = ppi / 72;
        const TavRect rendering = render->renderingRectInPixelsForStringPpiTransformTextWidth(string, ppi, QTransform(), 0);
        EXPECT_LE(rendering.minX(), ink.minX() * scale - 1 + 1e-9) << ppi;
        EXPECT_LE(rendering.minY(), ink.minY() * scale - 1 + 1e-9) << ppi;
        EXPECT_GE(rendering.maxX(), ink.maxX() * scale + 1 - 1e-9) << ppi;
        EXPECT_GE(rendering.maxY(), ink.maxY() * scale + 1 - 1e-9) << ppi;
    }
}

TEST_F(RenderTextTest, HitTestsFollowTheGlyphsAndTheLayoutBox)
{
    const auto render = operation();
    const TavAttributedString string = text("Hello", 40);
    const QTransform at = QTransform::fromTranslate(50, 60);
    const TavRect box = render->rectInPixelsForStringPpiTransformTextWidth(string, 72, at, 0);
    // The middle of the line keeps the vertical position out of the question, so x alone decides
    // the index.
    const double y = box.midY();
    struct Case {
        double x;
        qint64 index;
    };
    // The last glyph's right half puts the caret after it; a glyph's left half before it.
    for (const Case& c : {Case{box.maxX() - 2, 5}, Case{box.minX() + 2, 0}, Case{box.maxX() + 30, 5}})
        EXPECT_EQ(render->glyphIndexForStringAtLocationWithPpiWithTransformTextWidth(string, {c.x, y}, 72, at, 0), c.index) << c.x;
    // Touching is decided by the layout box: one pixel inside its left edge counts, even where no
    // ink lies, and one pixel outside does not.
    EXPECT_TRUE(render->isTouchingForStringAtLocationWithPpiWithTransformTextWidth(string, {box.minX() + 1, y}, 72, at, 0));
    EXPECT_FALSE(render->isTouchingForStringAtLocationWithPpiWithTransformTextWidth(string, {box.minX() - 1, y}, 72, at, 0));
    EXPECT_FALSE(render->isTouchingForStringAtLocationWithPpiWithTransformTextWidth(string, {box.midX(), box.maxY() + 1}, 72, at, 0));
    // A transform that cannot be inverted touches nothing.
    EXPECT_FALSE(render->isTouchingForStringAtLocationWithPpiWithTransformTextWidth(string, {50, 60}, 72, QTransform(0, 0, 0, 0, 50, 60), 0));
}

TEST_F(RenderTextTest, BlackTextIsOpaqueOnItsStemsWithStraightAlphaAtItsEdges)
{
    const auto layer = textLayer(text("Hg", 48));
    const TavRect bounds = layer->contentBoundsInDocumentSpace();
    ASSERT_FALSE(bounds.isNull());
    // At rest the layer's tiles cover just the content bounds, in contrast to the whole image
    // while transforming.
    EXPECT_EQ(layer->rectInDocumentSpace(), bounds);

    int opaque = 0, edges = 0;
    for (double y = bounds.minY(); y < bounds.maxY(); ++y) {
        for (double x = bounds.minX(); x < bounds.maxX(); ++x) {
            const Pixel p = pixel(*layer, {x, y});
            if (p.a == 255) ++opaque;
            if (p.a > 0 && p.a < 255) ++edges;
            // Straight alpha: partly covered pixels keep the text colour.
            if (p.a > 0) {
                // One step of tolerance per channel allows for rounding when the colour is divided
                // by a small alpha. Colour still multiplied with its alpha could not be told apart
                // with black text, but a light fringe would fail here.
                EXPECT_TRUE(p.r <= 1 && p.g <= 1 && p.b <= 1) << x << ", " << y << ": " << p.r << " a " << p.a;
            }
        }
    }
    EXPECT_GT(opaque, 300);
    EXPECT_GT(edges, 20);
    // The H's stems: the cap height of DejaVu Sans (0.729 em) stands on the baseline.
    const TavRect hBox = inkBox(*layer, TavRect(bounds.minX(), bounds.minY(), 36, bounds.height()));
    EXPECT_NEAR(hBox.height(), 0.729 * 48, 1.5);
    // The layer's origin is at y = 100 and the baseline lies one ascent below it; the top of the H
    // is a cap height above that baseline, 0.729 * 48 = 35 pixels.
    EXPECT_NEAR(hBox.minY(), 100 + layer->attributedString()->firstLineAscentForTextWidth(0) - 0.729 * 48, 1.5);
    EXPECT_EQ(pixel(*layer, {hBox.minX() + 2, hBox.midY()}).a, 255);
    // Outside the rendering rectangle nothing is drawn.
    EXPECT_EQ(pixel(*layer, {bounds.minX() - 1, bounds.midY()}).a, 0);
}

TEST_F(RenderTextTest, TilesTheTextDoesNotReachAreClearAndPlain)
{
    const auto layer = textLayer(text("Hg", 48));
    // While transforming the buffer covers the whole image: the other tiles render empty.
    layer->startTransformingWithClass({});
    layer->generateTextLayerBuffer();
    const auto tiles = layer->levelOneTiles()->allStorages();
    ASSERT_EQ(tiles.size(), 4u);
    int plain = 0;
    for (const auto& tile : tiles) {
        const bool reached = tile->rectInDocumentSpace().intersects(layer->preciseRenderingBoundsInDocumentSpace());
        if (reached) continue;
        ++plain;
        EXPECT_TRUE(tile->plainColor().has_value());
        // The opaque fallback makes a tile without a plain colour fail here too, rather than
        // reading an empty optional.
        EXPECT_EQ(tile->plainColor().value_or(TavColor(1, 1, 1, 1)).a, 0);
    }
    // The text starts at (100, 100) and is small, so it reaches one of the four tiles.
    EXPECT_EQ(plain, 3);
    layer->endTransforming();
    EXPECT_EQ(layer->rectInDocumentSpace(), layer->contentBoundsInDocumentSpace());
}

TEST_F(RenderTextTest, ARotatedLayerDrawsItsStemRotated)
{
    const auto upright = textLayer(text("l", 100));
    const TavRect stem = inkBox(*upright, upright->contentBoundsInDocumentSpace());
    // A stem clearly taller than wide is needed, or the swap of width and height below would prove
    // nothing.
    ASSERT_GT(stem.height(), 3 * stem.width());

    // This matrix maps (x, y) to (500 - y, 500 + x), so a stem top 15 pixels below the origin ends
    // up at x = 485.
    QTransform turned(0, 1, -1, 0, 500, 500);  // a quarter turn about the text's origin
    const auto rotated = textLayer(text("l", 100), turned);
    const TavRect lying = inkBox(*rotated, rotated->contentBoundsInDocumentSpace());
    EXPECT_NEAR(lying.width(), stem.height(), 1.5);
    EXPECT_NEAR(lying.height(), stem.width(), 1.5);
    // The top of the stem, right of the origin before, lies left of it after.
    EXPECT_NEAR(lying.maxX(), 500 - (stem.minY() - 100), 1.5);
}

TEST_F(RenderTextTest, WhileTypingTheLayersTilesAreClear)
{
    const auto layer = textLayer(text("Hg", 48));
    // Typing is started on the image and not on a layer, so the layer has to be the active one
    // first.
    image->layers().activateMerger(layer);
    const TavRect bounds = layer->contentBoundsInDocumentSpace();
    ASSERT_FALSE(inkBox(*layer, bounds).isNull());
    image->sessions().startTyping();
    EXPECT_TRUE(inkBox(*layer, bounds).isNull());
    // Clear tiles hold a plain colour instead of pixels.
    for (const auto& tile : layer->levelOneTiles()->allStorages()) EXPECT_TRUE(tile->plainColor().has_value());
    image->sessions().endTyping();
    EXPECT_FALSE(inkBox(*layer, bounds).isNull());
}

}  // namespace
