/*
 * Feeds RTF source to the reader and checks the text, attributes and errors that come out.
 * Well-formed input mostly goes through readRTF, which hands back the bare string and turns a read
 * error into a test failure, while malformed input and the list of missing fonts need
 * TavRTFReader::read itself. The last test also reads the same missing font from a JSON dictionary
 * and compares the two resulting fonts.
 */
#include "engine/text/TavAttributedString.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavRTFReader.h"
#include "engine/text/TavTextColor.h"

#include <gtest/gtest.h>

namespace {

using Str = TavAttributedString;

// A read error is recorded together with its source and an empty string is returned, so the
// calling test goes on to its own checks instead of throwing on the wrong variant alternative.
Str readRTF(const QString& rtf)
{
    auto read = Str::createWithRTFString(rtf);
    if (auto* error = std::get_if<TavError>(&read)) ADD_FAILURE() << error->message.toStdString() << " in " << rtf.toStdString();
    return std::holds_alternative<Str>(read) ? std::get<Str>(read) : Str();
}

}  // namespace

TEST(TavRTFReader, ReadsTheRunsOfStoredText)
{
    const Str text = readRTF(QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580\n"
        "{\\fonttbl\\f0\\fswiss\\fcharset0 DejaVuSerif;\\f1\\fnil\\fcharset0 DejaVuSans;}\n"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
        "{\\*\\expandedcolortbl;;\\csgray\\c0;}\n"
        "\\pard\\tx560\\pardirnatural\\qc\\partightenfactor0\n"
        "\\f0\\fs48 \\cf1 Red \\ul under\\ulnone  \\f1\\b bold\\b0 \\u8364? \\'e9\\par\n"
        "\\pard\\qr\\sl288\\slmult1 {\\cf2\\strike\\super x}\\expndtw20 k}"));
    EXPECT_EQ(text.string(), QStringLiteral("Red under bold\u20AC \u00E9\nxk"));
    EXPECT_EQ(text.font(), (TavFont{"DejaVuSerif", 24}));
    EXPECT_EQ(text.fontsNamesInRange({0, 20}), QVariantList({"DejaVuSerif", "DejaVuSans-Bold", "DejaVuSans"}));
    EXPECT_EQ(text.attributeAtIndex(Str::foregroundColorAttributeName, 0).value<TavTextColor>().components, TavColor(1, 0, 0, 1));
    // Characters 4 to 8 are underlined, so the range splits into plain, underlined and plain; the
    // plain parts show as invalid variants.
    EXPECT_EQ(text.attributesInRangeAttributeName({0, 10}, Str::underlineStyleAttributeName), QVariantList({QVariant(), 1, QVariant()}));
    EXPECT_EQ(text.attributeAtIndex(Str::paragraphStyleAttributeName, 0).value<TavParagraphStyle>().alignment, TavParagraphStyle::Center);
    EXPECT_EQ(text.attributeAtIndex(Str::paragraphStyleAttributeName, text.string().indexOf('\n')).value<TavParagraphStyle>().alignment,
              TavParagraphStyle::Center);

    const qint64 x = text.string().indexOf('x');
    EXPECT_EQ(text.attributeAtIndex(Str::foregroundColorAttributeName, x).value<TavTextColor>().components, TavColor(0, 0, 1, 1));
    EXPECT_EQ(text.attributeAtIndex(Str::strikethroughStyleAttributeName, x), 1);
    EXPECT_EQ(text.attributeAtIndex(Str::superscriptAttributeName, x), 1);
    // With \slmult1, \sl counts 240ths of a line: 288 / 240 = 1.2.
    EXPECT_EQ(text.attributeAtIndex(Str::paragraphStyleAttributeName, x).value<TavParagraphStyle>(),
              (TavParagraphStyle{TavParagraphStyle::Right, 1.2f}));
    // The group's colour ends with it; the kerning applies after.
    EXPECT_EQ(text.attributeAtIndex(Str::foregroundColorAttributeName, x + 1).value<TavTextColor>().components, TavColor(1, 0, 0, 1));
    // \expndtw counts twentieths of a point, so 20 is a kerning of 1.
    EXPECT_EQ(text.attributeAtIndex(Str::kernAttributeName, x + 1), QVariant(1.f));
}

TEST(TavRTFReader, MalformedTextIsAnError)
{
    // Ten thousand nested groups have matching braces, so only their depth can make the reader
    // refuse them.
    const QString deep = QStringLiteral("{\\rtf1 ") + QString(10000, '{') + "a" + QString(10000, '}') + "}";
    for (const QString& rtf : {QStringLiteral("{\\rtf1 {unclosed}"), QStringLiteral("{\\rtf1 a}}"), QStringLiteral("{\\rtf1 a} {b}"),
                               QStringLiteral("plain text"), QStringLiteral("{\\rtf1 \\fs99999999999 a}"), QStringLiteral("{\\rtf1 \\'zz}"),
                               QStringLiteral("{\\rtf1 a\\"), deep}) {
        const auto read = TavRTFReader::read(rtf);
        ASSERT_TRUE(std::holds_alternative<TavError>(read)) << rtf.left(40).toStdString();
        EXPECT_FALSE(std::get<TavError>(read).message.isEmpty());
    }
    // A line break after the closing brace is no second group, unlike the {b} refused above.
    EXPECT_EQ(readRTF(QStringLiteral("{\\rtf1 a}\n")).string(), "a");
}

// A font the machine lacks reads as the default font in either form the text is stored in, whether
// or not its font-table entry names a character set, and the reader names it once.
TEST(TavRTFReader, MissingFontsReadAsTheDefaultFontAsInTheJSONForm)
{
    const auto read = TavRTFReader::read(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Nope-Font;}\\f1\\fswiss\\fcharset0 Other-Nope;\\f2\\fnil DejaVuSerif;}"
        "\\f0\\fs24 a\\b b\\b0\\f1 c\\f2 d\\f0 e}"));
    ASSERT_TRUE(std::holds_alternative<TavRTFReader::Text>(read));
    const TavRTFReader::Text& text = std::get<TavRTFReader::Text>(read);
    // The bold trait survives the replacement: "b" gets the bold face of the default font, not its
    // regular one.
    EXPECT_EQ(text.string.fontsNamesInRange({0, 5}), QVariantList({"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans", "DejaVuSerif", "DejaVuSans"}));
    EXPECT_EQ(text.missingFonts, QStringList({"Nope-Font", "Other-Nope"}));

    // Size 12 matches \fs24 above, as the comparison covers the size as well as the name.
    const Str json = Str::createWithJSONDict(
        {{"string", "a"}, {"attributes", QVariantList{QVariantMap{{"range", QVariantList{0, 1}},
                                                                  {"attributes", QVariantMap{{"font", QVariantMap{{"name", "Nope-Font"}, {"size", 12}}}}}}}}});
    EXPECT_EQ(json.font(), text.string.font());
}
