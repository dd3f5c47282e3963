// The add noise, fast denoise, denoise and bloom filters: their answers, properties and kernel
// parameters, the denoise quality table, the noise seed's life, and bloom and add noise applied
// to a layer with undo.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/filters/noise/TavAddNoiseFilter.h"
#include "engine/filters/stylize/TavBloomFilter.h"
#include "engine/filters/noise/TavDenoiseFilter.h"
#include "engine/filters/noise/TavFastDenoiseFilter.h"
#include "engine/filters/noise/TavFastDenoiseOperation.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

namespace {

// Filters made by create() are built straight on the fixture's image and raster with no session
// around them, so the test that makes one also calls cleanup() on it. Filters opened with
// startFilter are closed with endFilter instead.
class NoiseFilterTest : public FilterTest {
protected:
    std::shared_ptr<TavFilterable> create(const QString& className)
    {
        // The cast gives null when the factory returns nothing or an object of another type.
        // AnswersAndProperties asserts on that before using the filter.
        return std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(className, image, raster));
    }
    // A name the operation has not written comes back as an invalid QVariant. The bloom test uses
    // this to show that a parameter is absent.
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
};

// One expected property. minimum, maximum and defaultValue are in the property's own units, and
// factor is its conversion factor: the noise amount 0.2 with factor 100 stands for 20 percent.
struct NoisePropertyRow {
    const char* key;
    const char* title;
    float minimum;
    float maximum;
    float defaultValue;
    float factor;
    // True asks for the percent unit. False makes no claim about the unit, so such a row passes
    // whatever the unit is.
    bool percent;
};

struct NoiseFilterRow {
    const char* className;
    const char* nodeName;
    const char* controller;
    bool fast;
    const char* name;
    std::vector<NoisePropertyRow> properties;
};

TEST_F(NoiseFilterTest, AnswersAndProperties)
{
    // The order of the properties in a row matters, because the keys are later compared as a list.
    // A property added to a filter needs its row at the same position here.
    const std::vector<NoiseFilterRow> rows{
        {"TavAddNoiseFilter", "Filter Node", "TLAddNoiseFilterController", true, "Add Noise...",
         {{"amount", "Amount", 0, 2, 0.2f, 100, true}, {"color", "Color", 0, 1, 0, 1, false}}},
        {"TavFastDenoiseFilter", "Fast Denoise Filter Node", "TLFastDenoiseFilterController", false, "Denoise...",
         {{"threshold", "Threshold", 0, 1, 0.85f, 100, true},
          {"chromaRadius", "Chroma", 0, 10, 5, 1, false},
          {"lumaRadius", "Luma", 0, 10, 5, 1, false},
          {"sharpen", "Sharpen", 0, 1, 0.2f, 100, true},
          {"patch", "Patch", 0, 1, 1, 1, false}}},
        // Titled apart from the fast denoise, as its menu item is.
        {"TavDenoiseFilter", "Filter Node", "TLDenoiseFilterController", false, "Reduce Noise...",
         {{"strength", "Strength", 0, 1, 1, 100, true},
          {"smoothing", "Smoothing", 0, 1, 0.5f, 100, true},
          {"threshold", "Threshold", 0, 1, 0.5f, 100, true},
          {"quality", "Quality", 1, 10, 5, 1, false}}},
        {"TavBloomFilter", "Filter Node", "TLBloomFilterController", true, "Bloom",
         {{"radius", "Radius", 1, 200, 20, 1, false},
          {"opacity", "Opacity", 0, 1, 1, 100, true},
          {"threshold", "Threshold", 0, 1, 0.8f, 100, true},
          {"burn", "Burn", -1, 1, 0, 100, true}}},
    };
    for (const NoiseFilterRow& row : rows) {
        const auto filter = create(row.className);
        // A fatal assertion, since the lines below dereference the filter.
        ASSERT_TRUE(filter) << row.className;
        ASSERT_EQ(filter->filterNodes().size(), 1) << row.className;
        EXPECT_EQ(filter->firstFilterNode()->name(), row.nodeName);
        EXPECT_EQ(filter->controllerName(), row.controller);
        EXPECT_EQ(filter->applyPopup(), 2) << row.className;
        EXPECT_EQ(filter->isFast(), row.fast) << row.className;
        EXPECT_EQ(filter->description(), row.name) << row.className;
        QStringList keys = filter->properties()->allKeys();
        // This key is taken out if it is there, so the comparison covers the filter's remaining
        // keys and the tables need not mention it.
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const NoisePropertyRow& p : row.properties) expectedKeys.append(p.key);
        EXPECT_EQ(keys, expectedKeys) << row.className;
        for (const NoisePropertyRow& p : row.properties) {
            const auto property = filter->properties()->propertyForKey(p.key);
            const std::string what = std::string(row.className) + " " + p.key;
            EXPECT_EQ(property->title(), p.title) << what;
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum) << what;
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum) << what;
            EXPECT_FLOAT_EQ(property->value(), p.defaultValue) << what;
            EXPECT_FLOAT_EQ(property->conversionFactor(), p.factor) << what;
            // The unit is compared in one direction: percent rows must have it, the others are not
            // looked at.
            if (p.percent) EXPECT_EQ(property->displayUnit(), TavUnitPercent) << what;
        }
        filter->cleanup();
    }
    // The table's "Denoise" is the fast one; the patch denoise is started by its own command.
    EXPECT_TRUE(TavFilterable::isFilterClassAvailable("TavDenoiseFilter"));
    for (const QVariantMap& row : TavFilterable::getAllDicts()) EXPECT_NE(row.value("uniqId").toString(), "TavDenoiseFilter");
}

TEST_F(NoiseFilterTest, KernelParameters)
{
    // set goes in through the properties and written is what the operation must then hold. The two
    // differ where a filter writes more than its properties give, as the bloom does with blending
    // 3 and colorMode 2.
    struct Case {
        const char* className;
        QVariantMap set;
        QVariantMap written;
    };
    const std::vector<Case> cases{
        {"TavAddNoiseFilter", {{"amount", 1.5}, {"color", 1}}, {{"amount", 1.5}, {"color", true}}},
        {"TavFastDenoiseFilter",
         {{"threshold", 0.4}, {"chromaRadius", 0}, {"lumaRadius", 7}, {"sharpen", 0}, {"patch", 0}},
         {{"threshold", 0.4}, {"chromaRadius", 0}, {"lumaRadius", 7}, {"sharpen", 0}, {"patch", false}}},
        {"TavDenoiseFilter", {{"strength", 0.3}, {"smoothing", 0.6}, {"threshold", 0.2}}, {{"strength", 0.3}, {"smoothing", 0.6}, {"threshold", 0.2}}},
        {"TavBloomFilter",
         {{"radius", 35}, {"opacity", 0.7}, {"threshold", 0.6}, {"burn", -0.5}},
         {{"radius", 35}, {"opacity", 0.7}, {"threshold", 0.6}, {"burn", -0.5}, {"blending", 3}, {"colorMode", 2}}},
    };
    for (const Case& c : cases) {
        const auto filter = create(c.className);
        for (auto it = c.set.begin(); it != c.set.end(); ++it) filter->properties()->setFloatForKey(it.value().toFloat(), it.key());
        // Carries the property values over to the operation, so it has to come after the setters
        // and before the parameters are read.
        filter->updateOperationsParameters();
        // Both sides are compared as doubles, so a boolean true counts as 1. The tolerance absorbs
        // the trip through float: 0.4 comes back as about 0.400000006, well inside 1e-6.
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            EXPECT_NEAR(parameter(*filter, it.key().toLatin1()).toDouble(), it.value().toDouble(), 1e-6) << c.className << " " << it.key().toStdString();
        filter->cleanup();
    }
    // Luma or Chroma 0 reach the kernel as radius 1: that component keeps the pixel's own value.
    const auto denoise = create("TavFastDenoiseFilter");
    denoise->properties()->setFloatForKey(0, "chromaRadius");
    denoise->updateOperationsParameters();
    // The loop above shows that the parameter itself stays 0. The raise to 1 happens in
    // radiusInLevel, so code that reads the raw parameter still sees 0.
    EXPECT_EQ(static_cast<const TavFastDenoiseOperation&>(*denoise->filterOperation()).radiusInLevel("chromaRadius", 1), 1);
    denoise->cleanup();
}

TEST_F(NoiseFilterTest, DenoiseQualityTableForPreviewAndApply)
{
    // The radii a quality must give, first while previewing and then when applying. Applying does
    // not simply enlarge both: at quality 3 the pair goes from {5, 1} to {3, 2}, and at quality 1
    // it does not change.
    struct Row {
        int quality;
        TavDenoiseFilter::Radii preview;
        TavDenoiseFilter::Radii apply;
    };
    // The rows include 1 and 10, the two ends of the quality property's range, so the table is
    // checked at its limits as well as inside.
    for (const Row r : {Row{1, {3, 1}, {3, 1}}, Row{3, {5, 1}, {3, 2}}, Row{5, {3, 2}, {5, 2}}, Row{8, {6, 2}, {7, 3}}, Row{10, {8, 2}, {9, 3}}}) {
        const auto filter = create("TavDenoiseFilter");
        filter->properties()->setFloatForKey(float(r.quality), "quality");
        filter->updateOperationsParameters();
        EXPECT_EQ(parameter(*filter, "windowRadius").toInt(), r.preview.window) << r.quality;
        EXPECT_EQ(parameter(*filter, "patchRadius").toInt(), r.preview.patch) << r.quality;
        // Switches the same filter from the preview radii to the apply radii. It writes the
        // parameters itself: no updateOperationsParameters call follows before they are read
        // again.
        filter->prepareToApply();
        EXPECT_EQ(parameter(*filter, "windowRadius").toInt(), r.apply.window) << r.quality;
        EXPECT_EQ(parameter(*filter, "patchRadius").toInt(), r.apply.patch) << r.quality;
        filter->cleanup();
    }
}

TEST_F(NoiseFilterTest, BloomBlursEveryPixelOnlyWhileApplying)
{
    const auto filter = create("TavBloomFilter");
    filter->updateOperationsParameters();
    // These three describe the preview state, after a parameter update but before prepareToApply:
    // no highest quality, no inputAlpha written, three phases.
    EXPECT_FALSE(parameter(*filter, "highestQuality").toBool());
    EXPECT_FALSE(parameter(*filter, "inputAlpha").isValid());
    EXPECT_EQ(filter->filterOperation()->processingPhases(), 3);
    filter->prepareToApply();
    // The number of phases depends on the mode and drops from 3 to 2 here, so a count read during
    // the preview does not hold for the apply.
    EXPECT_EQ(filter->filterOperation()->processingPhases(), 2);
    filter->cleanup();
}

TEST_F(NoiseFilterTest, NoiseSeedIsDrawnOncePerFilterAndSurvivesReset)
{
    // Opened through the sessions instead of create(), so the filter under test is the active one,
    // and it is ended below with cancelFilter.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavAddNoiseFilter::kClassName, false);
    const auto first = std::dynamic_pointer_cast<TavAddNoiseFilter>(image->sessions().activeFilterable());
    ASSERT_TRUE(first);
    const float seed = first->randomSeed();
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 1);
    // The seed carries at most six decimals: 0.123456 scales to 123456, rounds to itself and
    // divides back to the same value.
    EXPECT_FLOAT_EQ(std::round(seed * 1e6f) / 1e6f, seed);
    first->properties()->setFloatForKey(1.2f, "amount");
    first->reset();
    EXPECT_FLOAT_EQ(first->properties()->floatForKey("amount"), 0.2f);
    // reset() has just put the amount back from 1.2 to 0.2, yet the seed is compared exactly. It
    // is kept outside the properties that reset restores, so resetting does not change the noise
    // pattern.
    EXPECT_EQ(first->randomSeed(), seed);
    first->updateOperationsParameters();
    // The stored seed is also the one the kernel gets, under the name randomSeed.
    EXPECT_FLOAT_EQ(parameter(*first, "randomSeed").toFloat(), seed);
    image->sessions().cancelFilter();
    const auto second = create("TavAddNoiseFilter");
    // A second filter draws its own seed. The unchecked cast relies on create() having been asked
    // for this very class.
    EXPECT_NE(std::static_pointer_cast<TavAddNoiseFilter>(second)->randomSeed(), seed);
    second->cleanup();
}

TEST_F(NoiseFilterTest, BloomAndNoiseApplyWithUndo)
{
    tilesOf(raster)->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(24, 24, 8, 8));
    raster->changed();
    // Read after the square is painted, so the later counts measure what the two filters add and
    // nothing from the setup.
    const int steps = image->undoManager()->undoStepCount();
    const auto bloom = startFilter<TavBloomFilter>();
    bloom->applyFilter();
    endFilter();
    ASSERT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    EXPECT_EQ(undoTitle(), "Bloom");
    // Red stays below the threshold; the white square glows onto its neighbours.
    expectPixel(pixelOf(raster, 2, 2), {255, 0, 0, 255}, "far from the square");
    // The square covers columns and rows 24 to 31, so this pixel lies three columns to its right,
    // within the bloom's default radius of 20. Red has no green of its own, so the green found
    // here comes from the glow.
    const Pixel near = pixelOf(raster, 34, 28);
    EXPECT_GT(near[1], 20);
    EXPECT_EQ(near[3], 255);

    const auto noise = startFilter<TavAddNoiseFilter>();
    noise->properties()->setFloatForKey(0.5f, "amount");
    noise->applyFilter();
    endFilter();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 2);
    // The noise's sign is random per pixel and channel, and red pushed further up or green and
    // blue further down stay clipped, so a single pixel may keep its colour: a row of them cannot.
    int noisy = 0;
    for (int x = 0; x < 16; ++x) noisy += pixelOf(raster, x, 10) != Pixel{255, 0, 0, 255} ? 1 : 0;
    EXPECT_GT(noisy, 0);
    image->undoManager()->undo();
    // The first undo takes back the noise alone: the pixel must equal the glowing colour saved
    // before the noise was applied, not the original red.
    EXPECT_EQ(pixelOf(raster, 34, 28), near);
    image->undoManager()->undo();
    expectPixel(pixelOf(raster, 34, 28), {255, 0, 0, 255}, "after undoing the bloom");
}

}  // namespace
