#pragma once
// Reads the rich-text form older documents stored their text in: the subset text layers wrote (font
// and colour tables, font size, bold, italic, underline, strikethrough, super- and subscript,
// kerning, alignment, line-height multiple, paragraph and line breaks, escaped and Unicode
// characters). Unknown control words are ignored and destination groups skipped. The input comes
// from files: unbalanced braces, nesting deeper than any real document, and numbers that do not fit
// 32 bits are errors. A font of the font table that is not installed reads as the default font,
// as it does in the JSON form.

#include "engine/text/TavAttributedString.h"

#include <QStringList>

#include <variant>

class TavRTFReader {
public:
    static constexpr int maximumGroupDepth = 256;

    struct Text {
        // With its attributes fixed.
        TavAttributedString string;
        // The font table's fonts that are not installed, in order of first appearance.
        QStringList missingFonts;
    };
    static std::variant<Text, TavError> read(const QString& rtf);
};
