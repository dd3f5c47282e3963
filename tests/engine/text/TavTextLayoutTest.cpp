/*
 * Lays out short DejaVu Sans strings and checks the geometry that comes back: line heights, ink
 * and used rectangles, whole-line ranges, carets and selections. Texts get their attributes from
 * one helper, and the layouts take a width, where 0 means unlimited, and usually the shared
 * delegate. Expected values are mostly derived from the font's own default line height or from a
 * second, simpler layout, so few absolute font metrics are fixed here.
 */
#include "engine/text/TavAttributedString.h"
#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavTextLayout.h"

#include <gtest/gtest.h>

namespace {

// The line height is a multiple of the font's default height, not a length in points; 0 leaves it
// unset.
QVariantMap styleOf(double size, float lineHeight = 0, int alignment = TavParagraphStyle::Natural)
{
    return {{TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans", size})},
            {TavAttributedString::paragraphStyleAttributeName, QVariant::fromValue(TavParagraphStyle{alignment, lineHeight})}};
}

const TavLayoutManagerDelegate* const delegate = &TavLayoutManagerDelegate::sharedInstance();

}  // namespace

TEST(TavTextLayout, SpacingBeforeTheFirstLine)
{
    struct Case {
        float multiple;
        double lineHeight;
        double spacing;
    };
    // A multiple strictly between 0 and 1 gives the lost height, rounded to a whole number: 0.9 of
    // 20 loses 2, while 0.99 loses 0.2, which rounds to 0. Multiples of 0 and 1 add nothing. Whole
    // results are why exact comparison works despite the float input.
    for (const Case& c : {Case{0.9f, 20, 2}, Case{0.99f, 20, 0}, Case{1, 20, 0}, Case{0, 20, 0}, Case{0.5f, 24, 12}})
        EXPECT_EQ(TavLayoutManagerDelegate::spacingBeforeFirstLine(c.multiple, c.lineHeight), c.spacing) << c.multiple;
}

// Sizes taken as pixels on a 96 dpi screen would come out a third larger, about 155 instead of
// 116.4, far outside the tolerance.
TEST(TavTextLayout, FontsMeasureInPointsAtAnyScreenResolution)
{
    // DejaVu Sans: ascent 0.928 and descent 0.236 of the size.
    EXPECT_NEAR(TavTextLayout::defaultLineHeightForFont(TavFont{"DejaVuSans", 100}), 116.4, 1.5);
    EXPECT_NEAR(TavAttributedString("H", styleOf(100)).firstLineAscentForTextWidth(0), 92.8, 1);
}

TEST(TavTextLayout, AReducedFirstLineIsMovedDownByTheHeightItLost)
{
    const double lineHeight = TavTextLayout::defaultLineHeightForFont(TavFont{"DejaVuSans", 40});
    const TavTextLayout single(TavAttributedString("Hg", styleOf(40, 1)), 0, delegate);
    const TavTextLayout reduced(TavAttributedString("Hg", styleOf(40, 0.9f)), 0, delegate);
    // Without the delegate nothing makes up for the lost height, so the ink rises by exactly a
    // tenth of a line.
    const TavTextLayout unmoved(TavAttributedString("Hg", styleOf(40, 0.9f)), 0, nullptr);
    // A default height near 46.6 loses about 4.66, rounded to 5. That rounding can shift the ink
    // by up to half a point, hence the 0.5 tolerance on the delegate's layout.
    const double spacing = std::round(0.1 * lineHeight);
    // The glyphs sit where a single-height line has them: the top of the H is not cut off.
    EXPECT_NEAR(reduced.renderingRawRect().minY(), single.renderingRawRect().minY(), 0.5);
    EXPECT_NEAR(unmoved.renderingRawRect().minY(), single.renderingRawRect().minY() - 0.1 * lineHeight, 0.01);
    // The multiple stays a widened float: 0.9f lies about 2.4e-8 below 0.9, which at this height
    // adds up to roughly the 1e-6 allowed.
    EXPECT_NEAR(reduced.totalRectWithoutExtraLine().maxY(), spacing + double(0.9f) * lineHeight, 1e-6);

    // Two lines at half height: the second baseline is half a line below the first.
    const TavTextLayout halves(TavAttributedString("H\nH", styleOf(40, 0.5f)), 0, delegate);
    const TavTextLayout first(TavAttributedString("H", styleOf(40, 0.5f)), 0, delegate);
    // Both texts have the same ink in their first line, so subtracting the single line's ink
    // height leaves just the distance between baselines.
    EXPECT_NEAR(halves.renderingRawRect().height() - first.renderingRawRect().height(), 0.5 * lineHeight, 1e-6);
    // The spacing is added once, above the first line only; the two half-height lines together
    // make one full line height.
    EXPECT_NEAR(halves.totalRectWithoutExtraLine().maxY(), std::round(0.5 * lineHeight) + lineHeight, 1e-6);
}

TEST(TavTextLayout, UsedAreaLeavesOutTheEmptyLineAfterAFinalBreak)
{
    const TavTextLayout oneLine(TavAttributedString("ab", styleOf(20)), 0, delegate);
    const TavTextLayout withBreak(TavAttributedString("ab\n", styleOf(20)), 0, delegate);
    EXPECT_DOUBLE_EQ(withBreak.totalRectWithoutExtraLine().height(), oneLine.totalRectWithoutExtraLine().height());
    // The used rectangle does count the empty line after the break, so it is twice as high.
    EXPECT_DOUBLE_EQ(withBreak.usedRect().height(), 2 * oneLine.usedRect().height());

    const TavTextLayout empty(TavAttributedString(), 0, delegate);
    EXPECT_TRUE(empty.totalRectWithoutExtraLine().isNull());
    EXPECT_TRUE(empty.renderingRawRect().isNull());
    EXPECT_TRUE(empty.renderingRect().isNull());
    EXPECT_EQ(empty.firstLineAscent(), 0);
    EXPECT_EQ(TavAttributedString().boundForTextWidth(100), TavSize(0, 0));
}

TEST(TavTextLayout, CentredLinesMeasureInkFromTheLineStartAndTheRectangleSpansBoth)
{
    const TavAttributedString text("Hi", styleOf(20, 0, TavParagraphStyle::Center));
    const TavTextLayout layout(text, 300, delegate);
    const TavRect used = layout.totalRectWithoutExtraLine();
    const TavRect ink = layout.renderingRawRect();
    // A centre at 150 with a left edge beyond 100 shows the used rectangle hugging the text
    // instead of filling the 300 wide container.
    EXPECT_GT(used.minX(), 100);
    EXPECT_NEAR(used.midX(), 150, 0.5);
    // Ink ignores the centring offset, so the rendering rectangle runs from near 0 to the right
    // edge of the centred text.
    EXPECT_LT(ink.minX(), 5);
    const TavRect rendering = layout.renderingRect();
    EXPECT_EQ(rendering.minX(), ink.minX());
    EXPECT_EQ(rendering.maxX(), std::max(used.maxX(), ink.maxX()));

    // Unlimited width: the shorter line is centred within the longer one.
    const TavAttributedString lines("a\nwide line", styleOf(20, 0, TavParagraphStyle::Center));
    const TavTextLayout unlimited(lines, 0, delegate);
    const TavTextLayout wideAlone(TavAttributedString("wide line", styleOf(20)), 0, delegate);
    EXPECT_NEAR(unlimited.usedRect().width(), wideAlone.usedRect().width(), 1e-6);
    // The bound reaches to the right edge of the used area, so any left offset counts towards its
    // width.
    EXPECT_EQ(lines.boundForTextWidth(0).width, unlimited.usedRect().maxX());
}

TEST(TavTextLayout, WholeLinesRange)
{
    // The lines start at 0, 11 and 23 and hold 11, 12 and 5 characters, breaks included; the text
    // is 28 long.
    const TavTextLayout layout(TavAttributedString("first line\nsecond line\nthird", styleOf(12)), 0, delegate);
    struct Case {
        TavTextRange range;
        TavTextRange lines;
    };
    // A range {2, 12} covers characters 2 to 13 and touches two lines, giving {0, 23}. An empty
    // range at 11 belongs to the line that starts there.
    for (const Case& c : {Case{{13, 0}, {11, 12}}, Case{{12, 3}, {11, 12}}, Case{{2, 12}, {0, 23}}, Case{{11, 0}, {11, 12}},
                          Case{{28, 0}, {23, 5}}, Case{{25, 100}, {23, 5}}})
        EXPECT_EQ(layout.wholeLinesRangeFromRange(c.range), c.lines) << c.range.location << "," << c.range.length;

    // Wrapped lines of one paragraph.
    const TavAttributedString words("aaaa bbbb cccc", styleOf(12));
    // At 60% of its unwrapped width the text must wrap, so the first line is shorter than the
    // paragraph's 14 characters.
    const TavTextLayout wrapped(words, float(words.boundForTextWidth(0).width * 0.6), delegate);
    EXPECT_EQ(wrapped.wholeLinesRangeFromRange({1, 0}).location, 0);
    EXPECT_LT(wrapped.wholeLinesRangeFromRange({1, 0}).length, 14);
}

TEST(TavTextLayout, CaretAndSelectionFollowTheCharactersLineByLine)
{
    const TavAttributedString text("ab\ncd\n", styleOf(20));
    const TavTextLayout layout(text, 0, delegate);
    const double lineHeight = TavTextLayout::defaultLineHeightForFont(TavFont{"DejaVuSans", 20});
    const TavRect start = layout.caretRectForCharacterIndex(0);
    // Index 2 is the break itself: its caret stands after the b on the first line, while index 3
    // starts the second.
    const TavRect afterB = layout.caretRectForCharacterIndex(2);
    const TavRect secondLine = layout.caretRectForCharacterIndex(3);
    EXPECT_EQ(start.minX(), 0);
    EXPECT_EQ(start.minY(), 0);
    EXPECT_NEAR(start.height(), lineHeight, 0.01);
    EXPECT_GT(afterB.minX(), layout.caretRectForCharacterIndex(1).minX());
    EXPECT_EQ(afterB.minY(), 0);
    EXPECT_EQ(secondLine.minX(), 0);
    EXPECT_NEAR(secondLine.minY(), lineHeight, 0.01);
    // After the final break the caret stands on the extra line; beyond the text it is clamped.
    EXPECT_NEAR(layout.caretRectForCharacterIndex(6).minY(), 2 * lineHeight, 0.01);
    EXPECT_EQ(layout.caretRectForCharacterIndex(99), layout.caretRectForCharacterIndex(6));
    // The empty text's caret is on its only (extra) line.
    EXPECT_EQ(TavTextLayout(TavAttributedString(), 0, delegate).caretRectForCharacterIndex(0).minY(), 0);

    // "b\nc": the part of the first line from b, and the start of the second up to c's end.
    const std::vector<TavRect> rects = layout.selectionRectsForRange({1, 3});
    // Stops the test here on a wrong count, since the checks below index both rectangles.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].minX(), layout.caretRectForCharacterIndex(1).minX(), 1e-9);
    EXPECT_EQ(rects[0].minY(), 0);
    EXPECT_EQ(rects[1].minX(), 0);
    // Selection edges coincide with carets: the range ends before index 4, so its right edge is
    // the caret there.
    EXPECT_NEAR(rects[1].maxX(), layout.caretRectForCharacterIndex(4).minX(), 1e-9);
    EXPECT_TRUE(layout.selectionRectsForRange({2, 0}).empty());
}
