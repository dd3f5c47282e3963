// Array, dictionary, colour and error additions.

#include "util/TavArrayAdditions.h"
#include "util/TavColorAdditions.h"
#include "util/TavDictionaryAdditions.h"
#include "util/TavErrorAdditions.h"

#include <QColorSpace>
#include <QFile>

#include <gtest/gtest.h>

TEST(TavArrayAdditions, WrappingAndSafeAccess)
{
    const QList<QString> abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QList<QString> none;
    EXPECT_EQ(map::previousObjectForIndex(abc, 0), QStringLiteral("c"));
    EXPECT_EQ(map::previousObjectForIndex(abc, 2), QStringLiteral("b"));
    EXPECT_EQ(map::nextObjectForIndex(abc, 2), QStringLiteral("a"));
    EXPECT_TRUE(map::previousObjectForIndex(none, 0).isNull());
    EXPECT_TRUE(map::nextObjectForIndex(none, 0).isNull());
    EXPECT_TRUE(map::safeObjectAtIndex(abc, 3).isNull());
    EXPECT_EQ(map::secondObject(abc), QStringLiteral("b"));
    EXPECT_EQ(map::thirdObject(abc), QStringLiteral("c"));
    EXPECT_TRUE(map::penultimateObject(QList<QString>{QStringLiteral("a")}).isNull());
    EXPECT_EQ(map::penultimateObject(QList<QString>{QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a"));
    const auto shared = map::safeObjectAtIndex(QList<std::shared_ptr<int>>{}, 0);
    EXPECT_EQ(shared, nullptr);
}

TEST(TavArrayAdditions, MapFilterAndSets)
{
    const QList<int> numbers{1, 2, 3, 4};
    const auto doubled = map::mapUsingBlock(numbers, [](int n, qsizetype, bool&) { return n * 2; });
    EXPECT_EQ(doubled, (QList<int>{2, 4, 6, 8}));
    const auto firstTwo = map::mapUsingBlock(numbers, [](int n, qsizetype k, bool& stop) {
        stop = k == 1;
        return n;
    });
    EXPECT_EQ(firstTwo, (QList<int>{1, 2}));
    EXPECT_EQ(map::filterUsingBlock(numbers, [](int n, qsizetype, bool&) { return n % 2 == 0; }), (QList<int>{2, 4}));
    EXPECT_EQ(map::arrayByRemovingObjectsFromArray(numbers, QList<int>{2, 3, 9}), (QList<int>{1, 4}));
    EXPECT_EQ(map::objectsCommonWithArray(QList<int>{1, 1, 2}, QList<int>{1}), QList<int>{1});
    EXPECT_TRUE(map::containsString(QVariantList{1, QStringLiteral("x")}, QStringLiteral("x")));
    EXPECT_FALSE(map::containsString(QVariantList{1}, QStringLiteral("1")));
}

TEST(TavDictionaryAdditions, OtherValuesWin)
{
    const QVariantMap merged = exif::replaceTextAttributeValuesFrom({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}},
                                                                   {{QStringLiteral("b"), 3}, {QStringLiteral("c"), 4}});
    EXPECT_EQ(merged, (QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 3}, {QStringLiteral("c"), 4}}));
}

TEST(TavColorAdditions, ComponentsAndRandomColours)
{
    const TavColor grey = TavColor::grey(0.3, 0.5);
    EXPECT_DOUBLE_EQ(grey.red(), 0.3);
    EXPECT_DOUBLE_EQ(grey.green(), 0.3);
    EXPECT_DOUBLE_EQ(grey.blue(), 0.3);
    const TavColor c(0.2, 0.6, 0.4, 0.7);
    EXPECT_DOUBLE_EQ(color::luminance(c), 0.299 * 0.2 + 0.587 * 0.6 + 0.114 * 0.4);
    EXPECT_EQ(color::convertToGrayscale(c), TavColor::grey(color::luminance(c), 0.7));
    EXPECT_DOUBLE_EQ(color::saturation(c), 0.6 - 0.2);
    EXPECT_TRUE(color::canProvideRGBComponents(c));
    EXPECT_FALSE(color::canProvideCMYKComponents(c));
    EXPECT_EQ(color::brushPreviewBackgroundColor(), TavColor::grey(0.1, 1));
    EXPECT_EQ(color::tavloraDarkerGrayColor(), TavColor::grey(0.2, 1));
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
    EXPECT_EQ(tlerror::localizedFormattedMessage(reasoned), QStringLiteral("Reason. Try again."));

    const TavError missing = tlerror::unsupportedFileError(260);
    EXPECT_EQ(missing.domain, TavError::kCocoaDomain);
    EXPECT_TRUE(missing.message.isEmpty());
    EXPECT_EQ(tlerror::unsupportedFileError(259).failureReason, QStringLiteral("The file format is not supported."));

    const auto chained = tlerror::attachUnderlyingError(plain, missing);
    ASSERT_TRUE(chained);
    EXPECT_EQ(tlerror::underlyingError(*chained)->code, 260);
    EXPECT_EQ(tlerror::rootUnderlyingError(*chained).code, 260);
    EXPECT_EQ(tlerror::rootUnderlyingError(plain).code, 7);
    EXPECT_TRUE(tlerror::hasUnderlyingErrorDomainCode(*chained, TavError::kCocoaDomain, 260));
    EXPECT_EQ(tlerror::underlyingErrorWithDomain(*chained, TavError::kDomain)->code, 7);
    EXPECT_FALSE(tlerror::underlyingErrorWithDomainCode(*chained, TavError::kDomain, 260));
    // An error that has an underlying error keeps its chain.
    const auto kept = tlerror::attachUnderlyingError(chained, tlerror::unsupportedFileError(259));
    EXPECT_EQ(tlerror::underlyingError(*kept)->code, 260);
    EXPECT_EQ(tlerror::attachUnderlyingError(std::nullopt, missing)->code, 260);
    EXPECT_FALSE(tlerror::attachUnderlyingError(std::nullopt, std::nullopt));
}

TEST(TavColorAdditions, ColourSpaces)
{
    const TavColor red(0.8, 0.1, 0.1, 0.5);
    EXPECT_EQ(color::colorByAssigningColorSpaceSrgbOutput(red, QByteArray(), true), red);
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    EXPECT_EQ(color::colorByAssigningColorSpaceSrgbOutput(red, displayP3, true), red);
    const auto inP3 = color::matchToSRGBFromColorSpace(red, displayP3);
    ASSERT_TRUE(inP3);
    EXPECT_LT(inP3->red(), red.red());  // a wider space needs less red for the same colour
    EXPECT_EQ(inP3->alpha(), 1);
    EXPECT_FALSE(color::matchToSRGBFromColorSpace(red, QByteArray("not a profile")));

    QFile cmykFile(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
    if (!cmykFile.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no CMYK profile installed";
    const TavColor printed = color::colorByAssigningColorSpaceSrgbOutput(red, cmykFile.readAll(), true);
    EXPECT_EQ(printed.alpha(), 0.5);
    EXPECT_GT(printed.red(), printed.green());
}
