#pragma once
// The one rule text layout adds to plain line setting: a first line whose line-height multiple is
// below 1 is moved down by the height it lost, so that its glyphs are not cut off at the top of the
// text box. Every layout of layer text (editor, rasteriser, bounds) uses it, so that all of them agree.

#include "platform/TavGeometry.h"

#include <QtGlobal>

class TavTextLayout;

class TavLayoutManagerDelegate {
public:
    static const TavLayoutManagerDelegate& sharedInstance();

    // The space above the line fragment that starts with the glyph: nonzero only for glyph 0.
    double layoutManagerParagraphSpacingBeforeGlyphAtIndexWithProposedLineFragmentRect(const TavTextLayout& layout,
                                                                                       qint64 glyphIndex,
                                                                                       const TavRect& proposed) const;
    // (1 - multiple) × the default line height, rounded half away from zero, for multiples in (0, 1).
    static double spacingBeforeFirstLine(float lineHeightMultiple, double defaultLineHeight);
};
