#pragma once
// The catalogue of installed fonts. Styled text names a font by its PostScript name, the text tool's
// font pop-ups by a pair (family name, typeface name); the catalogue maps between the two, lists
// families and typefaces in a fixed order, tells whether a font is installed, and finds a typeface's
// bold, non-bold, italic and non-italic siblings and the typeface of another family most like a font.
//
// Typeface names are unique within a family (a repeated name gets "2" appended). A null typeface name
// stands for the family's default typeface, the first in catalogue order. Lookups scan the catalogue
// in order and take the first match, so that order is every tie-break. Used on the main thread.

#include "engine/text/TavFont.h"
#include "engine/text/TavFontSource.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>

struct TavFontRecord {
    QString postscriptName;
    QString familyName;
    QString typefaceName;
    float weight = 0;
    unsigned traitsCount = 0;
    bool bold = false;
    bool italic = false;
};

class TavFontManager {
public:
    // Posted on the default centre, object nil, after refresh rebuilt the catalogue.
    static inline const QString fontListDidChangeNotification = QStringLiteral("TavFontManagerFontListDidChange");

    // The application's catalogue of the fonts fontconfig lists, created on first use. It refreshes
    // itself when the application becomes active again after the installed fonts changed.
    static TavFontManager& sharedInstance();
    // A catalogue of the faces of the given source.
    static std::unique_ptr<TavFontManager> createWithFontSource(std::unique_ptr<TavFontSource> source);

    const QStringList& sortedFamilyNames() const { return m_familyNames; }
    QStringList sortedTypefaceNamesForFamilyName(const QString& family) const;
    QString defaultTypefaceNameForFamilyName(const QString& family) const;

    bool fontExistsForFamilyName(const QString& family) const;
    bool fontExistsForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const;
    bool fontExistsForPostscriptName(const QString& postscriptName) const;
    bool fontExistsForFont(const TavFont& font) const { return fontExistsForPostscriptName(font.postscriptName); }
    QString postscriptNameForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const;
    bool boldForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const;
    bool italicForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const;
    // Whether the family has both a face with the trait and one without it.
    bool boldSupportedForFamilyName(const QString& family) const;
    bool italicSupportedForFamilyName(const QString& family) const;

    static QString postscriptNameForFont(const TavFont& font) { return font.postscriptName; }
    // Null for a font the catalogue does not hold.
    QString familyNameForFont(const TavFont& font) const;
    QString typefaceNameForFont(const TavFont& font) const;
    // The record of the PostScript name, nullptr when it is not installed.
    const TavFontRecord* recordForPostscriptName(const QString& postscriptName) const;

    // The font that stands in for a font that is not installed.
    static QString defaultTavFontName() { return QStringLiteral("DejaVuSans"); }
    // The PostScript name when its font is installed, else the stand-in's: how text read from a
    // file takes a font this machine lacks, whatever form the text was stored in.
    QString installedPostscriptNameOrDefault(const QString& postscriptName) const
    {
        return fontExistsForPostscriptName(postscriptName) ? postscriptName : defaultTavFontName();
    }

    // Lists the installed fonts again, then posts fontListDidChangeNotification.
    void refresh();
    // refresh, when the source reports that the installed fonts changed.
    void refreshIfFontsChanged();

    QString boldTypefaceNameForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
    {
        return typefaceNameForFamilyNameAndTypefaceNameBold(family, typeface, true);
    }
    QString nonBoldTypefaceNameForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
    {
        return typefaceNameForFamilyNameAndTypefaceNameBold(family, typeface, false);
    }
    QString italicTypefaceNameForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
    {
        return typefaceNameForFamilyNameAndTypefaceNameItalic(family, typeface, true);
    }
    QString nonItalicTypefaceNameForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const
    {
        return typefaceNameForFamilyNameAndTypefaceNameItalic(family, typeface, false);
    }
    // The typeface of the family with the wanted bold (italic) trait that is closest to the given one;
    // the given name itself when it already has the wanted trait.
    QString typefaceNameForFamilyNameAndTypefaceNameBold(const QString& family, const QString& typeface, bool bold) const;
    QString typefaceNameForFamilyNameAndTypefaceNameItalic(const QString& family, const QString& typeface,
                                                           bool italic) const;
    // The family's typeface most like the font of the PostScript name (read as a regular upright
    // face when not installed); null when the family is not installed.
    QString typefaceNameForFamilyNameSimilarToPostscriptName(const QString& family, const QString& postscriptName) const;

    // The application's alignment numbers (1 left, 2 centre, 3 right, 4 justified) and the text
    // system's; any other number is left.
    static int tavTextAlignmentToSystemTextAlignment(int alignment);
    static int systemTextAlignmentToTavTextAlignment(int alignment);

private:
    explicit TavFontManager(std::unique_ptr<TavFontSource> source);
    void build();
    // The family's records, in catalogue order.
    std::span<const TavFontRecord> recordsOfFamily(const QString& family) const;
    // The pair's record; a null typeface is the family's default one.
    const TavFontRecord* recordForFamilyNameAndTypefaceName(const QString& family, const QString& typeface) const;
    // The typeface of the family's first record that the first rule with a match accepts; the
    // family's first typeface when none does.
    QString typefaceNameByRules(const QString& family, std::span<const std::function<bool(const TavFontRecord&)>> rules) const;

    struct FamilySpan {
        qsizetype begin = 0;
        qsizetype count = 0;
    };

    std::unique_ptr<TavFontSource> m_source;
    std::vector<TavFontRecord> m_records;
    QStringList m_familyNames;
    QHash<QString, FamilySpan> m_families;
    QHash<QString, qsizetype> m_byPostscriptName;
};
