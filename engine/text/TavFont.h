#pragma once
// A font of styled text: a PostScript name and a size in points. Text is measured and drawn through
// the QFont the font catalogue makes of it, in design metrics at 72 dots per inch, so that one point
// is one unit of layout at any zoom.

#include <QFont>
#include <QMetaType>
#include <QString>

class QPaintDevice;

struct TavFont {
    QString postscriptName;
    double pointSize = 0;

    // The size a font asked for at size 0 (or below) gets.
    static constexpr double defaultPointSize = 12;

    // The font of the given name and size; a size of 0 or less is the default size.
    static TavFont fontWithNameSize(const QString& name, double size);
    // The default font of the catalogue at the default size: what text without a font is set in.
    static TavFont defaultFont();

    // The QFont of the catalogue's face of this PostScript name, unhinted, at pointSize pixels on
    // referenceDevice(). A name the catalogue does not hold gives the default font's face.
    QFont qFont() const;
    // The 72-dpi device every text layout measures against.
    static const QPaintDevice* referenceDevice();

    friend bool operator==(const TavFont&, const TavFont&) = default;
};

Q_DECLARE_METATYPE(TavFont)
