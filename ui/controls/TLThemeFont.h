#pragma once
// The theme's fonts are named by their PostScript-style names ("HelveticaNeue-Bold"). Fontconfig
// matches a family name, not such a name, and would drop the weight: the name is split into a
// family and a QFont weight and style, and fontconfig picks the nearest installed family.

#include <QFont>
#include <QString>

class TLThemeFont {
public:
    // "HelveticaNeue" -> "Helvetica Neue", normal; "HelveticaNeue-BoldItalic" -> bold italic;
    // "KohinoorDevanagari-Light" -> "Kohinoor Devanagari", light. Unknown styles are normal.
    static QFont fontWithNameSize(const QString& name, double pointSize);
};
