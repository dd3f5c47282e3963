#pragma once
// Reads the rich-text form older documents stored their text in: the subset text layers wrote (font
// and colour tables, font size, bold, italic, underline, strikethrough, super- and subscript,
// kerning, alignment, line-height multiple, paragraph and line breaks, escaped and Unicode
// characters). Unknown control words are ignored and destination groups skipped. The input comes
// from files: unbalanced braces, nesting deeper than any real document, and numbers that do not fit
// 32 bits are errors.

#include "engine/text/TavAttributedString.h"

#include <variant>

class TavRTFReader {
public:
    static constexpr int maximumGroupDepth = 256;

    static std::variant<TavAttributedString, TavError> read(const QString& rtf);
};
