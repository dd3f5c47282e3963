/*
 * Splits the styled text into paragraphs, gives each its own QTextLayout, and stacks their lines
 * in one shared y coordinate. The constructor does all of this through layOut and setLines, and
 * the other methods only read the result. Each stored line keeps its paragraph index and line
 * number, from which the queries fetch the QTextLine again to turn characters into x positions and
 * back. Character indexes are offsets in the whole text, while a QTextLayout counts from its
 * paragraph's start, so each query converts between the two.
 */
#include "engine/text/TavTextLayout.h"

#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavTextColor.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

// Line-break characters that end a paragraph.
bool isParagraphSeparator(QChar c)
{
    // U+2028 is left out on purpose of the paragraph split: it stays in the paragraph's text,
    // where QTextLayout breaks the line itself.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// Unlimited width: as wide as any line can be set in points.
constexpr double unlimitedLineWidth = 1e6;

template<class T>
T attributeOr(const QVariantMap& attributes, const QString& name, T fallback)
{
    const QVariant value = attributes.value(name);
    // The stored type must match exactly. A missing attribute gives an invalid QVariant, whose
    // type matches nothing, so it takes the fallback as a value of another type does.
    return value.metaType() == QMetaType::fromType<T>() ? value.value<T>() : fallback;
}

TavFont fontOf(const QVariantMap& attributes)
{
    return attributeOr(attributes, TavAttributedString::fontAttributeName, TavFont::defaultFont());
}

TavParagraphStyle paragraphStyleOf(const QVariantMap& attributes)
{
    return attributeOr(attributes, TavAttributedString::paragraphStyleAttributeName,
                       TavParagraphStyle::defaultParagraphStyle());
}

Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case TavParagraphStyle::Right: return Qt::AlignRight;
    case TavParagraphStyle::Center: return Qt::AlignHCenter;
    case TavParagraphStyle::Justified: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

QTextCharFormat charFormatOf(const QVariantMap& attributes)
{
    QFont font = fontOf(attributes).qFont();
    const QVariant kerning = attributes.value(TavAttributedString::kernAttributeName);
    // Tested by presence, not by value: an explicit kern of 0 still sets absolute spacing, while
    // no kern leaves the font's own spacing alone.
    if (kerning.isValid()) font.setLetterSpacing(QFont::AbsoluteSpacing, kerning.toDouble());
    QTextCharFormat format;
    // Must come before the underline and strike-out calls, because FontPropertiesAll also writes
    // the font's own values for those two and would overwrite them.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setFontUnderline(attributes.value(TavAttributedString::underlineStyleAttributeName).toInt() != 0);
    format.setFontStrikeOut(attributes.value(TavAttributedString::strikethroughStyleAttributeName).toInt() != 0);
    const QVariant color = attributes.value(TavAttributedString::foregroundColorAttributeName);
    // Without a colour of this type the foreground stays unset, and the text takes the painter's
    // pen, which draw sets to black.
    if (color.metaType() == QMetaType::fromType<TavTextColor>()) {
        const TavColor srgb = color.value<TavTextColor>().inSRGB();
        format.setForeground(QColor::fromRgbF(float(srgb.r), float(srgb.g), float(srgb.b), float(srgb.a)));
    }
    const int superscript = attributes.value(TavAttributedString::superscriptAttributeName).toInt();
    if (superscript != 0)
        format.setVerticalAlignment(superscript > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    return format;
}

// A line's natural height: ascent, descent and leading.
double naturalHeight(double ascent, double descent, double leading) { return ascent + descent + std::max(leading, 0.0); }

// A multiple of 0 or less means none is set and keeps the natural height.
double heightWithMultiple(double height, float multiple) { return multiple > 0 ? height * double(multiple) : height; }

}  // namespace

// One stretch of text between separators. It owns its QTextLayout, whose positions are relative to
// start, so subtract start before any call on it.
struct TavTextLayout::Paragraph {
    qint64 start = 0;
    qint64 end = 0;  // the end of its text, before the separator
    bool hasSeparator = false;
    TavParagraphStyle style;
    std::unique_ptr<QTextLayout> layout;
};

// One placed line. The fragment spans the full line width and any spacing above; used covers only
// the natural text. The characters of successive lines join without gaps, since the last line of a
// paragraph also counts its separator.
struct TavTextLayout::Line {
    size_t paragraph = 0;
    int lineNumber = 0;
    TavRect fragment;
    TavRect used;
    TavTextRange characters;
};

TavTextLayout::TavTextLayout(const TavAttributedString& string, double width, const TavLayoutManagerDelegate* delegate)
    : m_string(string)
{
    layOut(width, delegate);
}

// Defined here because the vectors can only be destroyed where Paragraph and Line are complete
// types.
TavTextLayout::~TavTextLayout() = default;

double TavTextLayout::defaultLineHeightForFont(const TavFont& font)
{
    const QFontMetricsF metrics(font.qFont());
    return naturalHeight(metrics.ascent(), metrics.descent(), metrics.leading());
}

void TavTextLayout::layOut(double width, const TavLayoutManagerDelegate* delegate)
{
    const QString& text = m_string.string();
    qint64 start = 0;
    for (qint64 i = 0; i <= text.size(); ++i) {
        const bool separator = i < text.size() && isParagraphSeparator(text[i]);
        // The loop runs one step past the text to close a last paragraph that has no separator.
        // "ab\ncd" gives 0..2 and 3..5; in "ab\n" the final step finds start equal to i and adds
        // nothing, leaving that place to the extra line.
        if (!separator && (i < text.size() || start == i)) continue;
        Paragraph paragraph{start, i, separator, paragraphStyleOf(m_string.attributesAtIndex(start)), {}};
        paragraph.layout = std::make_unique<QTextLayout>(text.mid(start, i - start), fontOf(m_string.attributesAtIndex(start)).qFont(),
                                                         TavFont::referenceDevice());
        QList<QTextLayout::FormatRange> formats;
        for (const TavAttributedString::Run& run : m_string.runs()) {
            // Clips the run to this paragraph and shifts it to the paragraph's start: a run over
            // 1..5 in the paragraph 3..5 becomes position 0, length 2.
            const qint64 from = std::max(run.location, start);
            const qint64 to = std::min(run.location + run.length, i);
            if (from < to) formats.append({int(from - start), int(to - from), charFormatOf(run.attributes)});
        }
        paragraph.layout->setFormats(formats);
        m_paragraphs.push_back(std::move(paragraph));
        start = i + 1;
    }

    m_hasExtraLine = text.isEmpty() || isParagraphSeparator(text.back());
    if (width > 0) {
        setLines(width, true, delegate);
    } else {
        // Unlimited width: lines are measured first, then aligned within the widest of them.
        setLines(unlimitedLineWidth, false, delegate);
        double widest = 0;
        for (const Line& line : m_lines) widest = std::max(widest, line.used.width());
        setLines(widest, false, delegate);
    }
}

void TavTextLayout::setLines(double lineWidth, bool wrap, const TavLayoutManagerDelegate* delegate)
{
    // Starts afresh, since an unlimited width runs this method twice on the same paragraphs.
    m_lines.clear();
    m_usedRect = TavRect::null();
    double y = 0;
    for (size_t p = 0; p < m_paragraphs.size(); ++p) {
        Paragraph& paragraph = m_paragraphs[p];
        QTextOption option(qtAlignment(paragraph.style.alignment));
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        paragraph.layout->setTextOption(option);
        paragraph.layout->beginLayout();
        // An empty paragraph still yields one valid line of length zero, so a blank line keeps its
        // height and its place for the caret.
        for (QTextLine line = paragraph.layout->createLine(); line.isValid(); line = paragraph.layout->createLine()) {
            // The width decides how much text the line takes, so it must be set before the ascent,
            // descent or text length is read.
            line.setLineWidth(lineWidth);
            const double height = heightWithMultiple(naturalHeight(line.ascent(), line.descent(), line.leading()),
                                                     paragraph.style.lineHeightMultiple);
            // Asked only while no line is stored, which is once per pass, for the first line of
            // the text. The delegate receives this layout half built.
            const double spacing =
                delegate && m_lines.empty()
                    ? delegate->layoutManagerParagraphSpacingBeforeGlyphAtIndexWithProposedLineFragmentRect(
                          *this, 0, TavRect(0, y, lineWidth, height))
                    : 0;
            // Height the multiple takes away comes off the top: the baseline keeps its place above the bottom.
            const double baseline = y + spacing + height - line.descent() - std::max(line.leading(), 0.0);
            // With ascent 10, descent 3, leading 1 and a multiple of 2, the height is 28, the
            // baseline lies at 24 and the line is placed at 14, so the added height goes above the
            // text.
            line.setPosition(QPointF(0, baseline - line.ascent()));
            const QRectF natural = line.naturalTextRect();
            const bool lastOfParagraph = line.textStart() + line.textLength() >= paragraph.end - paragraph.start;
            Line placed;
            placed.paragraph = p;
            placed.lineNumber = line.lineNumber();
            placed.fragment = TavRect(0, y, lineWidth, spacing + height);
            placed.used = TavRect(natural.x(), y + spacing, natural.width(), height);
            // The separator belongs to the paragraph's last line: in "ab\ncd" the first line holds
            // 0..3 and the second 3..5. lineHoldingCharacter relies on these ranges leaving no
            // gap.
            placed.characters = TavTextRange(paragraph.start + line.textStart(),
                                             line.textLength() + (lastOfParagraph && paragraph.hasSeparator ? 1 : 0));
            m_usedRect = m_usedRect.unionWith(placed.used);
            m_lines.push_back(placed);
            y += spacing + height;
        }
        paragraph.layout->endLayout();
    }
    if (m_hasExtraLine) {
        // The extra line has no characters of its own, so its font and line-height multiple come
        // from the end of the text.
        const QVariantMap last = m_string.attributesAtIndex(m_string.length() - 1);
        m_extraLineHeight = heightWithMultiple(defaultLineHeightForFont(fontOf(last)), paragraphStyleOf(last).lineHeightMultiple);
        m_usedRect = m_usedRect.unionWith(TavRect(0, y, 0, m_extraLineHeight));
    }
}

TavRect TavTextLayout::totalRectWithoutExtraLine() const
{
    if (m_string.length() == 0) return TavRect::null();
    TavRect total = m_usedRect;
    // The extra line sits directly below the last one, so taking its height off the bottom
    // restores the lines' own area.
    if (m_extraLineHeight > 0) total.size.height -= m_extraLineHeight;
    return total;
}

TavRect TavTextLayout::renderingRawRect() const
{
    // Computed on first use and then kept. The lines never change after construction, so nothing
    // has to reset it, and a null result is kept too.
    if (m_inkRect) return *m_inkRect;
    TavRect ink = TavRect::null();
    for (const Line& placed : m_lines) {
        const QTextLine line = m_paragraphs[placed.paragraph].layout->lineAt(placed.lineNumber);
        QRectF lineInk;
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QRectF glyph = font.boundingRect(glyphs[i]);
                // The glyph's box is relative to its origin on the baseline, and the run's
                // position moves it into layout coordinates. Glyphs without ink, such as spaces,
                // add nothing.
                if (!glyph.isEmpty()) lineInk |= glyph.translated(positions[i]);
            }
        }
        if (lineInk.isEmpty()) continue;
        // A line's ink is measured from its own start, as if it were not aligned.
        const double start = line.naturalTextRect().x();
        ink = ink.unionWith(TavRect(lineInk.x() - start, lineInk.y(), lineInk.width(), lineInk.height()));
    }
    m_inkRect = ink;
    return ink;
}

TavRect TavTextLayout::renderingRect() const { return totalRectWithoutExtraLine().unionWith(renderingRawRect()); }

double TavTextLayout::firstLineAscent() const
{
    if (m_lines.empty() || m_string.length() == 0) return 0;
    return m_paragraphs.front().layout->lineAt(0).ascent();
}

void TavTextLayout::draw(QPainter& painter) const
{
    painter.setPen(Qt::black);
    // No offset per paragraph: setLines has already given the lines their y within the whole text.
    for (const Paragraph& paragraph : m_paragraphs) paragraph.layout->draw(&painter, QPointF(0, 0));
}

qint64 TavTextLayout::characterIndexForPoint(TavPoint point) const
{
    if (m_lines.empty()) return 0;
    // The first line whose bottom lies below the point is taken, so a point above the text gets
    // the first line and one below it the last.
    const auto below = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line& line) { return point.y < line.fragment.maxY(); });
    const Line& placed = below == m_lines.end() ? m_lines.back() : *below;
    const Paragraph& paragraph = m_paragraphs[placed.paragraph];
    const QTextLine line = paragraph.layout->lineAt(placed.lineNumber);
    if (line.textLength() == 0) return paragraph.start + line.textStart();
    const int last = line.textStart() + line.textLength() - 1;
    // A point right of the text yields the position after the last character. Clamping back to
    // that character lets the midpoint test below put the caret after it.
    const int under = std::clamp(line.xToCursor(point.x, QTextLine::CursorOnCharacter), line.textStart(), last);
    const double middle = (line.cursorToX(under) + line.cursorToX(under + 1)) / 2;
    // For a character from x 10 to 20 the middle is 15: a point at 16 goes after it, one at 14 or
    // exactly 15 before it.
    return paragraph.start + under + (middle < point.x ? 1 : 0);
}

TavRect TavTextLayout::caretRectForCharacterIndex(qint64 index) const
{
    const Line* placed = lineHoldingCharacter(std::clamp<qint64>(index, 0, m_string.length()));
    if (!placed) {
        const double top = m_lines.empty() ? 0 : m_lines.back().fragment.maxY();
        return TavRect(0, top, 0, m_extraLineHeight);
    }
    const Paragraph& paragraph = m_paragraphs[placed->paragraph];
    const QTextLine line = paragraph.layout->lineAt(placed->lineNumber);
    // Clamped to the paragraph's text, so the index of a separator puts the caret at the end of
    // its line and an index past the text puts it after the last character.
    const int cursor = int(std::clamp<qint64>(index, paragraph.start, paragraph.end) - paragraph.start);
    return TavRect(line.cursorToX(cursor), placed->used.minY(), 0, placed->used.height());
}

std::vector<TavRect> TavTextLayout::selectionRectsForRange(TavTextRange range) const
{
    const TavTextRange clipped = range.clippedTo(m_string.length());
    std::vector<TavRect> rects;
    if (clipped.isEmpty()) return rects;
    for (const Line& placed : m_lines) {
        const qint64 from = std::max(clipped.location, placed.characters.location);
        const qint64 to = std::min(clipped.end(), placed.characters.end());
        if (from >= to) continue;
        const Paragraph& paragraph = m_paragraphs[placed.paragraph];
        const QTextLine line = paragraph.layout->lineAt(placed.lineNumber);
        // A selected separator has no width of its own. Selecting only the break in "ab\ncd" gives
        // a rectangle of zero width at the end of the first line.
        const auto xAt = [&](qint64 index) { return line.cursorToX(int(std::min(index, paragraph.end) - paragraph.start)); };
        const double left = xAt(from);
        const double right = xAt(to);
        // In right-to-left text the later index lies further left, hence the minimum and the
        // absolute difference.
        rects.emplace_back(std::min(left, right), placed.used.minY(), std::abs(right - left), placed.used.height());
    }
    return rects;
}

const TavTextLayout::Line* TavTextLayout::lineHoldingCharacter(qint64 index) const
{
    if (m_lines.empty()) return nullptr;
    if (index >= m_string.length()) {
        // The caret after the last character: on the last line, unless a final break opened the extra line.
        return m_hasExtraLine ? nullptr : &m_lines.back();
    }
    // Finds the first line starting after the index and steps back one. With lines starting at 0
    // and 3, index 2 gives the first line and index 3 the second. This needs m_lines sorted by
    // location.
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                                        [](qint64 i, const Line& line) { return i < line.characters.location; });
    return after == m_lines.begin() ? nullptr : &*std::prev(after);
}

TavTextRange TavTextLayout::wholeLinesRangeFromRange(TavTextRange range) const
{
    const TavTextRange clipped = range.clippedTo(m_string.length());
    const Line* first = lineHoldingCharacter(clipped.location);
    // The end is exclusive, so the last character is end - 1. Range 0..3 of "ab\ncd" stays on the
    // first line; looking up 3 would pull in the second.
    const Line* last = lineHoldingCharacter(clipped.isEmpty() ? clipped.location : clipped.end() - 1);
    // No line means the location is on the extra line, which gives an empty range at the end of
    // the text.
    const qint64 start = first ? first->characters.location : m_string.length();
    const qint64 end = last ? last->characters.end() : m_string.length();
    return {start, end - start};
}
