#pragma once
// The paragraph settings text keeps: the alignment, in the text system's numbers, and the line-height
// multiple (0: none set, lines take their natural height).

#include <QMetaType>

struct TavParagraphStyle {
    // The text system's alignments. Natural means left for the left-to-right text laid out here.
    enum Alignment { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

    int alignment = Natural;
    float lineHeightMultiple = 0;

    // The style a paragraph without one of its own is laid out with.
    static constexpr TavParagraphStyle defaultParagraphStyle() { return {}; }
    friend constexpr bool operator==(const TavParagraphStyle&, const TavParagraphStyle&) = default;
};

Q_DECLARE_METATYPE(TavParagraphStyle)
