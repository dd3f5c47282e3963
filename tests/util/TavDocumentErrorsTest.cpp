/*
 * Checks the errors built from numeric codes: which texts they carry and how two of them are
 * joined. One function gives fixed texts by code, a second fills in texts from a map of
 * information, and attachUnderlyingError puts one error beneath another. Texts are compared word
 * for word, so new wording has to be entered here too. The second test changes the default locale,
 * which the whole process shares, and puts it back.
 */
#include "util/TavErrorAdditions.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(TavDocumentErrors, FixedTextsPerCode)
{
    struct Case { int code; const char* description; const char* reason; const char* recovery; };
    // The columns after the code are message, failure reason and recovery suggestion; an empty
    // string means that the error must leave that text empty.
    const Case cases[] = {
        {100, "Could not write file", "Failed to create the zip archive.", ""},
        {101, "Could not import file", "Failed to import the document.", ""},
        {102, "Missing layer file", "", "A missing layer has been replaced with an empty one."},
        {104, "Missing data.json file", "", "Cannot read document properties."},
        {105, "Corrupted document", "", "Failed to open the document."},
        {108, "Could not delete file", "", "Cannot delete an open document."},
        {109, "The document was changed by another application", "",
         "The document was saved as it is open here; the other application's changes to its layers were replaced."},
        // These take their texts from information, so without it they carry none; 110 is no code.
        {103, "", "", ""}, {106, "", "", ""}, {107, "", "", ""}, {110, "", "", ""},
    };
    for (const Case& c : cases) {
        const TavError error = tlerror::documentErrorWithCode(c.code);
        EXPECT_EQ(error.domain, QStringLiteral("com.quorvane.tavlora.error"));
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.message, QString::fromUtf8(c.description)) << c.code;
        EXPECT_EQ(error.failureReason, QString::fromUtf8(c.reason)) << c.code;
        EXPECT_EQ(error.recoverySuggestion, QString::fromUtf8(c.recovery)) << c.code;
        EXPECT_TRUE(error.userInfo.isEmpty());
        EXPECT_FALSE(error.underlying);
    }
}

TEST(TavDocumentErrors, TextsMadeFromInformation)
{
    const TavError fonts = tlerror::documentErrorWithCodeAndInfo(
        103, {{QStringLiteral("fonts"), QStringList{QStringLiteral("Helvetica"), QStringLiteral("Courier")}}});
    // Code 103 has no message in the fixed table, but gets one here, where information is passed.
    EXPECT_EQ(fonts.message, QStringLiteral("Missing font files"));
    EXPECT_EQ(fonts.recoverySuggestion,
              QStringLiteral("Missing fonts (Helvetica, Courier) have been replaced with an available font."));
    // Without the fonts entry the list counts as empty: the sentence stays, with nothing between
    // the parentheses.
    EXPECT_EQ(tlerror::documentErrorWithCodeAndInfo(103, {}).recoverySuggestion,
              QStringLiteral("Missing fonts () have been replaced with an available font."));

    // This is 16384 * 16384 pixels, or 268.4 million, shown as 268.
    const QVariantMap limit{{QStringLiteral("maxPixels"), qint64(268435456)}};
    const TavError tooLarge = tlerror::documentErrorWithCodeAndInfo(106, limit);
    EXPECT_EQ(tooLarge.message,
              QStringLiteral("Sorry, the image size exceeds max canvas size for your device (268 megapixels)"));
    EXPECT_EQ(tooLarge.recoverySuggestion, QStringLiteral("Image is too large"));
    // A default-constructed QLocale takes on the current default, so it has to be made before the
    // first setDefault for the last one to restore the old state.
    const QLocale previous;
    // For Chinese in simplified script the pixels are divided by ten thousand instead of a
    // million: 268435456 / 10000 = 26843.5, shown as 26843, so the fraction is cut off and not
    // rounded up.
    for (const char* name : {"zh_CN", "zh_Hans_SG"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(tlerror::documentErrorWithCodeAndInfo(106, limit).message,
                  QStringLiteral("Sorry, the image size exceeds max canvas size for your device (26843 megapixels)"))
            << name;
    }
    QLocale::setDefault(QLocale(QStringLiteral("zh_TW")));  // traditional script: plain megapixels
    EXPECT_TRUE(tlerror::documentErrorWithCodeAndInfo(106, limit).message.contains(QStringLiteral("(268 megapixels)")));
    QLocale::setDefault(previous);

    // For 107 the suggestion is the text from the map, taken over as it is; the message is fixed.
    const TavError scaled = tlerror::documentErrorWithCodeAndInfo(
        107, {{QStringLiteral("maxPixelsRescale"), QStringLiteral("Scaled to 16384 x 16384.")}});
    EXPECT_EQ(scaled.message, QStringLiteral("Image is too large"));
    EXPECT_EQ(scaled.recoverySuggestion, QStringLiteral("Scaled to 16384 x 16384."));
    // Code 102 has a fixed message when made by its code alone, but this function gives it none,
    // whatever the map holds.
    EXPECT_TRUE(tlerror::documentErrorWithCodeAndInfo(102, limit).message.isEmpty());
}

TEST(TavDocumentErrors, PlatformReadingErrorsAndAttaching)
{
    // Of the two platform codes used in this test, 259 has texts of its own and 260 has none,
    // which decides what attaching leaves in the result.
    const TavError unsupported = tlerror::unsupportedFileError(259);
    EXPECT_EQ(unsupported.domain, TavError::kCocoaDomain);
    EXPECT_EQ(unsupported.message, QStringLiteral("Could not read file"));
    EXPECT_EQ(unsupported.failureReason, QStringLiteral("The file format is not supported."));

    const TavError missing = tlerror::unsupportedFileError(260);
    const TavError corrupted = tlerror::documentErrorWithCode(105);
    // No error: the underlying one; no underlying error: the error.
    EXPECT_EQ(tlerror::attachUnderlyingError(std::nullopt, corrupted)->code, 105);
    EXPECT_EQ(tlerror::attachUnderlyingError(missing, std::nullopt)->code, 260);
    // 260 has no texts, so the result carries the underlying error alone.
    const auto attached = tlerror::attachUnderlyingError(missing, corrupted);
    // Fatal, because the following lines dereference both the result and its underlying error.
    ASSERT_TRUE(attached && attached->underlying);
    EXPECT_EQ(attached->underlying->code, 105);
    EXPECT_TRUE(attached->message.isEmpty() && attached->failureReason.isEmpty()
                && attached->recoverySuggestion.isEmpty() && attached->userInfo.isEmpty());
    // An error that has an underlying error keeps it; the second one is dropped.
    const auto kept = tlerror::attachUnderlyingError(attached, unsupported);
    EXPECT_EQ(kept->underlying->code, 105);
    // The dropped error must not turn up further down either: the chain ends at 105.
    EXPECT_FALSE(kept->underlying->underlying);
}

}  // namespace
