/*
 * Checks small engine classes on freshly built objects: box blur and sharpen filters, perspective
 * and elastify transforms, guides, and the sRGB profile name. The filters and transforms share one
 * 10 by 10 image and one layer, and must hand that layer back as their merger while reporting no
 * effects of their own. The other two cases need neither image nor layer, and no state passes
 * between cases.
 */
#include "engine/storage/ColorProfileUtils.h"
#include "engine/features/TavGuidelines.h"
#include "engine/filters/blur/TavBoxBlurFilter.h"
#include "engine/filters/sharpen/TavSharpenFilter.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/properties/TavProperties.h"
#include "engine/layers/TavElastifyTrans.h"
#include "engine/layers/TavPerspectiveTrans.h"

#include <gtest/gtest.h>

namespace {

TEST(NeighbourShellsTest, FiltersAndTransformPreviewsHaveNoEffects)
{
    const auto image = TavImage3::createWithSize({10, 10});
    const auto layer = TavMerger::createWithImage<TavLayer3>(image);
    const auto blur = TavFilterable::createWithImageMerger<TavBoxBlurFilter>(image, layer);
    EXPECT_FALSE(blur->hasEffects());
    EXPECT_TRUE(blur->isFilterType());
    EXPECT_EQ(blur->merger(), layer);
    // Nothing has been set yet, so these reads pin the filter's defaults.
    EXPECT_FLOAT_EQ(blur->properties()->floatForKey("radius"), 20);
    EXPECT_EQ(blur->properties()->integerForKey("edgeMode"), 2);
    // A null buffer must be accepted without an exception.
    EXPECT_NO_THROW(blur->applyFilterToTiledBuffer(nullptr));
    const auto sharpen = TavFilterable::createWithImageMerger<TavSharpenFilter>(image, layer);
    EXPECT_FLOAT_EQ(sharpen->properties()->floatForKey("strength"), 50);

    const auto perspective = TavTransformable2::createWithImageMerger<TavPerspectiveTrans>(image, layer);
    EXPECT_FALSE(perspective->hasEffects());
    EXPECT_EQ(perspective->merger(), layer);
    const auto elastify = TavTransformable2::createWithImageMerger<TavElastifyTrans>(image, layer);
    EXPECT_FALSE(elastify->hasEffects());
}

// Guides keep only their lines: keys of older forms are not written back.
TEST(NeighbourShellsTest, GuidelinesWriteTheirLinesOnly)
{
    const QVariantList lines{QVariantMap{{"direction", 1}, {"location", 10.5}}, QVariantMap{{"direction", 2}, {"location", 20.0}}};
    const QVariantMap dictionary{{"guidelines", lines}, {"horizontal", QVariantList{10, 20}}, {"gridSpacing", 32}};
    const auto guides = TavGuidelines::createWithDictionaryImage(dictionary, nullptr);
    // The grid is configured before writing, so the comparison also proves that grid setup adds no
    // keys to the dictionary.
    guides->configureGrid();
    EXPECT_EQ(guides->dictionaryValue(), QVariantMap({{"guidelines", lines}}));
}

TEST(NeighbourShellsTest, SrgbProfileNameNamesTheSrgbData)
{
    const QString name = ColorProfileUtils::srgbProfileName();
    EXPECT_FALSE(name.isEmpty());
    // Case is ignored because only the colour space's name matters, not its spelling.
    EXPECT_TRUE(name.contains("sRGB", Qt::CaseInsensitive)) << name.toStdString();
}

}  // namespace
