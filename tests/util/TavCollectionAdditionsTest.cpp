// Colour and error additions.

#include "util/TavColorAdditions.h"
#include "util/TavErrorAdditions.h"

#include <QColorSpace>
#include <QFile>

#include <gtest/gtest.h>

TEST(TavColorAdditions, ComponentsAndRandomColours)
{
    const TavColor grey = TavColor::grey(0.3, 0.5);
    EXPECT_DOUBLE_EQ(grey.red(), 0.3);
    EXPECT_DOUBLE_EQ(grey.green(), 0.3);
    EXPECT_DOUBLE_EQ(grey.blue(), 0.3);
    const TavColor c(0.2, 0.6, 0.4, 0.7);
    // The weights add up to 1, so a grey keeps its own value as luminance. Here the sum is 0.0598
    // + 0.3522 + 0.0456 = 0.4576.
    EXPECT_DOUBLE_EQ(color::luminance(c), 0.299 * 0.2 + 0.587 * 0.6 + 0.114 * 0.4);
    EXPECT_EQ(color::convertToGrayscale(c), TavColor::grey(color::luminance(c), 0.7));
    // Saturation is the largest component minus the smallest, 0.4 here; it is not divided by the
    // largest as in HSV, which would give about 0.67.
    EXPECT_DOUBLE_EQ(color::saturation(c), 0.6 - 0.2);
    EXPECT_TRUE(color::canProvideRGBComponents(c));
    EXPECT_FALSE(color::canProvideCMYKComponents(c));
    EXPECT_EQ(color::brushPreviewBackgroundColor(), TavColor::grey(0.1, 1));
    EXPECT_EQ(color::tavloraDarkerGrayColor(), TavColor::grey(0.2, 1));
    // Components are whole 255ths strictly below 1, so 254/255 is the highest allowed. With 6000
    // components drawn, a generator that could also reach 255 would almost surely be caught.
    for (int k = 0; k < 2000; ++k) {
        const TavColor r = color::randomColor();
        for (double component : {r.red(), r.green(), r.blue()}) {
            EXPECT_LT(component, 1.0);
            EXPECT_GE(component, 0.0);
            EXPECT_DOUBLE_EQ(component * 255, std::round(component * 255));
        }
        EXPECT_EQ(r.alpha(), 1.0);
    }
}

TEST(TavErrorAdditions, ChainsAndMessages)
{
    TavError plain{TavError::kDomain, 7, QStringLiteral("Something failed")};
    EXPECT_EQ(tlerror::localizedFormattedMessage(plain), QStringLiteral("Something failed"));
    TavError reasoned = plain;
    reasoned.failureReason = QStringLiteral("Reason.");
    reasoned.recoverySuggestion = QStringLiteral("Try again.");
    // With both set, the reason and the suggestion are joined by a space and take the place of the
    // message.
    EXPECT_EQ(tlerror::localizedFormattedMessage(reasoned), QStringLiteral("Reason. Try again."));

    const TavError missing = tlerror::unsupportedFileError(260);
    EXPECT_EQ(missing.domain, TavError::kCocoaDomain);
    EXPECT_TRUE(missing.message.isEmpty());
    EXPECT_EQ(tlerror::unsupportedFileError(259).failureReason, QStringLiteral("The file format is not supported."));

    const auto chained = tlerror::attachUnderlyingError(plain, missing);
    ASSERT_TRUE(chained);
    // The chain is now 7 with 260 beneath it, so its root is 260. An error with nothing beneath it
    // is its own root, as plain shows with 7.
    EXPECT_EQ(tlerror::underlyingError(*chained)->code, 260);
    EXPECT_EQ(tlerror::rootUnderlyingError(*chained).code, 260);
    EXPECT_EQ(tlerror::rootUnderlyingError(plain).code, 7);
    EXPECT_TRUE(tlerror::hasUnderlyingErrorDomainCode(*chained, TavError::kCocoaDomain, 260));
    // The search begins with the error itself, so the outer error with code 7 is found and not the
    // one beneath it.
    EXPECT_EQ(tlerror::underlyingErrorWithDomain(*chained, TavError::kDomain)->code, 7);
    // Domain and code must match on the same error: kDomain occurs with 7 and 260 occurs in
    // kCocoaDomain, but never as this pair.
    EXPECT_FALSE(tlerror::underlyingErrorWithDomainCode(*chained, TavError::kDomain, 260));
    // An error that has an underlying error keeps its chain.
    const auto kept = tlerror::attachUnderlyingError(chained, tlerror::unsupportedFileError(259));
    EXPECT_EQ(tlerror::underlyingError(*kept)->code, 260);
    // With no error to attach to, the underlying one is returned by itself; with neither there is
    // no error at all.
    EXPECT_EQ(tlerror::attachUnderlyingError(std::nullopt, missing)->code, 260);
    EXPECT_FALSE(tlerror::attachUnderlyingError(std::nullopt, std::nullopt));
}

TEST(TavColorAdditions, ColourSpaces)
{
    const TavColor red(0.8, 0.1, 0.1, 0.5);
    EXPECT_EQ(color::colorByAssigningColorSpaceSrgbOutput(red, QByteArray(), true), red);
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // Assigning Display P3 returns the components unchanged in this mode, whereas the match below
    // computes new ones from the same profile.
    EXPECT_EQ(color::colorByAssigningColorSpaceSrgbOutput(red, displayP3, true), red);
    const auto inP3 = color::matchToSRGBFromColorSpace(red, displayP3);
    ASSERT_TRUE(inP3);
    EXPECT_LT(inP3->red(), red.red());  // a wider space needs less red for the same colour
    // The match gives an opaque colour: the alpha of 0.5 is not carried over.
    EXPECT_EQ(inP3->alpha(), 1);
    EXPECT_FALSE(color::matchToSRGBFromColorSpace(red, QByteArray("not a profile")));

    QFile cmykFile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
    // The profile belongs to the system, so a machine without it skips the rest; the checks above
    // have already run by then.
    if (!cmykFile.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no CMYK profile installed";
    const TavColor printed = color::colorByAssigningColorSpaceSrgbOutput(red, cmykFile.readAll(), true);
    // Unlike the match, assigning a profile keeps the alpha. The components depend on the
    // installed profile, so only their order is checked.
    EXPECT_EQ(printed.alpha(), 0.5);
    EXPECT_GT(printed.red(), printed.green());
}
