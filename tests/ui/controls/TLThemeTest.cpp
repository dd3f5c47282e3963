/*
 * Checks the look shared by the controls against literal values: named colours, two checker
 * brushes, two grey views and fonts built from names. Colours are compared directly, while brushes
 * and views are painted into an image and read back as pixels. Expected values there run from 0 to
 * 255, so a grey of 0.2 appears as 51. The tests share no state and can run in any order.
 */
#include "ui/controls/TLLightGrayView.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(ThemeTest, ColoursHaveTheirValues)
{
    const struct {
        const char* name;
        TavColor actual;
        TavColor expected;
    } cases[] = {
        {"tavloraDarkestGrayColor", color::tavloraDarkestGrayColor(), TavColor::grey(0.1, 1)},
        {"tavloraDarkerGrayColor", color::tavloraDarkerGrayColor(), TavColor::grey(0.2, 1)},
        {"tavloraDarkGrayColor", color::tavloraDarkGrayColor(), TavColor::grey(0.35, 1)},
        {"tavloraLightGrayerColor", color::tavloraLightGrayerColor(), TavColor::grey(0.15, 1)},
        {"tavloraGrayLineColor", color::tavloraGrayLineColor(), TavColor::grey(0.4, 1)},
        {"tavloraLightGrayColor", color::tavloraLightGrayColor(), TavColor::grey(0.8, 1)},
        {"tavloraLighterGrayColor", color::tavloraLighterGrayColor(), TavColor::grey(0.9, 1)},
        {"tavloraToolIconColor", color::tavloraToolIconColor(), TavColor::grey(0.7, 1)},
        {"tavloraYellowColor", color::tavloraYellowColor(), TavColor(1, 1, 0, 1)},
        {"tavloraOrangeColor", color::tavloraOrangeColor(), TavColor(0.9, 0.45, 0, 1)},
        {"tavloraDarkOrangeColor", color::tavloraDarkOrangeColor(), TavColor(0.5, 0.25, 0, 1)},
        {"tavloraLightCheckersColor1", color::tavloraLightCheckersColor1(), TavColor::grey(1.0, 1)},
        {"tavloraLightCheckersColor2", color::tavloraLightCheckersColor2(), TavColor::grey(0.85, 1)},
        {"brushPreviewBackgroundColor", color::brushPreviewBackgroundColor(), TavColor::grey(0.1, 1)},
        {"brushPreviewBrushColor", color::brushPreviewBrushColor(), TavColor::grey(0.8, 1)},
        {"curveAdjustmentLineColor", color::curveAdjustmentLineColor(), TavColor::white()},
    };
    for (const auto& theme : cases) EXPECT_EQ(theme.actual, theme.expected) << theme.name;
    // The canvas checkers are plain grey levels rather than colours, so they are compared as
    // floats with a small rounding tolerance.
    EXPECT_FLOAT_EQ(color::tavloraCanvasCheckersColor1(), 0.9f);
    EXPECT_FLOAT_EQ(color::tavloraCanvasCheckersColor2(), 0.8f);
    // Despite its name the "lighter grayer" grey is the darker one.
    EXPECT_LT(color::tavloraLightGrayerColor().red(), color::tavloraDarkerGrayColor().red());
}

// The grey of the pixel at (x, y) of a patch filled with the brush.
int greyAt(const QBrush& brush, int x, int y)
{
    QImage patch(32, 32, QImage::Format_ARGB32);
    // Red marks whatever the brush fails to cover: such a pixel has red 255 and blue 0 and fails
    // the equality below. On a white ground it could pass for the light pattern's first square.
    patch.fill(Qt::red);
    QPainter painter(&patch);
    painter.fillRect(patch.rect(), brush);
    // Painting has to be finished before the image is read.
    painter.end();
    const QColor pixel = patch.pixelColor(x, y);
    // A non-fatal check, since gtest's fatal assertions cannot be used in a function that returns
    // a value.
    EXPECT_EQ(pixel.red(), pixel.blue());
    return pixel.red();
}

TEST(ThemeTest, CheckerPatternsHaveTheirSquaresAndAreMadeOnce)
{
    const struct {
        // A reference, so the table looks at the shared brush itself and not at a copy.
        const QBrush& brush;
        int square;
        int first;
        int second;
    } cases[] = {
        {color::tavloraLightCheckersPattern(), 4, 255, 217},
        {color::tavloraCanvasCheckersPattern(), 8, 229, 204},
    };
    for (const auto& pattern : cases) {
        const int s = pattern.square;
        // With squares of 4 the samples are (0, 0) and (3, 3) in the first square, (4, 0) and (0,
        // 4) in its neighbours, (4, 4) on the diagonal and (8, 0) where the pattern repeats.
        // Together they fix the size of the squares and their alternation.
        EXPECT_EQ(greyAt(pattern.brush, 0, 0), pattern.first);
        EXPECT_EQ(greyAt(pattern.brush, s - 1, s - 1), pattern.first);
        EXPECT_EQ(greyAt(pattern.brush, s, 0), pattern.second);
        EXPECT_EQ(greyAt(pattern.brush, 0, s), pattern.second);
        EXPECT_EQ(greyAt(pattern.brush, s, s), pattern.first);
        EXPECT_EQ(greyAt(pattern.brush, 2 * s, 0), pattern.first);
    }
    EXPECT_EQ(&color::tavloraLightCheckersPattern(), &color::tavloraLightCheckersPattern());
    // Copies of a QImage keep its cache key until one is modified, while a newly made image gets
    // another, so equal keys mean the texture was not built again.
    EXPECT_EQ(color::tavloraCanvasCheckersPattern().textureImage().cacheKey(), color::tavloraCanvasCheckersPattern().textureImage().cacheKey());
}

TEST(ThemeTest, LightMoreGrayViewDrawsDarkerThanLightGrayView)
{
    TLLightGrayView light;
    TLLightMoreGrayView lightMore;
    light.resize(8, 8);
    lightMore.resize(8, 8);
    // Grabbing renders the view without showing it, and the middle pixel keeps clear of the edges.
    // The levels expected below match greys of 0.2 and 0.15, as 0.15 times 255 is 38.25.
    const QColor lightPixel = light.grab().toImage().pixelColor(4, 4);
    const QColor lightMorePixel = lightMore.grab().toImage().pixelColor(4, 4);
    EXPECT_EQ(lightPixel.red(), 51);
    EXPECT_EQ(lightMorePixel.red(), 38);
}

// The part before the hyphen becomes the family, with a space between its joined words, and the
// part after it gives weight and slant: "HelveticaNeue-BoldItalic" is "Helvetica Neue", bold and
// italic. Without a hyphen the font is normal and upright.
TEST(ThemeTest, FontNamesBecomeAFamilyWeightAndStyle)
{
    const struct {
        const char* name;
        const char* family;
        QFont::Weight weight;
        bool italic;
    } cases[] = {
        {"HelveticaNeue", "Helvetica Neue", QFont::Normal, false},
        {"HelveticaNeue-Bold", "Helvetica Neue", QFont::Bold, false},
        {"HelveticaNeue-Medium", "Helvetica Neue", QFont::Medium, false},
        {"HelveticaNeue-BoldItalic", "Helvetica Neue", QFont::Bold, true},
        {"KohinoorDevanagari-Light", "Kohinoor Devanagari", QFont::Light, false},
    };
    for (const auto& theme : cases) {
        const QFont font = TLThemeFont::fontWithNameSize(QString::fromLatin1(theme.name), 11);
        // These compare what the font requests, so the families need not be installed.
        EXPECT_EQ(font.family(), QString::fromLatin1(theme.family)) << theme.name;
        EXPECT_EQ(font.weight(), theme.weight) << theme.name;
        EXPECT_EQ(font.italic(), theme.italic) << theme.name;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 11);
    }
}

}  // namespace
