/*
 * Exercises text layers through their life: creation, moving, typing, transforming, undo, resizing
 * of the image, colour conversion, and writing to and reading from dictionaries. Layers come
 * either from the fixture's textLayer or, for the document tests, from hand-built dictionaries
 * passed through readLayer. A recurring rule is that a committed scale ends up in the font sizes
 * and the text width, while the matrix keeps rotation and position. After a change settles, the
 * rectangle covered by tiles must again equal the content bounds. Bad stored data must yield a
 * layer and an error on the image.
 */
#include "tests/engine/text/TextLayerFixture.h"

#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorageManager.h"
#include "util/TavColorManagementHandles.h"
#include "util/TavErrorAdditions.h"
#include "util/TavPerspectiveTransform.h"
#include "util/TavResources.h"

#include <QUuid>

#include <numbers>

namespace {

// Transform sessions take a perspective matrix, so the tests' affine drags are widened here.
TavPerspectiveTransform perspective(const QTransform& affine) { return TavPerspectiveTransformFromAffineTransform(affine); }

// ---- Creation, bounds and the graph ---------------------------------------------------------------

TEST_F(TextLayerTest, ANewLayerSitsOnTheNearestWholePixelAndShowsInTheDocument)
{
    // Halves round away from zero: 10.5 gives 11 and -3.5 gives -4.
    const auto layer = TavTextLayer::createWithImageStringOrigin(image, text("Hi"), {10.5, -3.5});
    EXPECT_EQ(layer->transform(), QTransform::fromTranslate(11, -4));
    EXPECT_EQ(layer->origin(), TavPoint(11, -4));
    EXPECT_FALSE(layer->isPlaceholder());
    EXPECT_EQ(layer->contentNode()->name(), "Text");
    layer->setName("Greeting");
    EXPECT_EQ(layer->contentNode()->name(), "Greeting Context");
    EXPECT_EQ(layer->description(), "Greeting Text Layer oper:TavRenderTextOperation");
    const QImage icon = layer->thumbnailWithSizeScaleBgColor({200, 100}, 2, TavColor(1, 1, 1, 1));
    EXPECT_FALSE(icon.isNull());
    // The thumbnail is a fixed icon: neither the text nor the requested size, scale and colour
    // change it.
    EXPECT_EQ(icon, TavResources::imageNamed("TextLayerThumbnail"));

    // In the document its pixels reach the display.
    attach(layer, nullptr);
    image->layers().activateMerger(layer);
    const TavRect ink = inkBox(*layer, layer->contentBoundsInDocumentSpace());
    ASSERT_FALSE(ink.isNull());
    // One pixel in from the ink's left edge, at half its height, lies on the left stem of the "H",
    // so the sample cannot fall into a gap between letters.
    const auto sampled = TavImageGeometry::sampleColorInMergerAtPoint(layer, {ink.minX() + 1, ink.midY()});
    ASSERT_TRUE(sampled);
    EXPECT_GT(sampled->a, 0.5);
}

TEST_F(TextLayerTest, MovingShiftsTheTilesWithoutRendering)
{
    const auto layer = textLayer(text("Hg"));
    const TavRect before = layer->rectInDocumentSpace();
    const TavRect ink = inkBox(*layer, before);
    layer->startMoving();
    // The layer starts at (100, 100), so the move is by (30, -10).
    layer->setOrigin({130, 90});
    EXPECT_EQ(layer->transform(), QTransform::fromTranslate(130, 90));
    EXPECT_EQ(layer->rectInDocumentSpace(), before.offsetBy(30, -10));
    // Equality without tolerance is possible because the move is by whole pixels, which takes
    // every drawn pixel along unchanged. Rendering again at a fractional position would give
    // different edges.
    EXPECT_EQ(inkBox(*layer, layer->rectInDocumentSpace()), ink.offsetBy(30, -10));
    layer->endMoving();
}

// ---- Commits ------------------------------------------------------------------------------------------

TEST_F(TextLayerTest, CommittingBlankTypingChangesNothing)
{
    const auto layer = textLayer(text("keep"));
    const int before = undoSteps();
    // Spaces and line breaks alone count as blank. The width typed along with them must be dropped
    // too, or the commit would narrow or widen a text that it otherwise leaves alone.
    layer->setTypingString(text(" \n  \n"));
    layer->setTypingTextWidth(300);
    layer->applyTypingWithUndoTitle("Edit Text");
    EXPECT_EQ(layer->string(), "keep");
    EXPECT_EQ(layer->textWidth(), 0);
    EXPECT_EQ(layer->transform(), QTransform::fromTranslate(100, 100));
    // No undo step may be added either, since undoing it would visibly do nothing.
    EXPECT_EQ(undoSteps(), before);
}

TEST_F(TextLayerTest, UndoOfATextChangeRestoresTextAndTransformTogether)
{
    const auto layer = textLayer(text("old"));
    const QTransform before = layer->transform();
    // Text and transform go in through one call and have to come back with a single undo; a step
    // for each would leave the old text at the new place in between.
    layer->setStringAndTransform(text("new text"), QTransform::fromTranslate(40, 50));
    endTurn();
    EXPECT_EQ(layer->string(), "new text");
    image->undoManager()->undo();
    EXPECT_EQ(layer->string(), "old");
    EXPECT_EQ(layer->transform(), before);
    // Undo has to refresh the tiles as well as the values, or the layer would keep showing the
    // area of the new text.
    EXPECT_EQ(layer->rectInDocumentSpace(), layer->contentBoundsInDocumentSpace());
    image->undoManager()->redo();
    EXPECT_EQ(layer->string(), "new text");
    EXPECT_EQ(layer->transform(), QTransform::fromTranslate(40, 50));
}

TEST_F(TextLayerTest, ACommittedScaleGoesIntoTheFontsAndTheWidth)
{
    struct Case {
        double angle;
        double scale;
    };
    for (const Case& c : {Case{0, 2}, Case{30, 2}, Case{-90, 0.5}}) {
        // Two runs of different sizes show that the scale is applied to each run and not replaced
        // by one common size.
        auto string = text("ab", 20);
        string.addAttributeValueRange(TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans-Bold", 30}), {1, 1});
        const auto layer = textLayer(string);
        layer->properties()->setFloatForKey(150, TavTextLayer::kTextWidth);
        endTurn();
        layer->startTransformingWithClass({});
        QTransform drag;
        drag.rotate(c.angle);
        // QTransform puts a later call in front of the earlier ones, so points are scaled first
        // and rotated afterwards. As the scale is uniform it can be separated from the rotation,
        // whatever the angle.
        drag.scale(c.scale, c.scale);
        layer->setPerspectiveTransform(perspective(drag));
        // The commit has to come before endTransforming, which on its own restores the transform
        // from before the session.
        layer->applyTransforming();
        layer->endTransforming();

        // For the case of -90 degrees and scale 0.5 the sizes become 10 and 15 and the width 75.
        EXPECT_EQ(fontSizes(*layer), (std::vector<double>{20 * c.scale, 30 * c.scale})) << c.angle;
        EXPECT_FLOAT_EQ(layer->textWidth(), float(150 * c.scale)) << c.angle;
        const QTransform& t = layer->transform();
        const double radians = c.angle * std::numbers::pi / 180;
        // What remains in the matrix is a pure rotation of length 1, as the fonts have taken up
        // the scale.
        EXPECT_NEAR(t.m11(), std::cos(radians), 1e-9) << c.angle;
        EXPECT_NEAR(t.m12(), std::sin(radians), 1e-9) << c.angle;
        EXPECT_NEAR(t.m22(), std::cos(radians), 1e-9) << c.angle;
        // The origin goes through the whole drag, scale included: at 0 degrees and scale 2, (100,
        // 100) lands on (200, 200).
        const QPointF origin = (QTransform::fromTranslate(100, 100) * drag).map(QPointF(0, 0));
        EXPECT_NEAR(t.dx(), origin.x(), 1e-9);
        EXPECT_NEAR(t.dy(), origin.y(), 1e-9);
        EXPECT_EQ(layer->rectInDocumentSpace(), layer->contentBoundsInDocumentSpace());
    }
}

TEST_F(TextLayerTest, CancellingATransformRestoresItExactly)
{
    // Skewed, unevenly scaled and off the pixel grid, so a restore that rounds, or that splits the
    // matrix into parts and rebuilds it, would show.
    QTransform odd(0.7, 0.3, -0.2, 1.1, 100.25, 99.75);
    const auto layer = textLayer(text("Hg"), odd);
    layer->startTransformingWithClass({});
    // During a session the tiles cover the whole image, whatever the text's own bounds are.
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 1024, 1024));
    layer->setPerspectiveTransform(perspective(QTransform(2, 0, 0, 3, 17, -5)));
    EXPECT_NE(layer->transform(), odd);
    // Ending without applyTransforming is the cancel. The comparison is exact: multiplying by an
    // inverse could miss the old matrix in the last digits.
    layer->endTransforming();
    EXPECT_EQ(layer->transform(), odd);
    EXPECT_EQ(layer->rectInDocumentSpace(), layer->contentBoundsInDocumentSpace());
}

TEST_F(TextLayerTest, ACommitThatSquashesTheBoxToALineIsRefused)
{
    const auto layer = textLayer(text("flat", 24));
    layer->properties()->setFloatForKey(80, TavTextLayer::kTextWidth);
    const QTransform before = layer->transform();
    layer->startTransformingWithClass({});
    // The second row is 0, so every point lands on y = 0 and the box loses its height. Such a
    // matrix has no inverse and no usable font scale.
    layer->setPerspectiveTransform(perspective(QTransform(1, 0, 0, 0, 0, 0)));
    layer->applyTransforming();
    layer->endTransforming();
    // The refusal must cover transform, font size and width alike; the width would otherwise be
    // changed by a commit that did not take place.
    EXPECT_EQ(layer->transform(), before);
    EXPECT_EQ(fontSizes(*layer), std::vector<double>{24});
    EXPECT_EQ(layer->textWidth(), 80);
    EXPECT_FALSE(layer->contentBoundsInDocumentSpace().isNull());
}

TEST_F(TextLayerTest, ResetTransformCentresTheUnrotatedTextOnTheFormerCentre)
{
    const auto layer = textLayer(text("Centre", 40), QTransform(0, 1, -1, 0, 500, 300));
    // The reset is called on the image's layers without naming one, so it needs the active layer.
    image->layers().activateMerger(layer);
    const TavRect turned = layer->contentBoundsInDocumentSpace();
    image->layers().resetLayerTransform();
    const QTransform& t = layer->transform();
    // The turned matrix has scale 1, so a reset can only take away the rotation and move the text.
    EXPECT_TRUE(t.m11() == 1 && t.m12() == 0 && t.m21() == 0 && t.m22() == 1);
    const TavRect reset = layer->contentBoundsInDocumentSpace();
    // One pixel of tolerance, since the bounds of the turned and the upright text are found
    // separately.
    EXPECT_NEAR(reset.midX(), turned.midX(), 1);
    EXPECT_NEAR(reset.midY(), turned.midY(), 1);
    EXPECT_EQ(undoTitle(), "Reset Transform");
    image->undoManager()->undo();
    EXPECT_EQ(layer->transform(), QTransform(0, 1, -1, 0, 500, 300));
}

// ---- Image changes --------------------------------------------------------------------------------

TEST_F(TextLayerTest, ImageResizesScaleTheFontsForTheNewPixelSize)
{
    struct Case {
        TavSize size;
        int resolution;
        double fontSize;
        double translation;
    };
    // Doubling the pixels at 72 ppi doubles the font size and the position: 20 to 40 and 100 to
    // 200. Going to 144 ppi with the pixels unchanged makes a point cover two pixels, so 10 points
    // now draw what 20 did and the position stays.
    for (const Case& c : {Case{{2048, 2048}, 72, 40, 200}, Case{{1024, 1024}, 144, 10, 100}}) {
        // The resize changes size and resolution for good, so each case needs an image of its own.
        image = TavImage3::createWithSize({1024, 1024});
        const auto layer = textLayer(text("Size", 20));
        layer->properties()->setFloatForKey(100, TavTextLayer::kTextWidth);
        const TavRect before = layer->contentBoundsInDocumentSpace();
        image->geometry().resizeToInterpolationResolution(c.size, 1, c.resolution);
        EXPECT_EQ(fontSizes(*layer), std::vector<double>{c.fontSize}) << c.resolution;
        // The width shrinks or grows in step with the font, which keeps the line breaks: 100
        // becomes 200 in the first case and 50 in the second.
        EXPECT_FLOAT_EQ(layer->textWidth(), float(100 * c.fontSize / 20)) << c.resolution;
        EXPECT_EQ(layer->transform(), QTransform::fromTranslate(c.translation, c.translation)) << c.resolution;
        EXPECT_EQ(layer->resolution(), c.resolution);
        // The text keeps its place in the picture: twice as large at 200 %, as large at 144 ppi.
        const double grown = c.size.width / 1024;
        // The margin of one pixel on either side does not scale. It is taken off first and added
        // again: a width of 62 at 200 % gives 60 * 2 + 2 = 122.
        EXPECT_NEAR(layer->contentBoundsInDocumentSpace().width(), (before.width() - 2) * grown + 2, 2) << c.resolution;
    }
}

TEST_F(TextLayerTest, ACanvasResizeMovesARotatedLayerByTheOffset)
{
    const QTransform turned(0.6, 0.8, -0.8, 0.6, 300.5, 200.25);
    const auto layer = textLayer(text("Move"), turned);
    // What a canvas resize asks of the layer tree.
    image->rootLayers()->offsetBy({37, -12});
    // The offset is added to the translation in document space, not along the turned axes, and the
    // fractions survive: 300.5 + 37 = 337.5 and 200.25 - 12 = 188.25.
    EXPECT_EQ(layer->transform(), QTransform(0.6, 0.8, -0.8, 0.6, 337.5, 188.25));
}

TEST_F(TextLayerTest, MatchingAProfileConvertsTheTextColourAsLcmsDoesAndUndoes)
{
    // Three different components, so that swapped channels or a conversion to grey would be
    // noticed.
    const TavColor orange(1, 0.5, 0.25, 1);
    const auto layer = textLayer(text("Warm", 30, orange));
    const QString target = QStringLiteral("Linear sRGB");
    // The profile has to be found by name first; without its data the expected colour below could
    // not be computed.
    ASSERT_TRUE(ColorProfileUtils::hasProfileDataForProfileWithName(target));
    ASSERT_TRUE(image->geometry().matchColorProfileWithName(target));
    endTurn();

    const QByteArray data = ColorProfileUtils::profileDataForProfileWithName(target);
    // The expected colour is worked out with lcms directly, from sRGB to the target with
    // perceptual intent. The double format takes components from 0 to 1, the range TavColor uses
    // here.
    const TavColorProfileHandle srgb(cmsCreate_sRGBProfile());
    const TavColorProfileHandle linear(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    const TavColorTransformHandle convert(cmsCreateTransform(srgb.get(), TYPE_RGB_DBL, linear.get(), TYPE_RGB_DBL, INTENT_PERCEPTUAL, 0));
    double in[3] = {orange.r, orange.g, orange.b}, out[3] = {};
    cmsDoTransform(convert.get(), in, out, 1);
    const auto color = layer->attributedString()->attributeAtIndex(TavAttributedString::foregroundColorAttributeName, 0).value<TavTextColor>();
    // The tolerance is one step of an 8-bit channel.
    EXPECT_NEAR(color.components.r, out[0], 1.0 / 255);
    EXPECT_NEAR(color.components.g, out[1], 1.0 / 255);
    EXPECT_NEAR(color.components.b, out[2], 1.0 / 255);

    image->undoManager()->undo();
    const auto restored = layer->attributedString()->attributeAtIndex(TavAttributedString::foregroundColorAttributeName, 0).value<TavTextColor>();
    // Exact, because undo must bring back the stored colour; converting back from the target
    // profile could leave a rounding error.
    EXPECT_EQ(restored.components, orange);
}

// ---- Document form --------------------------------------------------------------------------------

QVariantMap jsonText(const QString& string, const QVariantList& runs)
{
    // The document's JSON form of a text: the characters once, and beside them the list of
    // attribute runs.
    return {{"string", string}, {"attributes", runs}};
}

// The size is a variant so that tests can store values such as NaN; the range is written as
// location and length, not as start and end.
QVariantMap jsonRun(int location, int length, const QString& font, const QVariant& size)
{
    return {{"range", QVariantList{location, length}}, {"attributes", QVariantMap{{"font", QVariantMap{{"name", font}, {"size", size}}}}}};
}

// A complete text-layer dictionary with an identity matrix moved to (20, 30) and a new identifier
// on each call. Entries in extra replace the defaults of the same key, so a test can swap in a
// single bad matrix element.
QVariantMap layerDictionary(const QVariantMap& extra)
{
    QVariantMap dictionary{{"type", "text"}, {"name", "T"}, {"identifier", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"a", 1.0}, {"b", 0.0}, {"c", 0.0}, {"d", 1.0}, {"tx", 20.0}, {"ty", 30.0}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) dictionary.insert(it.key(), it.value());
    return dictionary;
}

// Goes through the general factory, which picks the class from "type"; the result is null if that
// is not a text layer.
std::shared_ptr<TavTextLayer> readLayer(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image)
{
    return std::dynamic_pointer_cast<TavTextLayer>(TavMerger::createWithDictionaryImage(dictionary, image));
}

TEST_F(TextLayerTest, WritesItsTransformTheJSONTextAndOneFontNamePerRun)
{
    auto string = text("ab", 20);
    string.addAttributeValueRange(TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans-Bold", 20}), {1, 1});
    // The matrix elements are exact in binary, so the comparison below needs no tolerance.
    const auto layer = textLayer(string, QTransform(0.5, 0.25, -0.25, 0.5, 3.5, 4.5));
    const QVariantMap written = layer->dictionaryValue();
    EXPECT_EQ(written.value("type"), "text");
    const QVariantList matrix{written.value("a"), written.value("b"), written.value("c"), written.value("d"), written.value("tx"),
                              written.value("ty")};
    EXPECT_EQ(matrix, (QVariantList{0.5, 0.25, -0.25, 0.5, 3.5, 4.5}));
    EXPECT_EQ(written.value("format"), "json");
    // The names follow the runs in order, here "a" regular and "b" bold.
    EXPECT_EQ(written.value("fonts"), (QVariantList{"DejaVuSans", "DejaVuSans-Bold"}));
    EXPECT_EQ(written.value("string").toMap(), string.jsonDict());

    const auto read = readLayer(written, image);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read->attributedString(), string);
    EXPECT_EQ(read->transform(), layer->transform());
    // A round trip with fonts that are present must not leave even a missing-font error on the
    // image.
    EXPECT_FALSE(image->error());
}

TEST_F(TextLayerTest, MissingFontsReadAsTheDefaultFontAndAreReportedOnceInOneError)
{
    // Three sizes keep the runs apart, so the one missing name is met three times. The sizes must
    // survive although the font is replaced.
    const QVariantMap first = layerDictionary(
        {{"format", "json"},
         {"string", jsonText("abc", {jsonRun(0, 1, "Nope-Font", 12), jsonRun(1, 1, "Nope-Font", 14), jsonRun(2, 1, "Nope-Font", 16)})}});
    const auto one = readLayer(first, image);
    ASSERT_TRUE(one && image->error());
    EXPECT_EQ(image->error()->code, tlerror::TLDocumentErrorMissingFonts);
    EXPECT_EQ(TavTextLayer::extractMissingFontsFromError(*image->error()), QStringList{"Nope-Font"});
    EXPECT_EQ(fontSizes(*one), (std::vector<double>{12, 14, 16}));
    for (const QVariant& font : one->attributedString()->fontsNamesInRange({0, 3})) EXPECT_EQ(font, "DejaVuSans");

    // The RTF of an older document, with fonts the machine lacks; one font-table entry names no
    // character set.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fnil\\fcharset0 Foo (Bar), Baz;\\f1\\fnil\\fcharset0 Nope-Font;\\f2\\fnil No-Charset;}"
        "\\f0\\fs40 Hi \\f1 there\\f2 !}");
    // Read into the same image, whose error already lists Nope-Font. The second layer's names join
    // that error instead of replacing it, and the name found in both is listed once.
    const auto two = readLayer(layerDictionary({{"format", "rtf"}, {"string", rtf}}), image);
    ASSERT_TRUE(two && two->attributedString());
    EXPECT_EQ(two->string(), "Hi there!");
    for (const QVariant& font : two->attributedString()->fontsNamesInRange({0, 9})) EXPECT_EQ(font, "DejaVuSans");
    QStringList names = TavTextLayer::extractMissingFontsFromError(*image->error());
    // Sorted, because the order in which the names are collected is not part of what is checked.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Foo (Bar), Baz", "No-Charset", "Nope-Font"}));
    EXPECT_EQ(image->error()->code, tlerror::TLDocumentErrorMissingFonts);
    EXPECT_EQ(image->error()->recoverySuggestion.count("Nope-Font"), 1);
}

TEST_F(TextLayerTest, NamesAreReadFromTheRecoveryTextOnlyWithoutTheirList)
{
    TavError error = tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorMissingFonts, {{"fonts", QStringList{"A", "B"}}});
    // With the list gone from userInfo, the names can only come from the recovery text.
    error.userInfo.clear();
    EXPECT_EQ(TavTextLayer::extractMissingFontsFromError(error), (QStringList{"A", "B"}));
    TavError wrapper(TavError::kDomain, 100, "Could not write");
    // A save error may wrap the missing-font error, so the search has to follow the underlying
    // error; the wrapper itself names no fonts.
    wrapper.underlying = std::make_shared<TavError>(
        tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorMissingFonts, {{"fonts", QStringList{"Foo (Bar), Baz"}}}));
    EXPECT_EQ(TavTextLayer::extractMissingFontsFromError(wrapper), QStringList{"Foo (Bar), Baz"});
    // An error with a different code gives an empty list.
    EXPECT_TRUE(TavTextLayer::extractMissingFontsFromError(tlerror::documentErrorWithCode(105)).isEmpty());
}

// ---- Bad input ----------------------------------------------------------------------------------------

TEST_F(TextLayerTest, UnreadableTextKeepsItsEntriesAndReportsACorruptedDocument)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVariantMap goodText = jsonText("x", {jsonRun(0, 1, "DejaVuSans", 12)});
    struct Case {
        const char* what;
        QVariantMap entries;
    };
    // The last matrix has the determinant 2 * 2 - 1 * 4 = 0: none of its elements is odd by
    // itself, yet it cannot be inverted.
    const Case cases[] = {
        {"unknown format", {{"format", "xml"}, {"string", "<text>x</text>"}}},
        {"json without string", {{"format", "json"}}},
        {"NaN in the transform", {{"format", "json"}, {"string", goodText}, {"c", nan}}},
        {"singular transform", {{"format", "json"}, {"string", goodText}, {"a", 2.0}, {"b", 1.0}, {"c", 4.0}, {"d", 2.0}}},
    };
    for (const Case& c : cases) {
        // A new image for each case, or the error left by the previous one would satisfy the
        // check.
        image = TavImage3::createWithSize({1024, 1024});
        const QVariantMap stored = layerDictionary(c.entries);
        const auto layer = readLayer(stored, image);
        ASSERT_TRUE(layer) << c.what;
        // The layer is still created, as a placeholder without a buffer, so the document keeps its
        // place and its data.
        EXPECT_TRUE(layer->isDamaged()) << c.what;
        EXPECT_TRUE(layer->isPlaceholder()) << c.what;
        EXPECT_FALSE(layer->contentBuffer()) << c.what;
        ASSERT_TRUE(image->error()) << c.what;
        EXPECT_EQ(image->error()->code, tlerror::TLDocumentErrorCorrupted) << c.what;
        const QVariantMap written = layer->dictionaryValue();
        // Saving writes the entries as they were read, unreadable text included, so opening and
        // saving a document loses nothing.
        for (const char* key : {"format", "string", "a", "b", "c", "d", "tx", "ty"}) {
            const QVariant expected = stored.value(key), actual = written.value(key);
            // NaN equals nothing, itself included.
            if (expected.typeId() == QMetaType::Double && std::isnan(expected.toDouble()))
                EXPECT_TRUE(std::isnan(actual.toDouble())) << c.what << " " << key;
            else
                EXPECT_EQ(actual, expected) << c.what << " " << key;
        }
        // Looking up a missing key and a key with an invalid value both give an invalid variant.
        // Comparing contains() shows that no "string" entry is invented.
        EXPECT_EQ(written.contains("string"), stored.contains("string")) << c.what;
    }
}

TEST_F(TextLayerTest, FontSizesThatAreNoPositiveNumberReadAsFiftyPoints)
{
    // NaN fails every comparison, so a test for "size <= 0" alone would let it through; -3 covers
    // the plain case.
    const QVariantMap json = jsonText("abc", {jsonRun(0, 1, "DejaVuSans", std::numeric_limits<double>::quiet_NaN()),
                                              jsonRun(1, 1, "DejaVuSans", -3), jsonRun(2, 1, "DejaVuSans", 12)});
    const auto layer = readLayer(layerDictionary({{"format", "json"}, {"string", json}}), image);
    ASSERT_TRUE(layer && layer->attributedString());
    // Two sizes for three runs: the first two both become DejaVuSans at 50 points and count as
    // one.
    EXPECT_EQ(fontSizes(*layer), (std::vector<double>{50, 12}));
    // A bad size is replaced quietly and does not mark the document as corrupted.
    EXPECT_FALSE(image->error());
}

TEST_F(TextLayerTest, HugeTextRendersOnlyWithinTheLargestImageAroundTheCanvas)
{
    // A run at 1e30 points, a million-fold scale, the text box starting 100 pixels inside the
    // corner of the square that bounds every document.
    const double side = double(TavStorageManager::sharedInstance().maxImageSize());
    // The square is centred on the middle of the 1024-pixel canvas, (512, 512), with the largest
    // image size as its side.
    const TavRect square(512 - side / 2, 512 - side / 2, side, side);
    const QVariantMap json = jsonText("Wide text", {jsonRun(0, 4, "DejaVuSans", 1e30), jsonRun(4, 5, "DejaVuSans", 12)});
    const auto layer = readLayer(layerDictionary({{"format", "json"}, {"string", json}, {"a", 1e6}, {"d", 1e6},
                                                  {"tx", square.maxX() - 100}, {"ty", square.maxY() - 100}}),
                                 image);
    ASSERT_TRUE(layer && layer->contentBuffer());
    // The content bounds report the true extent, beyond the square, while the rectangle with tiles
    // is cut to it. Without that cut the scaled text would ask for an impossible number of tiles.
    EXPECT_GT(layer->contentBoundsInDocumentSpace().maxX(), square.maxX());
    EXPECT_TRUE(square.containsRect(layer->rectInDocumentSpace()));
    const auto tiles = layer->levelOneTiles()->allStorages();
    EXPECT_LT(layer->rectInDocumentSpace().width(), layer->contentBoundsInDocumentSpace().width());
    for (const auto& tile : tiles) EXPECT_TRUE(square.intersects(tile->rectInDocumentSpace()));
}

}  // namespace
