#pragma once
// Styled text laid out in lines: one QTextLayout per paragraph, lines set one below the other in
// points, y downwards from the top of the text box. Fonts are measured in design metrics on a 72-dpi
// device, so the layout is the same at every zoom. A line takes its natural height (ascent, descent
// and leading) times its paragraph's line-height multiple; height it loses comes off its top, the
// baseline staying at the bottom less descent and leading. A text that is empty or ends in a line
// break has an empty extra line after its last one.
//
// Every measurement of layer text goes through this class: the editor, the rasteriser and the bounds
// must agree on where each glyph is.

#include "engine/text/TavAttributedString.h"
#include "platform/TavGeometry.h"

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;
class TavLayoutManagerDelegate;

class TavTextLayout {
public:
    // Lays the text out within the width in points; 0 is unlimited (lines break only at line breaks
    // and align within the widest line). The delegate, when given, adds space above the first line.
    TavTextLayout(const TavAttributedString& string, double width, const TavLayoutManagerDelegate* delegate);
    ~TavTextLayout();
    TavTextLayout(const TavTextLayout&) = delete;
    TavTextLayout& operator=(const TavTextLayout&) = delete;

    const TavAttributedString& textStorage() const { return m_string; }
    // Ascent, descent and leading of the font: the height of a line set in it alone.
    static double defaultLineHeightForFont(const TavFont& font);

    // The union of the lines' used areas, the extra line included.
    TavRect usedRect() const { return m_usedRect; }
    // The used area without the extra line; the null rectangle for a text without glyphs.
    TavRect totalRectWithoutExtraLine() const;
    // The union of the glyphs' ink, each line's horizontally from the start of its line (its
    // alignment offset left out); the null rectangle for a text without glyphs.
    TavRect renderingRawRect() const;
    // The union of the two above: room for the lines and every pixel of ink.
    TavRect renderingRect() const;
    // The ascent of the first line; 0 for a text without glyphs.
    double firstLineAscent() const;
    // Draws every line in its runs' colours (black where a run has none), the text box's top-left
    // corner at the painter's origin.
    void draw(QPainter& painter) const;
    // Where a caret placed at the point goes: before the character under the point, or after it
    // when the point lies in its right half. Points above or below the lines take the nearest line.
    qint64 characterIndexForPoint(TavPoint point) const;

    // The caret before the character at the index (after the last one for the length): its x in
    // the line, the line's top and its height. After a final line break, or in an empty text,
    // the caret stands at the start of the extra line.
    TavRect caretRectForCharacterIndex(qint64 index) const;
    // The selected part of every line the range touches, one rectangle per line, top to bottom.
    std::vector<TavRect> selectionRectsForRange(TavTextRange range) const;

    // The range grown to whole lines: from the start of the line of its first character to the end
    // of the line of its last (for an empty range, the line of its location).
    TavTextRange wholeLinesRangeFromRange(TavTextRange range) const;

private:
    struct Paragraph;
    struct Line;

    void layOut(double width, const TavLayoutManagerDelegate* delegate);
    // Sets every paragraph's lines within the width, one below the other, and the extra line after them.
    void setLines(double lineWidth, bool wrap, const TavLayoutManagerDelegate* delegate);
    const Line* lineHoldingCharacter(qint64 index) const;

    TavAttributedString m_string;
    std::vector<Paragraph> m_paragraphs;
    std::vector<Line> m_lines;
    TavRect m_usedRect = TavRect::null();
    bool m_hasExtraLine = false;
    double m_extraLineHeight = 0;
    mutable std::optional<TavRect> m_inkRect;
};
