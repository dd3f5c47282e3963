/*
 * Turns rich text into an attributed string in one pass over its characters. The main loop pushes
 * and pops a GroupState at braces, hands backslashes to the control parser, and gives the rest to
 * character(), which routes it to the text, a font name or the colour table by the group's
 * destination. Character attributes are resolved as each character is appended, so the font and
 * colour tables must come before the text that uses them. Paragraph style is different: it is laid
 * over the whole range since the last break once the paragraph ends.
 */
#include "engine/text/TavRTFReader.h"

#include "engine/text/TavFontManager.h"
#include "engine/text/TavTextColor.h"

#include <QCoreApplication>

#include <charconv>
#include <optional>
#include <utility>

namespace {

// The characters 0x80 to 0x9F of the Windows Western code page; the rest of it is Latin-1.
constexpr char16_t windowsWesternHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Expects 0 to 255. Byte 0x85 takes entry 5 of the table, the ellipsis 0x2026, while 0xE9 is the
// same number in Unicode and passes through. Bytes the code page leaves undefined become the
// replacement character 0xFFFD.
QChar windowsWesternCharacter(int byte)
{
    if (byte >= 0x80 && byte < 0xA0) return QChar(windowsWesternHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

// Groups whose content is no text of the document.
bool isSkippedDestination(QStringView word)
{
    // The field instruction is listed but the field result is not, so the visible text of a field
    // is still read.
    static const QStringList skipped{QStringLiteral("stylesheet"), QStringLiteral("info"),     QStringLiteral("pict"),
                                     QStringLiteral("header"),     QStringLiteral("footer"),   QStringLiteral("footnote"),
                                     QStringLiteral("fldinst"),    QStringLiteral("listtable"), QStringLiteral("listoverridetable"),
                                     QStringLiteral("object"),     QStringLiteral("themedata"), QStringLiteral("filetbl"),
                                     QStringLiteral("rsidtbl"),    QStringLiteral("generator"), QStringLiteral("xmlnstbl")};
    return skipped.contains(word);
}

// Says where character() sends what it reads. A nested group inherits the value, so everything
// inside a skipped group starts out skipped too.
enum class Destination { Text, FontTable, ColorTable, Skipped };

// Character and paragraph settings; each group starts with a copy of its parent's.
struct GroupState {
    Destination destination = Destination::Text;
    // -1 means no font was chosen yet; characterAttributes() then uses the document's default font
    // index.
    int font = -1;
    // Font size in half points: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    int underline = 0;
    int strikethrough = 0;
    int superscript = 0;
    int color = 0;
    float kerning = 0;
    int unicodeSkip = 1;
    TavParagraphStyle paragraph;
    float lineSpacing = 0;  // \sl, in twips; a multiple of single spacing (240) with \slmult1
    bool lineSpacingIsMultiple = false;
};

// Single-use parser: read() consumes the members, so each text needs a new Reader. While the
// document is open the group stack holds at least one state, which state() and
// characterAttributes() rely on.
class Reader {
public:
    explicit Reader(const QString& rtf) : m_text(rtf) {}

    std::variant<TavRTFReader::Text, TavError> read()
    {
        // Only the prefix is tested here and the position stays at 0, so the loop reads the
        // opening brace again and pushes the first group. Without this test, text before any brace
        // would call state() on an empty stack.
        if (!m_text.startsWith(QLatin1String("{\\rtf"))) return error();
        while (m_position < m_text.size()) {
            const QChar c = m_text[m_position++];
            if (m_closed) {
                // Only white space may follow the document's closing brace.
                if (c.isSpace() || c.isNull()) continue;
                return error();
            }
            if (c == QLatin1Char('{')) {
                // Up to 256 groups may be open at once; opening one more is an error. This bounds
                // the stack, since each level holds a full copy of the settings.
                if (m_groups.size() >= size_t(TavRTFReader::maximumGroupDepth)) return error();
                m_groups.push_back(m_groups.empty() ? GroupState{} : m_groups.back());
                m_groupJustOpened = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                closeGroup();
                continue;
            }
            if (c == QLatin1Char('\\')) {
                if (!controlSymbolOrWord()) return error();
                continue;
            }
            m_groupJustOpened = false;
            // Raw line ends only wrap the source. Paragraphs are broken by \par or by a backslash
            // in front of the line end.
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
            character(c);
        }
        if (!m_closed) return error();
        // The last paragraph usually has no \par, and its group is already popped, so the settings
        // saved with the last text character stand in. If the text did end with a break, nothing
        // is left and the call does nothing.
        endParagraph(m_lastTextState);
        return TavRTFReader::Text{m_string.stringWithFixedAttributes(), m_missingFonts};
    }

private:
    GroupState& state() { return m_groups.back(); }

    // Every failure in read() returns this one error, and the text collected up to then is
    // dropped.
    static TavError error()
    {
        return TavError(TavError::kCocoaDomain, 259,
                        QCoreApplication::translate("TavRTFReader", "The text is not in a readable rich-text form."));
    }

    void closeGroup()
    {
        // A font name may end at the brace without a semicolon. It must be finished before the
        // pop, because finishFontName() takes the font index from the group being closed. After a
        // semicolon the name is empty, so the entry is not stored twice.
        if (state().destination == Destination::FontTable && !m_fontName.isEmpty()) finishFontName();
        m_groups.pop_back();
        m_groupJustOpened = false;
        if (m_groups.empty()) m_closed = true;
    }

    // After a backslash: a control symbol or a control word with its optional parameter.
    bool controlSymbolOrWord()
    {
        if (m_position >= m_text.size()) return false;
        const QChar c = m_text[m_position];
        // Words consist of ASCII letters only; a backslash before anything else is a one-character
        // symbol.
        if (!c.isLetter() || c.unicode() > 0x7F) {
            ++m_position;
            return controlSymbol(c);
        }
        const qsizetype wordStart = m_position;
        while (m_position < m_text.size() && m_text[m_position].unicode() < 0x80 && m_text[m_position].isLetter()) ++m_position;
        const QStringView word = QStringView(m_text).mid(wordStart, m_position - wordStart);
        std::optional<int> parameter;
        const qsizetype numberStart = m_position;
        if (m_position < m_text.size() && m_text[m_position] == QLatin1Char('-')) ++m_position;
        while (m_position < m_text.size() && m_text[m_position].isDigit() && m_text[m_position].unicode() < 0x80) ++m_position;
        if (m_position > numberStart) {
            const QByteArray digits = QStringView(m_text).mid(numberStart, m_position - numberStart).toLatin1();
            int value = 0;
            const auto [end, status] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
            // from_chars reports a number outside the int range as an error, and the whole read
            // fails instead of going on with a wrong value.
            if (status != std::errc() || end != digits.constData() + digits.size()) return false;
            parameter = value;
        }
        // One space after a control word is its delimiter and is swallowed; a second one is text.
        // In "\b  x" the text is therefore one space and the x.
        if (m_position < m_text.size() && m_text[m_position] == QLatin1Char(' ')) ++m_position;
        controlWord(word, parameter);
        return true;
    }

    bool controlSymbol(QChar c)
    {
        m_groupJustOpened = false;
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}': character(c); return true;
        case '~': character(QChar(0x00A0)); return true;
        case '_': character(QChar(0x2011)); return true;
        case '\n':
        case '\r': paragraphBreak(); return true;
        // Marks a group that readers may ignore. Groups opened inside it copy the Skipped
        // destination.
        case '*': state().destination = Destination::Skipped; return true;
        case '\'': {
            if (m_position + 2 > m_text.size()) return false;
            bool ok = false;
            const int byte = QStringView(m_text).mid(m_position, 2).toInt(&ok, 16);
            if (!ok) return false;
            m_position += 2;
            character(windowsWesternCharacter(byte));
            return true;
        }
        default: return true;  // optional hyphens and other symbols draw nothing
        }
    }

    void controlWord(QStringView word, std::optional<int> parameter)
    {
        // The flag is saved before it is cleared: a word such as \info skips its group only when
        // it comes first in it. Later in a group the same word is ignored.
        const bool opensGroup = m_groupJustOpened;
        m_groupJustOpened = false;
        GroupState& s = state();
        // A bare word counts as 1, which makes \b mean on and \b0 mean off.
        const int value = parameter.value_or(1);
        if (opensGroup && isSkippedDestination(word)) {
            s.destination = Destination::Skipped;
        } else if (word == QLatin1String("fonttbl")) {
            s.destination = Destination::FontTable;
        } else if (word == QLatin1String("colortbl")) {
            s.destination = Destination::ColorTable;
            m_colors.clear();
            m_pendingColor.reset();
        } else if (s.destination == Destination::ColorTable) {
            // Each component word builds on the entry so far, or on black for the first one.
            // \red255\green0 leaves 1, 0, 0 pending until the semicolon stores it.
            TavColor& color = m_pendingColor.emplace(m_pendingColor.value_or(TavColor::black()));
            if (word == QLatin1String("red")) color.r = value / 255.0;
            if (word == QLatin1String("green")) color.g = value / 255.0;
            if (word == QLatin1String("blue")) color.b = value / 255.0;
        } else if (word == QLatin1String("f")) {
            s.font = value;
        } else if (word == QLatin1String("deff")) {
            m_defaultFont = value;
        } else if (word == QLatin1String("fs")) {
            if (value > 0) s.halfPoints = value;
        } else if (word == QLatin1String("b")) {
            s.bold = value != 0;
        } else if (word == QLatin1String("i")) {
            s.italic = value != 0;
        } else if (word == QLatin1String("ul") || word == QLatin1String("uld") || word == QLatin1String("uldb") ||
                   word == QLatin1String("ulw")) {
            s.underline = value != 0 ? 1 : 0;
        } else if (word == QLatin1String("ulnone")) {
            s.underline = 0;
        } else if (word == QLatin1String("strike")) {
            s.strikethrough = value != 0 ? 1 : 0;
        } else if (word == QLatin1String("super")) {
            s.superscript = 1;
        } else if (word == QLatin1String("sub")) {
            s.superscript = -1;
        } else if (word == QLatin1String("nosupersub")) {
            s.superscript = 0;
        } else if (word == QLatin1String("cf")) {
            s.color = value;
        } else if (word == QLatin1String("expndtw")) {
            // The parameter is in twentieths of a point: \expndtw20 is a kerning of 1 point.
            s.kerning = float(value) / 20;
        } else if (word == QLatin1String("plain")) {
            const GroupState plain;
            s.font = m_defaultFont;
            s.halfPoints = plain.halfPoints;
            s.bold = s.italic = false;
            s.underline = s.strikethrough = s.superscript = s.color = 0;
            s.kerning = 0;
        } else if (word == QLatin1String("pard")) {
            // The counterpart of \plain for paragraphs: alignment and line spacing go back to
            // their defaults, while font and colours stay.
            s.paragraph = TavParagraphStyle::defaultParagraphStyle();
            s.lineSpacing = 0;
            s.lineSpacingIsMultiple = false;
        } else if (word == QLatin1String("ql")) {
            s.paragraph.alignment = TavParagraphStyle::Left;
        } else if (word == QLatin1String("qr")) {
            s.paragraph.alignment = TavParagraphStyle::Right;
        } else if (word == QLatin1String("qc")) {
            s.paragraph.alignment = TavParagraphStyle::Center;
        } else if (word == QLatin1String("qj")) {
            s.paragraph.alignment = TavParagraphStyle::Justified;
        } else if (word == QLatin1String("sl")) {
            s.lineSpacing = float(value);
        } else if (word == QLatin1String("slmult")) {
            s.lineSpacingIsMultiple = value != 0;
        } else if (word == QLatin1String("par")) {
            paragraphBreak();
        } else if (word == QLatin1String("line")) {
            character(QChar::LineSeparator);
        } else if (word == QLatin1String("tab")) {
            character(QLatin1Char('\t'));
        } else if (word == QLatin1String("uc")) {
            s.unicodeSkip = std::max(0, value);
        } else if (word == QLatin1String("u")) {
            // A signed 16-bit code unit, followed by its stand-ins for readers without Unicode.
            character(QChar(char16_t(value < 0 ? value + 0x10000 : value)));
            m_charactersToSkip = s.unicodeSkip;
        } else {
            // The two arrays are matched by index and must keep the same order. A word found in
            // neither this list nor the branches above has no effect.
            const QLatin1String specials[] = {QLatin1String("emdash"), QLatin1String("endash"), QLatin1String("bullet"),
                                              QLatin1String("lquote"), QLatin1String("rquote"), QLatin1String("ldblquote"),
                                              QLatin1String("rdblquote")};
            constexpr char16_t characters[] = {0x2014, 0x2013, 0x2022, 0x2018, 0x2019, 0x201C, 0x201D};
            for (size_t i = 0; i < std::size(specials); ++i) {
                if (word == specials[i]) character(QChar(characters[i]));
            }
        }
    }

    void character(QChar c)
    {
        if (m_charactersToSkip > 0) {
            --m_charactersToSkip;
            return;
        }
        GroupState& s = state();
        switch (s.destination) {
        case Destination::Skipped: return;
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                finishFontName();
            else
                m_fontName += c;
            return;
        // In {\colortbl;\red255\green0\blue0;} the first semicolon stores an empty entry 0 and the
        // second stores red as entry 1. The exchange also clears the pending colour for the next
        // entry.
        case Destination::ColorTable:
            // An entry without components is the automatic colour.
            if (c == QLatin1Char(';')) m_colors.push_back(std::exchange(m_pendingColor, std::nullopt));
            return;
        case Destination::Text:
            // The state is copied because the group may be closed before the end of the document
            // needs it.
            m_string.appendStringWithAttributes(QString(c), characterAttributes());
            m_lastTextState = s;
            return;
        }
    }

    // Stores the font under the index set by \f in the same group. A font that is not installed is
    // stored as the substitute the manager returns, and its name is reported once however many
    // entries use it.
    void finishFontName()
    {
        const QString name = m_fontName.trimmed();
        m_fontName.clear();
        const QString installed = TavFontManager::sharedInstance().installedPostscriptNameOrDefault(name);
        if (installed != name && !name.isEmpty() && !m_missingFonts.contains(name)) m_missingFonts.append(name);
        m_fonts.insert(state().font, installed);
    }

    QVariantMap characterAttributes() const
    {
        const GroupState& s = m_groups.back();
        QVariantMap attributes;
        // An index the font table does not define falls back to the default font name on the next
        // line.
        const int fontIndex = s.font >= 0 ? s.font : m_defaultFont;
        QString name = m_fonts.value(fontIndex, TavFontManager::defaultTavFontName());
        if (s.bold || s.italic) name = styledPostscriptName(name, s.bold, s.italic);
        attributes.insert(TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont::fontWithNameSize(name, s.halfPoints / 2.0)));
        // Entry 0, an index past the table and an automatic entry all leave the colour attribute
        // out.
        if (s.color > 0 && s.color < qsizetype(m_colors.size()) && m_colors[size_t(s.color)])
            attributes.insert(TavAttributedString::foregroundColorAttributeName, QVariant::fromValue(TavTextColor{*m_colors[size_t(s.color)], {}}));
        if (s.underline) attributes.insert(TavAttributedString::underlineStyleAttributeName, s.underline);
        if (s.strikethrough) attributes.insert(TavAttributedString::strikethroughStyleAttributeName, s.strikethrough);
        if (s.superscript) attributes.insert(TavAttributedString::superscriptAttributeName, s.superscript);
        if (s.kerning != 0) attributes.insert(TavAttributedString::kernAttributeName, s.kerning);
        return attributes;
    }

    // The bold or italic face of the font's family; the font itself when the family has none or the
    // font is not installed.
    static QString styledPostscriptName(const QString& postscriptName, bool bold, bool italic)
    {
        const TavFontManager& catalogue = TavFontManager::sharedInstance();
        const TavFontRecord* record = catalogue.recordForPostscriptName(postscriptName);
        if (!record) return postscriptName;
        // Italic is looked up from the typeface the bold step returned, so that both flags
        // together can lead to a bold italic face.
        QString typeface = record->typefaceName;
        if (bold) typeface = catalogue.boldTypefaceNameForFamilyNameAndTypefaceName(record->familyName, typeface);
        if (italic) typeface = catalogue.italicTypefaceNameForFamilyNameAndTypefaceName(record->familyName, typeface);
        const QString styled = catalogue.postscriptNameForFamilyNameAndTypefaceName(record->familyName, typeface);
        return styled.isEmpty() ? postscriptName : styled;
    }

    void paragraphBreak()
    {
        if (state().destination != Destination::Text) return;
        m_string.appendStringWithAttributes(QStringLiteral("\n"), characterAttributes());
        endParagraph(state());
    }

    // The paragraph's settings, as they stand at its end, apply to the whole of it.
    void endParagraph(const GroupState& s)
    {
        // Nothing was added since the last break, so there is no range to style.
        if (m_paragraphStart >= m_string.length()) return;
        TavParagraphStyle style = s.paragraph;
        // \sl360 with \slmult1 gives 360 / 240 = 1.5. Spacing that is not a multiple, or not
        // positive, leaves the multiple at 0, the natural line height.
        if (s.lineSpacingIsMultiple && s.lineSpacing > 0) style.lineHeightMultiple = s.lineSpacing / 240;
        m_string.addAttributeValueRange(TavAttributedString::paragraphStyleAttributeName, QVariant::fromValue(style),
                                        {m_paragraphStart, m_string.length() - m_paragraphStart});
        m_paragraphStart = m_string.length();
    }

    // A reference, not a copy: the string must outlive the reader.
    const QString& m_text;
    qsizetype m_position = 0;
    std::vector<GroupState> m_groups;
    bool m_groupJustOpened = false;
    bool m_closed = false;
    TavAttributedString m_string;
    // Text before this index already has its paragraph style; text from here on is still waiting
    // for it.
    qint64 m_paragraphStart = 0;
    // The settings of the last text read, for the paragraph the document's end closes.
    GroupState m_lastTextState;
    // The installed font each entry of the font table reads as.
    QHash<int, QString> m_fonts;
    QStringList m_missingFonts;
    QString m_fontName;
    int m_defaultFont = 0;
    std::vector<std::optional<TavColor>> m_colors;
    // Empty until the current entry names a component, which is how an automatic colour is told
    // from black.
    std::optional<TavColor> m_pendingColor;
    int m_charactersToSkip = 0;
};

}  // namespace

// The temporary reader lives until read() returns, well within the lifetime of the string it
// refers to.
std::variant<TavRTFReader::Text, TavError> TavRTFReader::read(const QString& rtf) { return Reader(rtf).read(); }
