#pragma once
// The pictures of the text options' segments, text drawn into images: "B", "I" and "U" for the
// style toggles and "T1" with the "1" raised or lowered for superscript and subscript. The
// segments tint them, so their colour is only their shape's.

#include <QImage>
#include <QString>

namespace textsegments {

enum class Style { Bold, BoldItalic, BoldUnderlined };
// The letter at 11.5 points in the style.
QImage styleImage(const QString& letter, Style style);
// "T" at 11.5 points with a "1" at 8 points, 6 points up (superscript) or 2 points down.
QImage superscriptImage(bool superscript);

}  // namespace textsegments
