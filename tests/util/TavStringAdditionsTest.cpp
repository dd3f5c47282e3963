/*
 * Checks the text helpers: cutting out tagged passages, judging file names, trimming prefixes and
 * suffixes, matching patterns and quoting. The helpers are free functions without shared state, so
 * the cases are independent and most run from tables or lists whose failure messages name the
 * input.
 */
#include "util/TavStringAdditions.h"

#include <gtest/gtest.h>

TEST(TavStringAdditions, RemovesTextBetweenPairedTags)
{
    struct Case {
        const char* text;
        const char* tag;
        const char* expected;
    };
    // The text is split at each tag and the pieces at odd positions, counted from 0, are dropped.
    // In the comment case only the opening mark is the tag, so the pieces are "keep" and " drop
    // -->this", and the second goes entirely.
    const Case cases[] = {
        {"xTyTzTw", "T", "xz"},             // pieces x, y, z, w: the even ones stay
        {"aTbTc", "T", "ac"},
        {"aTb", "T", "a"},                  // an unpaired last tag removes the rest
        {"TaT", "T", ""},
        {"aTTb", "T", "ab"},                // adjacent tags remove nothing else
        {"keep<!-- drop -->this", "<!--", "keep"},
        {"one[x]two[x]three", "[x]", "onethree"},
        {"no tags here", "T", "no tags here"},
        {"", "T", ""},
        {"untouched", "", "untouched"},     // an empty tag splits nothing
        {"CaSe", "s", "CaSe"},              // tags match case-sensitively
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace::stringByRemovingStringBetweenTags(QString::fromUtf8(c.text), QString::fromUtf8(c.tag)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.tag;
    }
}

TEST(TavStringAdditions, ForbiddenFileNames)
{
    // The null character is joined on as a QChar, so the string keeps its full length of three and
    // does not end at the null.
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    for (const QString& name : {QStringLiteral(".x"), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a?b"), withNul,
                                QStringLiteral("a\\b"), QStringLiteral("a:b"), QStringLiteral("tab\there"), QStringLiteral("line\nfeed")})
        EXPECT_TRUE(replace::filenameHasForbiddenCharacters(name)) << name.toStdString();
    // Spaces and dots inside a name are allowed; in the list above it is the leading dot that is
    // refused.
    for (const QString& name : {QStringLiteral("My Picture 2.png"), QStringLiteral("a.b.c"), QStringLiteral("x")})
        EXPECT_FALSE(replace::filenameHasForbiddenCharacters(name)) << name.toStdString();
}

TEST(TavStringAdditions, PrefixesSuffixesRegexAndQuotes)
{
    EXPECT_EQ(replace::stringByDeletetingPrefix(QStringLiteral("Layer 1"), QStringLiteral("Layer ")), QStringLiteral("1"));
    // A prefix that does not match leaves the text as it was.
    EXPECT_EQ(replace::stringByDeletetingPrefix(QStringLiteral("Group"), QStringLiteral("Layer")), QStringLiteral("Group"));
    EXPECT_EQ(replace::stringByDeletetingSuffix(QStringLiteral("a.png"), QStringLiteral(".png")), QStringLiteral("a"));
    EXPECT_EQ(replace::stringByDeletetingSuffix(QStringLiteral("a.png"), QStringLiteral(".jpg")), QStringLiteral("a.png"));
    // Matching ignores case and may start anywhere: "copy \d" finds "COPY 2" after "Brush ".
    EXPECT_TRUE(replace::matchesRegex(QStringLiteral("Brush COPY 2"), QStringLiteral("copy \\d")));
    EXPECT_FALSE(replace::matchesRegex(QStringLiteral("Brush"), QStringLiteral("copy")));
    EXPECT_FALSE(replace::matchesRegex(QStringLiteral("("), QStringLiteral("(")));  // invalid pattern
    EXPECT_EQ(replace::enclosedWithQuotationMarks(QStringLiteral("x")), QStringLiteral("\"x\""));
    EXPECT_TRUE(replace::isEmptyString(QString()));
    // A single space counts as content, as nothing is trimmed first.
    EXPECT_FALSE(replace::isEmptyString(QStringLiteral(" ")));
}
