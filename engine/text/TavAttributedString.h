#pragma once
// Styled text: a UTF-16 text with runs of attributes, a value. Runs are maximal: two neighbours never
// carry equal attributes. The attributes text keeps (tavloraAttributes) hold a TavFont, a
// TavTextColor, integer underline and strikethrough styles, a TavParagraphStyle, an integer
// superscript (1 up, -1 down) and a float kerning in points; other names may ride along until
// stringWithRemovedNotUsedAttributes drops them.
//
// The "string…" rewriters return a new string and leave this one unchanged; their ranges are clipped
// to the text. The JSON form is how a text layer saves its text; see TavAttributedStringJSON.cpp.

#include "engine/text/TavFont.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavTextRange.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <variant>
#include <vector>

class TavAttributedString {
public:
    static inline const QString fontAttributeName = QStringLiteral("font");
    static inline const QString foregroundColorAttributeName = QStringLiteral("color");
    static inline const QString underlineStyleAttributeName = QStringLiteral("underline");
    static inline const QString strikethroughStyleAttributeName = QStringLiteral("strikethrough");
    static inline const QString paragraphStyleAttributeName = QStringLiteral("paragraph");
    static inline const QString superscriptAttributeName = QStringLiteral("NSSuperScript");
    static inline const QString kernAttributeName = QStringLiteral("kerning");
    // The font a substituting reader remembers; never kept.
    static inline const QString originalFontAttributeName = QStringLiteral("NSOriginalFont");

    struct Run {
        qint64 location = 0;
        qint64 length = 0;
        QVariantMap attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    TavAttributedString() = default;
    explicit TavAttributedString(QString string, const QVariantMap& attributes = {});

    const QString& string() const { return m_string; }
    qint64 length() const { return m_string.size(); }
    const std::vector<Run>& runs() const { return m_runs; }
    // The attributes of the character at the index (none past the end).
    QVariantMap attributesAtIndex(qint64 index) const;
    QVariant attributeAtIndex(const QString& name, qint64 index) const { return attributesAtIndex(index).value(name); }

    // Building in place (readers and rewriters); ranges are clipped to the text.
    void appendStringWithAttributes(const QString& string, const QVariantMap& attributes);
    void addAttributeValueRange(const QString& name, const QVariant& value, TavTextRange range);
    void removeAttributeRange(const QString& name, TavTextRange range);

    // The characters of the range with their attributes (clipped to the text).
    TavAttributedString attributedSubstringFromRange(TavTextRange range) const;
    // The text with the characters of the range replaced by the other text (clipped to the text).
    TavAttributedString stringWithReplacedCharactersInRange(TavTextRange range, const TavAttributedString& replacement) const;

    // The JSON form: {"string", "attributes": [{"range": [location, length], "attributes": {…}}]}.
    QVariantMap jsonDict() const;
    // Reads the JSON form. Entries of the wrong type, and runs with such entries or with a range that
    // is not two 32-bit integers (location and length not negative), are skipped; a missing "string"
    // reads as the empty text. A font that is not installed reads as the default font at its size.
    static TavAttributedString createWithJSONDict(const QVariantMap& dictionary);
    // The distinct PostScript names of the form's fonts that are not installed, in order of first use.
    static QStringList missingFontsInJSONDict(const QVariantMap& dictionary);
    // Reads the older saved form, rich text; malformed text is an error.
    static std::variant<TavAttributedString, TavError> createWithRTFString(const QString& rtf);

    // The names of the kept attributes.
    static QStringList tavloraAttributes();
    TavAttributedString stringWithRemovedNotUsedAttributes() const;
    // Without "NSOriginalFont" and without runs of kerning 0.
    TavAttributedString stringWithFixedAttributes() const;

    // The font of the first run.
    std::optional<TavFont> font() const;
    QVariantList fontsInRange(TavTextRange range) const { return attributesInRangeAttributeName(range, fontAttributeName); }
    // Per run of equal font: its PostScript name, or a null entry for a run without font.
    QVariantList fontsNamesInRange(TavTextRange range) const;
    // Per run of equal value of the attribute within the range: the value, or a null entry.
    QVariantList attributesInRangeAttributeName(TavTextRange range, const QString& name) const;

    // A null value only removes the attribute.
    TavAttributedString stringWithValueForAttributeInRange(const QVariant& value, const QString& name,
                                                           TavTextRange range) const;
    TavAttributedString stringWithFontKeepingFontSizeInRange(const TavFont& font, TavTextRange range) const;
    TavAttributedString stringWithFontSizeInRange(float size, TavTextRange range) const;
    // The alignment in the text system's numbers (TavParagraphStyle::Alignment).
    TavAttributedString stringWithTextAlignmentInRange(int alignment, TavTextRange range) const;
    TavAttributedString stringWithLineHeightInRange(float multiple, TavTextRange range) const;
    // Kerning 0 removes it.
    TavAttributedString stringWithKerningInRange(float kerning, TavTextRange range) const;
    TavAttributedString stringWithScale(float scale) const;

    // Measurements in points; a width of 0 is unlimited. The size of the laid-out text; (0, 0) when empty.
    TavSize boundForTextWidth(float width) const;
    // The area of the laid-out lines and every glyph's ink.
    TavRect renderingRectForTextWidth(float width) const;
    // The glyphs' ink alone.
    TavRect renderingRawRectForTextWidth(float width) const;
    double firstLineAscentForTextWidth(float width) const;
    // The alignment of the text's first paragraph style; left when none.
    int firstLineAlignment() const;

    // Every text colour converted into the colour space (ICC data).
    TavAttributedString stringWithMatchedColorProfileTo(const QByteArray& colorSpace) const;
    // Every text colour's components read in the colour space.
    TavAttributedString stringWithAssignedColorProfileTo(const QByteArray& colorSpace) const;

    friend bool operator==(const TavAttributedString& a, const TavAttributedString& b);

private:
    // The run index holding the character at the index, splitting a run there so that one starts at it.
    size_t splitAt(qint64 index);
    // Merges neighbouring runs of equal attributes.
    void mergeRuns();
    // Calls change on the attributes of every run within the range (runs split at its ends).
    template<class Change>
    void changeRunsInRange(TavTextRange range, Change change);
    // A copy of which every run's value of the attribute within the range is rewritten; a null result removes it.
    template<class Rewrite>
    TavAttributedString stringWithRewrittenAttributeInRange(const QString& name, TavTextRange range, Rewrite rewrite) const;
    // A copy whose runs within the range get their paragraph style (the default one when they have
    // none) changed; the string itself, unfixed, when nothing of the range is inside the text.
    template<class Change>
    TavAttributedString stringWithParagraphStylesChangedInRange(TavTextRange range, Change change) const;

    QString m_string;
    std::vector<Run> m_runs;
};

Q_DECLARE_METATYPE(TavAttributedString)
