// The sharpen and edge detect filters: their answers and parameters, what they hand their
// kernels, and what a user sees when they are applied to a layer.

#include "tests/engine/filters/FilterFixture.h"

#include "app/shell/TLAppController.h"
#include "engine/filters/sharpen/TavEdgeDetectFilter.h"
#include "engine/filters/sharpen/TavEdgeDetectSimpleFilter.h"
#include "engine/filters/sharpen/TavHighPassFilter.h"
#include "engine/filters/sharpen/TavSharpenFilter.h"
#include "engine/filters/sharpen/TavSharpenSimpleFilter.h"
#include "engine/filters/sharpen/TavUnsharpMaskFilter.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

namespace {

// Checks the sharpen and edge detect filters along three routes. The table tests build a filter by
// class name and read its properties and kernel parameters without applying it. The pixel tests
// run a whole session on the fixture's layer, from start to end, and look at chosen pixels or
// compare the layer's bytes. The simple filters go through the app controller as a menu command
// would, and must be done when that call returns. Filters built directly are cleaned up by the
// test that made them, while the session route ends with endFilter.
class SharpenFiltersTest : public FilterTest {
protected:
    // Builds the filter by name for the fixture's image and layer without opening a session. The
    // result is null if the object is not a TavFilterable, so check it before use.
    std::shared_ptr<TavFilterable> create(const QString& className)
    {
        return std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(className, image, raster));
    }
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
    // Applies the filter as the image does, through its graph, and ends it.
    template<class T>
    void apply(const std::function<void(TavProperties&)>& settings = {})
    {
        const auto filter = startFilter<T>();
        // An empty function tests as false, which leaves the filter at its defaults. Settings have
        // to be written before applyFilter to have an effect on the result.
        if (settings) settings(*filter->properties());
        filter->applyFilter();
        endFilter();
        endTurn();
    }
    // A picture of edges and gradients over the layer.
    void paintPhotograph()
    {
        // Sixteen stripes 4 pixels wide, with red rising, green falling and blue repeating every
        // three stripes. The stripe at x = 32 is (0.5, 0.6, 0.667).
        for (int x = 0; x < 64; x += 4)
            tilesOf(raster)->fillWithColorInRect(TavColor(x / 64.0, 1 - x / 80.0, (x % 12) / 12.0, 1), TavRect(x, 0, 4, 64));
        // The block spans x 20 to 28 and so ends inside the stripe that starts at 28, adding edges
        // off the stripe grid as well as horizontal ones.
        tilesOf(raster)->fillWithColorInRect(TavColor(0.9, 0.9, 0.2, 1), TavRect(20, 20, 9, 13));
        raster->changed();
    }
    // Reads the whole 64 x 64 layer, so equality of two results means that no pixel differs.
    QByteArray layerBytes() const { return tilesOf(raster)->BMPDataInRect(TavRect(0, 0, 64, 64)); }
};

// One expected property. Numbers are in stored units; factor leads to the displayed ones, so an
// amount of 1 with factor 100 is shown as 100 percent.
struct PropertyCase {
    const char* key;
    float minimum;
    float maximum;
    float defaultValue;
    float factor;
    float step;         // 0: not checked
    qint64 unit;
    const char* list;   // the option list offered, "" for none
};

// One filter's expected answers. The order of properties counts, as the test compares the key
// lists in order.
struct FilterCase {
    const char* className;
    const char* nodeName;
    const char* controller;
    int applyPopup;
    bool fast;
    const char* name;
    std::vector<PropertyCase> properties;
};

TEST_F(SharpenFiltersTest, AnswersAndParameters)
{
    // Rows shared by several filters. The simple sharpen spells out its own versions because it
    // offers no option list and has a strength step of 0.01 instead of 1.
    const PropertyCase edgeMode{"edgeMode", 1, 4, 2, 1, 1, TavUnitNone, "Edge Modes"};
    const PropertyCase strength{"strength", 1, 100, 50, 1, 1, TavUnitNone, ""};
    const std::vector<FilterCase> cases{
        {"TavSharpenFilter", "Sharpen Node", "TLSharpenFilterController", 0, true, "Sharpen...", {strength, edgeMode}},
        {"TavSharpenSimpleFilter", "Sharpen Node", "", 0, false, "Sharpen",
         {{"strength", 1, 100, 50, 1, 0.01f, TavUnitNone, ""}, {"edgeMode", 1, 4, 2, 1, 0, TavUnitNone, ""}}},
        {"TavUnsharpMaskFilter", "Filter Node", "TLUnsharpMaskFilterController", 2, false, "Unsharp Mask...",
         {{"radius", 0.1f, 500, 2, 1, 1, TavUnitPixels, ""},
          {"amount", 0.01f, 5, 1, 100, 0, TavUnitPercent, ""},
          {"threshold", 0, 255, 0, 1, 1, TavUnitNone, ""},
          edgeMode}},
        {"TavHighPassFilter", "HighPass Node", "TLHighPassFilterController", 0, false, "High Pass...",
         {{"radius", 0.1f, 500, 20, 1, 1, TavUnitPixels, ""}, {"amount", 0.01f, 2, 1, 100, 0, TavUnitPercent, ""}}},
        {"TavEdgeDetectFilter", "Filter Node", "TLEdgeDetectFilterController", 0, true, "Edge Detect...",
         {{"blurRadius", 0, 50, 0, 1, 1, TavUnitPixels, ""},
          {"amount", 0.1f, 5, 1, 100, 0, TavUnitPercent, ""},
          {"threshold", 0, 100, 0, 1, 1, TavUnitNone, ""},
          edgeMode,
          {"colorMode", 1, 3, 1, 1, 0, TavUnitNone, "Edge Detect Color Modes"},
          {"black", 0, 1, 0, 1, 0, TavUnitNone, ""}}},
        {"TavEdgeDetectSimpleFilter", "Filter Node", "", 0, false, "Edge Detect", {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.className);
        // The name must be known to the class lookup as well as to the factory called next.
        EXPECT_TRUE(TavFilterable::isFilterClassAvailable(c.className));
        const auto filter = create(c.className);
        // Both this and the node count are asserted, since the lines after them go through the
        // pointer and the first node.
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->filterNodes().size(), 1);
        EXPECT_EQ(filter->firstFilterNode()->name(), c.nodeName);
        EXPECT_EQ(filter->controllerName(), c.controller);
        EXPECT_EQ(filter->applyPopup(), c.applyPopup);
        EXPECT_EQ(filter->isFast(), c.fast);
        EXPECT_EQ(filter->description(), c.name);
        QStringList keys = filter->properties()->allKeys();
        // Left out of the comparison because the table does not list it; for the simple edge
        // detect filter, nothing at all may remain.
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const PropertyCase& p : c.properties) expectedKeys.append(p.key);
        EXPECT_EQ(keys, expectedKeys);
        for (const PropertyCase& p : c.properties) {
            SCOPED_TRACE(p.key);
            const auto property = filter->properties()->propertyForKey(p.key);
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum);
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum);
            EXPECT_FLOAT_EQ(property->value(), p.defaultValue);
            EXPECT_FLOAT_EQ(property->conversionFactor(), p.factor);
            if (p.step > 0) {
                EXPECT_FLOAT_EQ(property->incrementStep(), p.step);
            }
            EXPECT_EQ(property->displayUnit(), p.unit);
            // A property without options has no data object and yields a null QString, which Qt
            // treats as equal to the table's empty text.
            EXPECT_EQ(property->dataObj() ? property->dataObj()->name() : QString(), p.list);
        }
        // These filters never entered a session, so endFilter does not apply to them and the test
        // cleans up itself.
        filter->cleanup();
    }
}

// Sets properties, lets the filter write its kernel parameters and compares those named in the
// table. Nothing is applied, so a wrong value shows here directly and not through pixels.
TEST_F(SharpenFiltersTest, WhatTheKernelsAreGiven)
{
    struct Case {
        const char* className;
        QVariantMap settings;
        QVariantMap written;
    };
    // Strength is the one value that changes on the way: the written number is (strength - 1) /
    // 100, so 30 becomes 0.29 and the simple filter's default of 50 becomes 0.49. The other
    // settings pass through as they are, with black turned into a bool.
    const std::vector<Case> cases{
        {"TavSharpenFilter", {{"strength", 30}, {"edgeMode", 3}}, {{"strength", 0.29}, {"edgeMode", 3}}},
        {"TavSharpenSimpleFilter", {}, {{"strength", 0.49}, {"edgeMode", 2}}},
        {"TavUnsharpMaskFilter",
         {{"radius", 7.5}, {"amount", 2.5}, {"threshold", 12}, {"edgeMode", 4}},
         {{"radius", 7.5}, {"amount", 2.5}, {"threshold", 12}, {"edgeMode", 4}}},
        {"TavHighPassFilter", {{"radius", 3.5}, {"amount", 0.5}}, {{"radius", 3.5}, {"amount", 0.5}}},
        {"TavEdgeDetectFilter",
         {{"blurRadius", 2.5}, {"amount", 3}, {"threshold", 40}, {"edgeMode", 1}, {"colorMode", 3}, {"black", 1}},
         {{"blurRadius", 2.5}, {"amount", 3}, {"threshold", 40}, {"edgeMode", 1}, {"colorMode", 3}, {"black", true}}},
        // Fixed, whatever the kernel held before.
        {"TavEdgeDetectSimpleFilter", {}, {{"blurRadius", 0}, {"amount", 1}, {"threshold", 0}, {"edgeMode", 2}, {"colorMode", 2}, {"black", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto filter = create(c.className);
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it) filter->properties()->setFloatForKey(it.value().toFloat(), it.key());
        // Plants a value outside the 1 to 3 range of the mode before the update. Where the table
        // lists colorMode, the filter has to overwrite it; a filter relying on what the kernel
        // already holds would leave 9.
        filter->filterOperation()->setParameterForName(9, "colorMode");
        filter->updateOperationsParameters();
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            EXPECT_NEAR(parameter(*filter, it.key().toLatin1()).toDouble(), it.value().toDouble(), 1e-6) << it.key().toStdString();
        filter->cleanup();
    }
}

// By the mapping above, strength 1 reaches the kernel as 0, so the result must match byte for byte
// and not just closely.
TEST_F(SharpenFiltersTest, SharpenAtStrengthOneLeavesAPhotographAsItWas)
{
    paintPhotograph();
    const QByteArray before = layerBytes();
    apply<TavSharpenFilter>([](TavProperties& p) { p.setFloatForKey(1, "strength"); });
    EXPECT_EQ(layerBytes(), before);
    // Runs at the default strength on the same, still unchanged layer. It shows that the equality
    // before came from the strength and not from a filter without any effect.
    apply<TavSharpenFilter>();
    EXPECT_NE(layerBytes(), before);
}

// On a flat layer the blurred copy equals the original, so the difference is zero and what remains
// is the middle grey of 128. The alpha of 0.6 stays at 0.6 * 255 = 153.
TEST_F(SharpenFiltersTest, HighPassAtItsDefaultsTurnsAFlatLayerMidGreyKeepingItsAlpha)
{
    tilesOf(raster)->fillWithColorInRect(TavColor(0.2, 0.7, 0.4, 0.6), TavRect(0, 0, 64, 64));
    raster->changed();
    apply<TavHighPassFilter>();
    // Two opposite corners are included because a blur reaches past the layer there; an edge
    // treated as empty would show as a different grey.
    for (const auto& [x, y] : {std::pair{0, 0}, {30, 40}, {63, 63}}) expectPixel(pixelOf(raster, x, y), {128, 128, 128, 153}, "flat");
}

// The greys 0.2 and 0.8 are 51 and 204, and the step lies between columns 31 and 32.
TEST_F(SharpenFiltersTest, UnsharpMaskOverThePreviewGraphSharpensAStep)
{
    tilesOf(raster)->fillWithColorInRect(TavColor(0.2, 0.2, 0.2, 1), TavRect(0, 0, 32, 64));
    tilesOf(raster)->fillWithColorInRect(TavColor(0.8, 0.8, 0.8, 1), TavRect(32, 0, 32, 64));
    raster->changed();
    apply<TavUnsharpMaskFilter>();
    // Sharpening pushes the two sides apart beyond their former values: the dark side must fall
    // from 51 to under 40, the light side rise from 204 to over 215.
    EXPECT_LT(pixelOf(raster, 31, 10)[0], 40);
    EXPECT_GT(pixelOf(raster, 32, 10)[0], 215);
    // Column 5 is 27 pixels from the step, far outside the default radius of 2, so it has to keep
    // its value.
    expectPixel(pixelOf(raster, 5, 10), {51, 51, 51, 255}, "far from the step");
}

// Covers the default colour mode, where the edge must come out the same in red, green and blue.
TEST_F(SharpenFiltersTest, EdgeDetectAtItsDefaultsDrawsGreyEdgesDarkOnWhite)
{
    // A green square on the red layer: the edge rows and columns differ in red and green.
    tilesOf(raster)->fillWithColorInRect(kGreen, TavRect(16, 16, 24, 24));
    raster->changed();
    apply<TavEdgeDetectFilter>();
    // Flat areas give white whatever their colour: one point lies on the red ground, the other
    // well inside the green square, which spans 16 to 39 both ways.
    expectPixel(pixelOf(raster, 4, 4), {255, 255, 255, 255}, "flat red");
    expectPixel(pixelOf(raster, 28, 28), {255, 255, 255, 255}, "flat green");
    // Column 16 is the first of the square and row 28 is far from its corners, so only the
    // vertical edge matters here.
    const auto edge = pixelOf(raster, 16, 28);
    EXPECT_EQ(edge[0], edge[1]);
    EXPECT_EQ(edge[1], edge[2]);
    EXPECT_LT(edge[0], 128);
}

// These filters have no controller, so starting them already applies them; the test neither calls
// applyFilter nor ends a session.
TEST_F(SharpenFiltersTest, TheSimpleFiltersApplyAtOnceFromTheMenu)
{
    // A dark green square on the red layer, which the sharpen does not merely clip.
    tilesOf(raster)->fillWithColorInRect(TavColor(0, 0.5, 0, 1), TavRect(16, 16, 24, 24));
    raster->changed();
    for (const char* name : {"TavSharpenSimpleFilter", "TavEdgeDetectSimpleFilter"}) {
        SCOPED_TRACE(name);
        const QByteArray before = layerBytes();
        const int steps = image->undoManager()->undoStepCount();
        TLAppController::sharedInstance()->startFilter(name);
        // No session may stay open after the call, as there is no dialog that could end it.
        EXPECT_FALSE(image->isFiltering());
        // Asserted because the undo below has to take back exactly this one step; without a step
        // of its own it would reach into the layer's earlier history.
        ASSERT_EQ(image->undoManager()->undoStepCount(), steps + 1);
        EXPECT_NE(layerBytes(), before);
        image->undoManager()->undo();
        // Also puts the picture back for the next filter in the loop, which would otherwise work
        // on sharpened pixels.
        EXPECT_EQ(layerBytes(), before);
    }
    // Per channel, dark on white: beside the edge red and green change, blue does not.
    TLAppController::sharedInstance()->startFilter("TavEdgeDetectSimpleFilter");
    expectPixel(pixelOf(raster, 4, 4), {255, 255, 255, 255}, "flat");
    // Column 15 is the last red one before the square. Red falls from 1 to 0 and green rises from
    // 0 to 0.5 across the edge, so both are drawn dark, while blue is 0 on both sides and stays at
    // 255.
    expectPixel(pixelOf(raster, 15, 28), {0, 0, 255, 255}, "beside the edge");
}

}  // namespace
