/*
 * Writes engine data in its stored form, with dictionaries, arrays and escaped UTF-16 texts, and
 * checks the attribute map that the parser gives for it. The parser gets there by rewriting the
 * data as JSON, so the tests look at the whole result and also at single steps of the rewriting:
 * commas between tokens, numbers, arrays and strings. Data that does not read must give null, not
 * a partial map. The last test compares a larger document with a tree that QJsonDocument reads
 * from separate JSON.
 */
#include "engine/formats/QVEngineDataParser.h"
#include "tests/engine/formats/AgPsdFixtures.h"
#include "util/TavStringAdditions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <gtest/gtest.h>

namespace {

// A text value as engine data stores it: "(", the byte-order mark, UTF-16 big-endian bytes with
// "(", ")" and "\" escaped by a backslash, ")".
QByteArray text(const QByteArray& utf16)
{
    QByteArray escaped;
    for (char byte : utf16) {
        // The escaping works on bytes, not on characters. U+2829 is stored as 28 29, the codes of
        // "(" and ")", so both halves of this one character get a backslash.
        if (byte == '(' || byte == ')' || byte == '\\') escaped += '\\';
        escaped += byte;
    }
    return QByteArray("(\xFE\xFF") + escaped + ')';
}

QByteArray text(const QString& value)
{
    QByteArray utf16;
    // The high byte comes first. Each byte is appended as a single char because the high byte of
    // plain letters is zero, which would end a C string. A character outside the basic plane goes
    // out as its two surrogates.
    for (QChar c : value) utf16 += QByteArray(1, char(c.unicode() >> 8)) + char(c.unicode() & 0xFF);
    return text(utf16);
}

// Engine data of the lines, indented with tabs as stored.
QByteArray engineData(const QList<QByteArray>& lines)
{
    // Each line gets a tab in front and a newline behind, and the data opens with two newlines, so
    // the parser has to cope with blank space around the tokens.
    QByteArray data = "\n\n";
    for (const QByteArray& line : lines) data += '\t' + line + '\n';
    return data;
}

std::optional<QVariantMap> attributesOf(const QByteArray& data) { return QVEngineDataParser::createWithData(data)->textAttributes(); }

TEST(EngineDataParser, ValuesBecomeJSON)
{
    struct Case {
        const char* what;
        QByteArray data;
        QVariantMap expected;
    };
    // Engine data writes .5 and -.25 without the leading zero that JSON demands, so such numbers
    // have to be rewritten. Texts that contain keys, brackets or numbers must come through
    // untouched. The odd text holds the bytes 00 48 00 69 00: two whole units give "Hi", the
    // single byte left over is dropped, and the key after it must still be found.
    const Case cases[] = {
        {"nested dictionaries and a text",
         engineData({"<<", "/EngineDict", "<<", "/Editor", "<<", "/Text " + text(QStringLiteral("Hi")), ">>", ">>", ">>"}),
         {{QStringLiteral("EngineDict"),
           QVariantMap{{QStringLiteral("Editor"), QVariantMap{{QStringLiteral("Text"), QStringLiteral("Hi")}}}}}}},
        {"numbers, fractions and booleans",
         engineData({"<<", "/FontSize 24", "/Leading .5", "/AutoLeading true", "/Shift -.25", ">>"}),
         {{QStringLiteral("FontSize"), 24}, {QStringLiteral("Leading"), 0.5}, {QStringLiteral("AutoLeading"), true},
          {QStringLiteral("Shift"), -0.25}}},
        {"one-line arrays",
         engineData({"<<", "/RunLengthArray [ 5 ]", "/Values [ 0 .5 -.25 1 ]", "/Empty [ ]", ">>"}),
         {{QStringLiteral("RunLengthArray"), QVariantList{5}},
          {QStringLiteral("Values"), QVariantList{0, 0.5, -0.25, 1}},
          {QStringLiteral("Empty"), QVariantList{}}}},
        {"quotation marks and line breaks in a text",
         engineData({"<<", "/Text " + text(QStringLiteral("He said \"hi\"\r")), ">>"}),
         {{QStringLiteral("Text"), QStringLiteral("He said \"hi\"\r")}}},
        {"an array of dictionaries",
         engineData({"<<", "/RunArray [", "<<", "/A 1", ">>", "<<", "/A 2", "/B 3", ">>", "]", "/After 4", ">>"}),
         {{QStringLiteral("RunArray"), QVariantList{QVariantMap{{QStringLiteral("A"), 1}},
                                                    QVariantMap{{QStringLiteral("A"), 2}, {QStringLiteral("B"), 3}}}},
          {QStringLiteral("After"), 4}}},
        {"a text holding its own key and value",
         engineData({"<<", "/Text " + text(QStringLiteral("see /Text here")), "/Name " + text(QStringLiteral("/Name 1 [ .5 ]")), ">>"}),
         {{QStringLiteral("Text"), QStringLiteral("see /Text here")}, {QStringLiteral("Name"), QStringLiteral("/Name 1 [ .5 ]")}}},
        {"an empty text keeps the rest",
         engineData({"<<", "/Name " + text(QString()), "/Text " + text(QStringLiteral("kept")), ">>"}),
         {{QStringLiteral("Name"), QStringLiteral("")}, {QStringLiteral("Text"), QStringLiteral("kept")}}},
        {"escaped bytes are unescaped before decoding",
         engineData({"<<", "/Text " + text(QStringLiteral("a(b)c\\\u2829")), ">>"}),
         {{QStringLiteral("Text"), QStringLiteral("a(b)c\\\u2829")}}},
        {"an odd byte count keeps the whole units",
         engineData({"<<", "/Odd " + text(QByteArray("\x00H\x00i\x00", 5)), "/Text " + text(QStringLiteral("next")), ">>"}),
         {{QStringLiteral("Odd"), QStringLiteral("Hi")}, {QStringLiteral("Text"), QStringLiteral("next")}}},
    };
    for (const Case& c : cases) {
        const std::optional<QVariantMap> attributes = attributesOf(c.data);
        ASSERT_TRUE(attributes) << c.what;
        // QVariant compares numbers by value, so the int 24 written here matches whichever numeric
        // type comes out of the JSON.
        EXPECT_EQ(*attributes, c.expected) << c.what;
    }
}

TEST(EngineDataParser, CommasBetweenTokens)
{
    struct Case {
        const char* token;
        const char* next;
        bool comma;
    };
    // A comma belongs after a finished value when another key or value follows. None may follow an
    // opening bracket or a key still waiting for its value (/Editor before "{"), and none may
    // stand before a closing bracket, since JSON allows no trailing comma. "/FontSize 24" is one
    // token holding both key and value, so it counts as finished.
    const Case cases[] = {
        {"/FontSize 24", "/Leading .5", true}, {"/AutoLeading true", "}", false}, {"/RunArray [", "{", false},
        {"/Editor", "{", false},               {"}", "{", true},                    {"}", "]", false},
        {"]", "/After 4", true},               {"]", "}", false},                   {"{", "/A 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVEngineDataParser::shouldAppendComaAfterComponentNextComponent(QString::fromLatin1(c.token), QString::fromLatin1(c.next)), c.comma)
            << c.token << " " << c.next;
}

TEST(EngineDataParser, DataThatDoesNotReadGivesNull)
{
    // The dictionary is never closed and /B has no value. The complete /A 1 is not returned on its
    // own.
    EXPECT_EQ(attributesOf(engineData({"<<", "/A 1", "/B"})), std::nullopt);
    // The explicit length 5 is needed because the bytes contain a zero. With no ")" to end the
    // text, the closing ">>" on the next line falls inside it.
    EXPECT_EQ(attributesOf(engineData({"<<", "/Text " + QByteArray("(\xFE\xFF\x00H", 5)})), std::nullopt) << "a text open at the end";
    EXPECT_EQ(attributesOf(QByteArray()), std::nullopt);
}

TEST(EngineDataParser, ValuesAreWrittenAsJSONWhateverTheyHold)
{
    // A lone point is no number; a bracketed list with doubled blanks keeps its elements; a
    // parenthesised value whose mark differs only in case is no text, and quotation marks in it
    // stay inside the string.
    EXPECT_EQ(replace::convertToJSONStringValueWithStringMapping(QStringLiteral("-."), {}), QString());
    EXPECT_EQ(replace::convertToJSONStringArray(QStringLiteral("[ 1  .5 ]")), QStringLiteral("[1,0.5]"));
    // U+00DE is the capital form of U+00FE, the first character of the mark when its bytes are
    // read one per character. A comparison that ignores case would wrongly accept it.
    EXPECT_EQ(replace::convertToJSONStringValueWithStringMapping(QStringLiteral("(\u00DE\u00FF\"a\")"), {}), QString());
    // Both the mark and the parentheses are removed, and the quotation mark gains a backslash so
    // that it cannot end the JSON string early.
    EXPECT_EQ(replace::convertToJSONStringEngineDataStringStringMapping(QStringLiteral("(\u00FE\u00FFx\"y)"), {}), QStringLiteral("x\\\"y"));
}

TEST(EngineDataParser, ReadsLikeAnIndependentParser)
{
    const std::optional<QVariantMap> attributes = attributesOf(agPsdEngineData());
    ASSERT_TRUE(attributes);
    const QVariantMap expected = QJsonDocument::fromJson(agPsdEngineDataTree()).object().toVariantMap();
    // JSON that fails to parse would give an empty map, so this makes sure there is something to
    // compare with.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(*attributes, expected);
    const QString textOfLayer = attributes->value(QStringLiteral("EngineDict")).toMap().value(QStringLiteral("Editor")).toMap().value(QStringLiteral("Text")).toString();
    // Confirms that the fixture still contains a text that looks like a key. Without it the
    // comparison above would no longer cover that case.
    EXPECT_TRUE(textOfLayer.contains(QStringLiteral("see /Text here")));
}

}  // namespace
