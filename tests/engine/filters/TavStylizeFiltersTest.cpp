// The stylize filters (diffuse, emboss, bump map, wind, halftone, pixelize): their answers,
// properties and kernel parameters, the seeds' life, the wind's centre handle, and the diffuse,
// pixelize and halftone results in preview and apply.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/filters/stylize/TavDiffuseFilter.h"
#include "engine/filters/stylize/TavHalftoneFilter.h"
#include "engine/filters/blur/TavPixelizeFilter.h"
#include "engine/filters/stylize/TavWindFilter.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavHandleHost.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A handle host that keeps the handles it hands out, placed and shown as the filter leaves them.
class HandleRecorder : public TavHandleHost {
public:
    // Each setter only stores what it was given, so a test reads back the state the filter left.
    // The fields are open for writing too: a test places the handle where a drag would have put it
    // and then notifies the filter itself.
    struct Handle : TavHandle {
        TavPoint at;
        bool hidden = false;
        bool receivesAll = false;
        bool removed = false;
        TavPoint location() const override { return at; }
        void setLocation(TavPoint location) override { at = location; }
        void setReceivesAllEvents(bool receives) override { receivesAll = receives; }
        void setHidden(bool flag) override { hidden = flag; }
        // Removal sets a flag and leaves the object in the recorder's list, so it can still be
        // inspected after the filter's cleanup.
        void remove() override { removed = true; }
    };
    // The shape and the delegate are ignored. No movement is therefore ever reported from here,
    // and a test has to call the filter's moveHandle itself.
    std::shared_ptr<TavHandle> addHandle(TavHandleShape, const std::weak_ptr<TavHandleDelegate>&) override
    {
        handles.push_back(std::make_shared<Handle>());
        return handles.back();
    }
    std::vector<std::shared_ptr<Handle>> handles;
};

// Filters here come about in two ways. Those made with create() stand outside the sessions, and
// the test ends them with cleanup(); those made with startFilter() are ended with endFilter(). The
// handle host is set for the whole life of the fixture, before any filter can ask for a handle.
class StylizeFilterTest : public FilterTest {
protected:
    // The host member is declared last but has a default initializer, so it already exists when
    // this body runs.
    StylizeFilterTest() { TavHandleHost::setFilterSessionHost(host); }
    // The host is set through a static call and would outlast the fixture, so it is cleared here
    // and the next test does not meet this one's recorder.
    ~StylizeFilterTest() override { TavHandleHost::setFilterSessionHost({}); }
    // The cast gives null when the factory's answer is not a TavFilterable.
    std::shared_ptr<TavFilterable> create(const QString& className)
    {
        return std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(className, image, raster));
    }
    // A key the operation does not hold comes back as an invalid QVariant, which converts to 0 or
    // false.
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
    // Paints the raster layer from pixel(x, y).
    void paint(const std::function<TavColor(int, int)>& pixel)
    {
        // Each pixel is filled as a rectangle of 1 × 1, which covers the 64 × 64 document. The
        // layer is told of the change once, after the last pixel.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) tilesOf(raster)->fillWithColorInRect(pixel(x, y), TavRect(x, y, 1, 1));
        raster->changed();
    }
    // The filter's preview of the document's tile at full size.
    static std::shared_ptr<TavStorage2> previewTile(const TavFilterable& filter)
    {
        return TavGraphProcessor::create()->getCleanStorageWithNodeAtLocationInLevel(filter.lastFilterNode(), TavPoint(0, 0), 1);
    }

    std::shared_ptr<HandleRecorder> host = std::make_shared<HandleRecorder>();
};

constexpr float kPi = std::numbers::pi_v<float>;

// The expected state of one property. Minimum, maximum and default are in stored units, and the
// factor leads to the displayed ones: an angle of pi with the factor 180 / pi shows as 180
// degrees, an amount of 3 with the factor 100 as 300 percent.
struct StylizePropertyRow {
    const char* key;
    const char* title;
    float minimum;
    float maximum;
    float defaultValue;
    float factor;
    qint64 unit;   // display unit; -1 unchecked
};

// The expected answers of one filter class. The order of the properties counts, because the keys
// are compared as a list.
struct StylizeFilterRow {
    const char* className;
    const char* nodeName;
    const char* controller;
    bool fast;
    const char* name;
    std::vector<StylizePropertyRow> properties;
};

TEST_F(StylizeFilterTest, AnswersAndProperties)
{
    const float degrees = 180 / kPi;
    const StylizePropertyRow edgeMode{"edgeMode", "Edge Mode", 1, 4, 2, 1, -1};
    const StylizePropertyRow angle{"angle", "Angle", -kPi, kPi, kPi / 2, degrees, TavUnitDegrees};
    // The three properties emboss and bump map have in common. What is appended to the copies
    // below must follow the filters' own order, which for emboss puts the colour before the edge
    // mode.
    const std::vector<StylizePropertyRow> relief{angle, {"height", "Height", 1, 100, 4, 1, -1}, {"amount", "Amount", 0, 3, 1, 100, TavUnitPercent}};
    std::vector<StylizePropertyRow> emboss = relief;
    emboss.push_back({"color", "color", 0, 1, 0, 1, -1});
    emboss.push_back(edgeMode);
    std::vector<StylizePropertyRow> bumpmap = relief;
    bumpmap.push_back(edgeMode);
    // The wind's centre ranges belong to the 64-pixel document: they reach one document size past
    // either side, from -64 to 64 + 64 = 128, and the default 32 is the middle. Another document
    // size in the fixture would need other numbers here.
    const std::vector<StylizeFilterRow> rows{
        {"TavDiffuseFilter", "Filter Node", "TLDiffuseFilterController", true, "Diffuse...", {{"amount", "Amount", 0, 500, 10, 1, -1}, edgeMode}},
        {"TavEmbossFilter", "Filter Node", "TLEmbossFilterController", true, "Emboss...", emboss},
        {"TavBumpmapFilter", "Filter Node", "TLBumpmapFilterController", true, "Bump Map...", bumpmap},
        {"TavWindFilter", "Filter Node", "TLWindFilterController", false, "Wind...",
         {{"mode", "Mode", 1, 3, 1, 1, -1},
          {"length", "Length", 1, 150, 40, 1, TavUnitPixels},
          angle,
          {"dark", "dark", 0, 1, 0, 1, -1},
          edgeMode,
          {"centerX", "Center X", -64, 128, 32, 1, TavUnitPixels},
          {"centerY", "Center Y", -64, 128, 32, 1, TavUnitPixels}}},
        {"TavHalftoneFilter", "Filter Node", "TLHalftoneFilterController", true, "Halftone",
         {{"size", "Size", 3, 100, 10, 1, -1},
          {"angle", "Angle", -kPi, kPi, 0, degrees, TavUnitDegrees},
          {"color", "Color", 0, 1, 0, 1, -1},
          {"transparent", "Transparent", 0, 1, 0, 1, -1},
          {"keepAlpha", "Keep Alpha", 0, 1, 0, 1, -1},
          {"lines", "Lines", 0, 1, 0, 1, -1},
          {"hardEdges", "Hard Edges", 0, 1, 0, 1, -1},
          {"brightness", "Brightness", -100, 100, 0, 1, -1}}},
        {"TavPixelizeFilter", "Pixelize Node", "TLPixelizeFilterController", false, "Pixelize...",
         {{"size", "Size", 1, 300, 20, 1, TavUnitPixels}, {"ratio", "Aspect Ratio", -1, 1, 0, 100, TavUnitPercent}, edgeMode}},
    };
    for (const StylizeFilterRow& row : rows) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(TavFilterable::isFilterClassAvailable(row.className));
        const auto filter = create(row.className);
        // A null filter or a missing node would be dereferenced further on, so these two checks
        // end the test while the others let it continue.
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->filterNodes().size(), 1);
        EXPECT_EQ(filter->firstFilterNode()->name(), row.nodeName);
        EXPECT_EQ(filter->controllerName(), row.controller);
        EXPECT_EQ(filter->applyPopup(), 2);
        EXPECT_EQ(filter->isFast(), row.fast);
        EXPECT_EQ(filter->description(), row.name);
        QStringList keys = filter->properties()->allKeys();
        // This key is not listed in the rows, so it is taken out before the comparison; removeAll
        // does nothing for a filter that lacks it.
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const StylizePropertyRow& p : row.properties) expectedKeys.append(p.key);
        // List equality covers order and count as well, so an extra or moved property fails here
        // even when its values are right.
        EXPECT_EQ(keys, expectedKeys);
        for (const StylizePropertyRow& p : row.properties) {
            const auto property = filter->properties()->propertyForKey(p.key);
            SCOPED_TRACE(p.key);
            EXPECT_EQ(property->title(), p.title);
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum);
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum);
            EXPECT_FLOAT_EQ(property->value(), p.defaultValue);
            EXPECT_FLOAT_EQ(property->conversionFactor(), p.factor);
            if (p.unit >= 0) {
                EXPECT_EQ(property->displayUnit(), p.unit);
            }
        }
        filter->cleanup();
    }
}

TEST_F(StylizeFilterTest, KernelParameters)
{
    // `set` holds the property values to store, `written` the kernel parameters expected
    // afterwards. `written` may name keys that were never set: they check a default, such as
    // edgeMode 2, or a value taken from the document, such as imageWidth 64.
    struct Case {
        const char* className;
        QVariantMap set;
        QVariantMap written;
    };
    // Two conversions show in these cases: switches arrive as booleans, so a colour of 1 is
    // expected as true, and the halftone's brightness is divided by 100, so -40 is expected as
    // -0.4.
    const std::vector<Case> cases{
        {"TavDiffuseFilter", {{"amount", 25}, {"edgeMode", 3}}, {{"amount", 25}, {"edgeMode", 3}}},
        {"TavEmbossFilter", {{"angle", 0.5}, {"height", 9}, {"amount", 2.5}, {"color", 1}},
         {{"angle", 0.5}, {"height", 9}, {"amount", 2.5}, {"color", true}, {"edgeMode", 2}}},
        {"TavBumpmapFilter", {{"angle", -1}, {"height", 3}, {"amount", 0.4}, {"edgeMode", 4}},
         {{"angle", -1}, {"height", 3}, {"amount", 0.4}, {"edgeMode", 4}}},
        {"TavWindFilter", {{"mode", 3}, {"length", 120}, {"angle", 1}, {"dark", 1}},
         {{"mode", 3}, {"length", 120}, {"angle", 1}, {"dark", true}, {"forceNearest", true}, {"imageWidth", 64}, {"imageHeight", 64}}},
        {"TavHalftoneFilter", {{"size", 14}, {"angle", 0.3}, {"lines", 1}, {"brightness", -40}},
         {{"size", 14}, {"angle", 0.3}, {"lines", true}, {"color", false}, {"brightness", -0.4}, {"imageWidth", 64}, {"imageHeight", 64}}},
        {"TavPixelizeFilter", {{"size", 7}, {"ratio", -0.25}}, {{"size", 7}, {"ratio", -0.25}, {"edgeMode", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto filter = create(c.className);
        for (auto it = c.set.begin(); it != c.set.end(); ++it) filter->properties()->setFloatForKey(it.value().toFloat(), it.key());
        // The property values reach the kernel parameters through this call, so it has to come
        // after the last set and before the first read.
        filter->updateOperationsParameters();
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            // Angles are kept in whole degrees (emboss, bump map) or hundredths of one.
            EXPECT_NEAR(parameter(*filter, it.key().toLatin1()).toDouble(), it.value().toDouble(), 1e-2) << it.key().toStdString();
        filter->cleanup();
    }
    // These two parameters do not fit the table: the centre is a point, which has no conversion to
    // double, and the seed is drawn at random, so it can only be compared with the filter's own
    // value.
    const auto wind = std::dynamic_pointer_cast<TavWindFilter>(create("TavWindFilter"));
    wind->updateOperationsParameters();
    EXPECT_EQ(qvariant_cast<TavPoint>(parameter(*wind, "windCenter")), TavPoint(32, 32));
    EXPECT_FLOAT_EQ(parameter(*wind, "randomSeed").toFloat(), wind->randomSeed());
    wind->cleanup();
}

TEST_F(StylizeFilterTest, SeedsAreDrawnOncePerFilterAndSurviveReset)
{
    for (const QString& className : {TavDiffuseFilter::kClassName, TavWindFilter::kClassName}) {
        SCOPED_TRACE(className.toStdString());
        // This filter runs in a session, and the instance is then fetched back from the session as
        // its active filter.
        image->sessions().startFilterWithClassApplyFilterWithoutPreview(className, false);
        const auto filter = std::dynamic_pointer_cast<TavFilterable>(image->sessions().activeFilterable());
        ASSERT_TRUE(filter);
        // The two classes are asked for their seed separately. The last cast is to a reference, so
        // a filter of neither class throws std::bad_cast instead of going on with a null pointer.
        const auto seedOf = [](const TavFilterable& f) {
            if (const auto* diffuse = dynamic_cast<const TavDiffuseFilter*>(&f)) return diffuse->randomSeed();
            return dynamic_cast<const TavWindFilter&>(f).randomSeed();
        };
        const float seed = seedOf(*filter);
        // The seed lies in the half-open range from 0 up to, but not including, 1.
        EXPECT_GE(seed, 0);
        EXPECT_LT(seed, 1);
        // A reset restores the properties but must not draw a new seed, or the scatter would
        // change under the user along with the values.
        filter->reset();
        EXPECT_EQ(seedOf(*filter), seed);
        image->sessions().cancelFilter();
        const auto other = create(className);
        // A second instance of the same class has to draw its own seed. The first one is still
        // held by `filter`, so its seed can still be read after the cancel.
        EXPECT_NE(seedOf(*other), seed);
        other->cleanup();
    }
}

TEST_F(StylizeFilterTest, WindCentreHandleShowsInTheCentredModesAndFollowsTheCentre)
{
    const auto wind = std::dynamic_pointer_cast<TavWindFilter>(create("TavWindFilter"));
    // This filter was made outside a session, so the test itself asks it to create its handle.
    wind->addHelpers();
    ASSERT_EQ(host->handles.size(), 1u);
    const auto handle = host->handles[0];
    // The default mode is 1, the linear one, where the handle exists but is hidden. Modes 2 and 3
    // show it.
    EXPECT_TRUE(handle->hidden) << "linear";
    EXPECT_TRUE(handle->receivesAll);
    EXPECT_EQ(handle->at, TavPoint(32, 32));
    // Setting the property has to be enough to show the handle; nothing is refreshed by hand
    // between this line and the check.
    wind->properties()->setFloatForKey(2, "mode");
    EXPECT_FALSE(handle->hidden);
    wind->properties()->setFloatForKey(3, "mode");
    EXPECT_FALSE(handle->hidden);
    // A drag stores the centre (rounded to a tenth, in range), a typed centre moves the handle.
    handle->at = TavPoint(10.04, 500);
    // With the handle placed at (10.04, 500), the x is rounded to 10.0 and the y is limited to
    // 128, the maximum of centerY. The handle itself must be put back to 128 as well, so that it
    // does not stay away from the stored centre.
    wind->moveHandle(handle);
    EXPECT_NEAR(wind->center().x, 10, 1e-4);
    EXPECT_NEAR(wind->center().y, 128, 1e-4);
    EXPECT_NEAR(handle->at.y, 128, 1e-4);
    // -20 lies outside the document but inside the range from -64 to 128, so it is kept as it is.
    wind->properties()->setFloatForKey(-20, "centerX");
    EXPECT_NEAR(handle->at.x, -20, 1e-4);
    // The reset has to reach the handle too: the centre returns to (32, 32) and the mode to 1,
    // which hides it again.
    wind->properties()->resetAllValuesToDefaultWithQuiet(false);
    EXPECT_EQ(handle->at, TavPoint(32, 32));
    EXPECT_TRUE(handle->hidden);
    wind->cleanup();
    EXPECT_TRUE(handle->removed);
}

TEST_F(StylizeFilterTest, WindPreviewReadsNearestAndTheApplyInterpolates)
{
    const auto wind = startFilter<TavWindFilter>();
    wind->updateOperationsParameters();
    EXPECT_TRUE(parameter(*wind, "forceNearest").toBool());
    // The preview value must be read before this call, which turns the parameter off for the
    // apply.
    wind->prepareToApply();
    EXPECT_FALSE(parameter(*wind, "forceNearest").toBool());
    endFilter();
}

TEST_F(StylizeFilterTest, DiffuseScattersThePreviewAndTheApplyAlike)
{
    // Red encodes the column and green the row, so a pixel's colour tells where it was taken from.
    paint([](int x, int y) { return TavColor(x / 63.0, y / 63.0, 0.5, 1); });
    const auto diffuse = startFilter<TavDiffuseFilter>();
    diffuse->properties()->setFloatForKey(5, "amount");
    diffuse->updateOperationsParameters();
    std::vector<Pixel> preview;
    const auto tile = previewTile(*diffuse);
    // Every third pixel from 0 to 63 gives 22 positions along each side, 484 samples in all. The
    // preview is read before the apply, which writes its result into the layer.
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3) preview.push_back(pixel(tile, x, y));
    diffuse->applyFilter();
    endFilter();
    size_t i = 0, moved = 0;
    // The loops must run in the same order as those that filled `preview`, because `i` is the only
    // link between a sample and its position.
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3, ++i) {
            ASSERT_EQ(pixelOf(raster, x, y), preview[i]) << x << "," << y;
            // An unscattered pixel in column x has a red of x / 63 × 255 rounded, for example 12
            // at x = 3. A sample counts as moved when its red differs, so one displaced only
            // vertically is not counted.
            moved += preview[i] != pixelOf(raster, x, y) || preview[i][0] != int(std::lround(x / 63.0 * 255));
        }
    // More than 242 of the 484 samples must come from another column, which rules out a filter
    // that hands the layer through unchanged.
    EXPECT_GT(moved, preview.size() / 2);
}

TEST_F(StylizeFilterTest, PixelizeSizeOneKeepsTheLayerAndHalftoneBrightnessWashesOrFills)
{
    // The blue jumps within the ramp: at x = 21 it is 63 / 63 and at x = 22 it is 66 % 64 = 2, so
    // 2 / 63. Averaging neighbouring pixels would show up there.
    const auto ramp = [](int x, int y) { return TavColor((x + y) / 126.0, 0.3, (x * 3 % 64) / 63.0, 1); };
    paint(ramp);
    const auto pixelize = startFilter<TavPixelizeFilter>();
    pixelize->properties()->setFloatForKey(1, "size");
    pixelize->updateOperationsParameters();
    // Levels 1, 2 and 3 are 64, 32 and 16 pixels wide, hence the shift by level - 1 in the loops.
    for (const int level : {1, 2, 3}) {
        const auto tile = TavGraphProcessor::create()->getCleanStorageWithNodeAtLocationInLevel(pixelize->lastFilterNode(), TavPoint(0, 0), level);
        // The reference is the filter node's own input, rendered at the same level. The painted
        // colours would not do below full size, where pixels are already reduced.
        const auto input = pixelize->firstFilterNode()->childNodes().front();
        const auto layer = TavGraphProcessor::create()->getCleanStorageWithNodeAtLocationInLevel(input, TavPoint(0, 0), level);
        for (int y = 0; y < 64 >> (level - 1); y += 3)
            for (int x = 0; x < 64 >> (level - 1); x += 3) ASSERT_EQ(pixel(tile, x, y), pixel(layer, x, y)) << level << " " << x << "," << y;
    }
    endFilter();

    for (const float brightness : {100.0f, -100.0f}) {
        SCOPED_TRACE(brightness);
        const auto halftone = startFilter<TavHalftoneFilter>();
        halftone->properties()->setFloatForKey(brightness, "brightness");
        halftone->updateOperationsParameters();
        int dark = 0;
        const auto tile = previewTile(*halftone);
        // A pixel counts as dark when its red is below 128, the middle of the 8-bit range.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) dark += pixel(tile, x, y)[0] < 128;
        if (brightness > 0) {
            EXPECT_EQ(dark, 0);
        } else {
            // In integers the bound is 4096 × 95 / 100 = 3891, so up to 204 pixels may stay light
            // at the lowest brightness.
            EXPECT_GT(dark, 64 * 64 * 95 / 100);
        }
        // The filter is ended inside the loop, before the next pass starts another.
        endFilter();
    }
}

}  // namespace
