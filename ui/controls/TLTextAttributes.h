#pragma once
// What a themed control draws a title with: a font, a colour, an alignment within the title's
// rectangle and how far the baseline sits above (positive) or below (negative) where the font
// would put it, and where a title too wide for its rectangle loses characters.

#include <QColor>
#include <QFont>

struct TLTextAttributes {
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
    double baselineOffset = 0;
    Qt::TextElideMode elideMode = Qt::ElideRight;
};
