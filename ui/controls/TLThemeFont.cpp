/*
 * Turns a hyphenated font name into a QFont: the part before the first hyphen becomes the family,
 * with spaces put between its words, and the rest is looked up whole in a style table.
 */
#include "ui/controls/TLThemeFont.h"

#include <array>

namespace {
struct FontStyle {
    const char* suffix;
    QFont::Weight weight;
    bool italic;
};

constexpr std::array kFontStyles{
    FontStyle{"Regular", QFont::Normal, false},    FontStyle{"Italic", QFont::Normal, true},
    FontStyle{"Light", QFont::Light, false},       FontStyle{"LightItalic", QFont::Light, true},
    FontStyle{"Medium", QFont::Medium, false},     FontStyle{"MediumItalic", QFont::Medium, true},
    FontStyle{"Bold", QFont::Bold, false},         FontStyle{"BoldItalic", QFont::Bold, true},
};

// "HelveticaNeue" -> "Helvetica Neue": a space before each capital that follows a lower-case letter.
QString familyOf(const QString& compact)
{
    // Runs of capitals stay joined: "PTSans" comes back unchanged, because its S follows another
    // capital.
    QString family;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        if (i > 0 && compact[i].isUpper() && compact[i - 1].isLower()) family += QLatin1Char(' ');
        family += compact[i];
    }
    return family;
}
}  // namespace

QFont TLThemeFont::fontWithNameSize(const QString& name, double pointSize)
{
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    QFont font(familyOf(dash < 0 ? name : name.left(dash)));
    font.setPointSizeF(pointSize);
    const QString suffix = dash < 0 ? QString() : name.mid(dash + 1);
    // The suffix must equal a row exactly, case included; an empty or unknown one matches none,
    // and the font keeps its default weight and slant.
    for (const FontStyle& style : kFontStyles) {
        if (suffix == QLatin1String(style.suffix)) {
            font.setWeight(style.weight);
            font.setItalic(style.italic);
        }
    }
    return font;
}
