// The twirl, pinch, circle waves, polar coordinates and offset filters: their answers and
// parameters, the reference box and the centre handle of the elliptic-area filters, the offset's
// limits and the polar filter's rectangle, and what applying them does to a layer.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/filters/distort/TavEllipticAreaFilter.h"
#include "engine/filters/distort/TavOffsetFilter.h"
#include "engine/filters/distort/TavPolarCoordinatesFilter.h"
#include "engine/filters/distort/TavTwirlFilter.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/TavImage3.h"
#include "engine/filters/distort/TavEllipticDistortOperation.h"
#include "engine/layers/TavHandleHost.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A handle host that keeps the one pivot handle a filter asks for.
class PivotHost : public TavHandleHost {
public:
    // The fields are public so that a test can drag the handle by writing `at` and then read back
    // what the filter did to it. Hiding has no effect here.
    struct Handle : TavHandle {
        TavPoint at;
        bool receivesAll = false;
        bool removed = false;
        TavPoint location() const override { return at; }
        void setLocation(TavPoint location) override { at = location; }
        void setReceivesAllEvents(bool receives) override { receivesAll = receives; }
        void setHidden(bool) override {}
        void remove() override { removed = true; }
    };
    std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>&) override
    {
        EXPECT_EQ(shape, TavHandleShape::Pivot);
        handle = std::make_shared<Handle>();
        return handle;
    }
    // A second request would replace this handle, so a test sees the latest one. Owning it here
    // keeps it readable after the filter has removed it.
    std::shared_ptr<Handle> handle;
};

class DistortFilterTest : public FilterTest {
protected:
    // `host` has a default initialiser, so it already exists when this body runs, although it is
    // declared at the end of the class.
    DistortFilterTest() { TavHandleHost::setFilterSessionHost(host); }
    ~DistortFilterTest() override
    {
        // Both settings are static and outlive the fixture. Without this reset the next test would
        // inherit this host and the texture limit that the offset test lowers.
        TavHandleHost::setFilterSessionHost({});
        TavGPUContext::setMaxTextureSizeForTesting(0);
    }
    // Builds a filter by class name on the fixture's image, or on `document` when one is given.
    // The layer is `raster` in both cases. A filter that is not a T comes back null, which callers
    // check with ASSERT_TRUE where they need the narrower type.
    template <class T = TavFilterable>
    std::shared_ptr<T> create(const QString& className, const TavMerger::ImagePtr& document = nullptr)
    {
        return std::dynamic_pointer_cast<T>(
            TavLayerFilters::createFilterWithNameImageMerger(className, document ? document : TavMerger::ImagePtr(image), raster));
    }
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
    // The half-axes the filter's kernel works with, once it has given it its parameters.
    static TavPoint halfAxes(const TavFilterable& filter)
    {
        // Goes through the kernel's cache rather than its parameters, so the test sees the numbers
        // after scale and proportion have been worked in.
        const auto kernel = std::dynamic_pointer_cast<TavEllipticDistortOperation>(filter.filterOperation());
        EXPECT_TRUE(kernel);
        // EXPECT_TRUE carries on after a failure, and ASSERT_TRUE cannot be used in a function
        // that returns a value, so the null kernel is caught here before it is dereferenced.
        if (!kernel) return {};
        // The returned rectangle is dropped. The call is made so that the kernel works from its
        // present parameters before its cache is read.
        kernel->sourceRectFromRectInLevel(TavRect(0, 0, 512, 512), 1);
        return kernel->cache().halfAxes;
    }
    // Selects a rectangle in a document other than the fixture's by painting the selection's level
    // 1 tiles white. The paint comes first, then the change notice and the graph invalidation, so
    // that what is derived from the selection follows the new pixels.
    static void select(const TavMerger::ImagePtr& document, const TavRect& rect)
    {
        document->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), rect);
        document->selectable()->changed();
        document->invalidateGraph();
    }

    std::shared_ptr<PivotHost> host = std::make_shared<PivotHost>();
};

// One expected property. The limits and the default are in stored units, and `factor` converts
// them for display: an angle of pi times 57.29578 reads as 180 degrees, an amount of 0.5 times 100
// as 50.
struct DistortPropertyRow {
    const char* key;
    float minimum;
    float maximum;
    float defaultValue;
    float factor;
};

// Checks the fixed answers of all five filters against one table, then their properties with
// limits, defaults and order. The position limits of 64 and the defaults of 32 follow from the
// fixture's 64 by 64 canvas.
TEST_F(DistortFilterTest, AnswersAndPropertiesInOrder)
{
    const float pi = std::numbers::pi_v<float>;
    const std::vector<DistortPropertyRow> shared{{"proportional", 0, 1, 1, 1}, {"interpolation", 0, 1, 1, 1}, {"scale", 0.1f, 2, 1, 100},
                                          {"edgeMode", 1, 4, 2, 1},     {"centerX", 0, 64, 32, 1},     {"centerY", 0, 64, 32, 1}};
    // Puts a filter's own rows ahead of the shared ones, since the order of the keys is compared
    // too. The rows are taken by value, so `shared` stays as it is for the next filter.
    const auto withShared = [&shared](std::vector<DistortPropertyRow> rows) {
        rows.insert(rows.end(), shared.begin(), shared.end());
        return rows;
    };
    struct Case {
        const char* className;
        const char* controller;
        const char* name;
        int applyPopup;
        bool fast;
        std::vector<DistortPropertyRow> properties;
    };
    // Polar coordinates and offset have no movable centre, so they list their rows in full instead
    // of adding the shared ones. The circle waves' default angle, 0.5235988, is pi / 6, or 30
    // degrees.
    const std::vector<Case> cases{
        {"TavTwirlFilter", "TLTwirlFilterController", "Twirl...", 2, false, withShared({{"angle", -4 * pi, 4 * pi, pi, 57.29578f}})},
        {"TavPinchFilter", "TLPinchFilterController", "Pinch...", 2, false, withShared({{"amount", -1, 1, 0.5f, 100}})},
        {"TavCircleWavesFilter", "TLCircleWavesFilterController", "Circle Waves...", 2, false,
         withShared({{"angle", -pi, pi, 0.5235988f, 57.29578f}, {"count", 1, 100, 10, 1}})},
        {"TavPolarCoordinatesFilter", "TLPolarCoordinatesFilterController", "Polar Coordinates...", 1, false,
         {{"coordinateChange", 1, 2, 1, 1}, {"interpolation", 0, 1, 1, 1}, {"edgeMode", 1, 4, 2, 1}}},
        {"TavOffsetFilter", "TLOffsetFilterController", "Offset...", 2, true,
         {{"offsetX", -64, 64, 0, 1}, {"offsetY", -64, 64, 0, 1}, {"edgeMode", 1, 4, 3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto filter = create(c.className);
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->filterNodes().size(), 1);
        EXPECT_EQ(filter->firstFilterNode()->name(), "Filter Node");
        // The kernel's class is named after the filter's, so TavTwirlFilter is expected to run
        // TavTwirlOperation.
        EXPECT_EQ(filter->filterOperation()->className(), QString(c.className).replace("Filter", "Operation"));
        EXPECT_EQ(filter->controllerName(), c.controller);
        EXPECT_EQ(filter->description(), c.name);
        EXPECT_EQ(filter->applyPopup(), c.applyPopup);
        EXPECT_EQ(filter->isFast(), c.fast);
        QStringList keys = filter->properties()->allKeys();
        // This key has no row in the table, so it is taken out before the exact comparison.
        // removeAll does nothing when the key is absent.
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const DistortPropertyRow& p : c.properties) expectedKeys.append(p.key);
        // QStringList compares element by element, so a property in the wrong place fails just as
        // a missing one does.
        EXPECT_EQ(keys, expectedKeys);
        for (const DistortPropertyRow& p : c.properties) {
            SCOPED_TRACE(p.key);
            const auto property = filter->properties()->propertyForKey(p.key);
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum);
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum);
            EXPECT_FLOAT_EQ(property->value(), p.defaultValue);
            // The tolerance lets the rounded 57.29578 stand for 180 / pi.
            EXPECT_NEAR(property->conversionFactor(), p.factor, 1e-4);
        }
        filter->cleanup();
    }
}

// The reference box is the whole canvas without a selection and the selection's bounds with one.
// The document is 1000 by 600 while the layer stays the fixture's small one, so a box taken from
// the layer would give other numbers.
TEST_F(DistortFilterTest, TheAreaStartsInTheMiddleOfTheCanvasOrOfTheSelection)
{
    const auto document = TavImage3::createWithSize(TavSize(1000, 600));
    struct Case {
        const char* className;
        const char* prefix;
    };
    for (const Case& c : {Case{"TavTwirlFilter", "twirl"}, Case{"TavPinchFilter", "pinch"}, Case{"TavCircleWavesFilter", "circleWaves"}}) {
        SCOPED_TRACE(c.className);
        const auto filter = create<TavEllipticAreaFilter>(c.className, document);
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->center(), TavPoint(500, 300));
        // Hands the property values to the kernel. The parameters read below are the result of
        // this call.
        filter->updateOperationsParameters();
        EXPECT_EQ(qvariant_cast<TavPoint>(parameter(*filter, (std::string(c.prefix) + "Center").c_str())), TavPoint(500, 300));
        EXPECT_EQ(parameter(*filter, (std::string(c.prefix) + "Width").c_str()).toDouble(), 1000);
        EXPECT_EQ(parameter(*filter, (std::string(c.prefix) + "Height").c_str()).toDouble(), 600);
        // Half of 1000 by 600, with the scale at its default 1 and proportional on, so each axis
        // keeps its own length.
        EXPECT_EQ(halfAxes(*filter), TavPoint(500, 300));
        filter->cleanup();
    }
    // The selection has to exist before the next filter is created, as the centre is checked
    // straight after creation. A box of 200 by 50 at (100, 100) has its middle at (200, 125) and
    // half-axes of 100 and 25.
    select(document, TavRect(100, 100, 200, 50));
    const auto filter = create<TavEllipticAreaFilter>("TavTwirlFilter", document);
    EXPECT_EQ(filter->center(), TavPoint(200, 125));
    filter->updateOperationsParameters();
    EXPECT_EQ(halfAxes(*filter), TavPoint(100, 25));
    // With proportional off the area becomes a circle on the shorter half-axis: 100 and 25 both
    // turn into 25.
    filter->properties()->setFloatForKey(0, "proportional");
    filter->updateOperationsParameters();
    EXPECT_EQ(halfAxes(*filter), TavPoint(25, 25));
    filter->cleanup();
}

// Follows the link between handle and centre in both directions: dragging the handle sets the
// centre, and changing the properties moves the handle.
TEST_F(DistortFilterTest, TheCentreHandleMovesTheCentreWithinTheCanvas)
{
    const auto filter = create<TavEllipticAreaFilter>("TavTwirlFilter");
    filter->addHelpers();
    ASSERT_TRUE(host->handle);
    EXPECT_EQ(host->handle->at, TavPoint(32, 32));
    EXPECT_TRUE(host->handle->receivesAll);
    // The centre moves in steps of a tenth of a pixel, so 10.04 becomes 10 and 50.26 becomes 50.3.
    host->handle->at = TavPoint(10.04, 50.26);
    filter->beginHandle(host->handle);
    EXPECT_NEAR(filter->center().x, 10, 1e-4);
    EXPECT_NEAR(filter->center().y, 50.3, 1e-4);
    // A drag that ends beyond the canvas leaves the centre on its border, and the handle with it.
    host->handle->at = TavPoint(-30, 90);
    filter->moveHandle(host->handle);
    // Each coordinate is held to 0..64 separately: -30 becomes 0 and 90 becomes 64.
    EXPECT_EQ(filter->center(), TavPoint(0, 64));
    EXPECT_EQ(host->handle->at, TavPoint(0, 64));
    // Setting one coordinate as a property moves the handle along that axis and leaves x at 0,
    // where the drag put it.
    filter->properties()->setFloatForKey(20, "centerY");
    EXPECT_EQ(host->handle->at, TavPoint(0, 20));
    // The reset is not quiet, so the handle hears of it and returns to the middle.
    filter->properties()->resetAllValuesToDefaultWithQuiet(false);
    EXPECT_EQ(host->handle->at, TavPoint(32, 32));
    filter->cleanup();
    EXPECT_TRUE(host->handle->removed);
}

// The values are remembered beyond the life of one filter object, which is why the test ends by
// remembering the defaults: a later twirl would otherwise start at 72 degrees.
TEST_F(DistortFilterTest, RememberedValuesComeBackButTheCentreStartsInTheMiddle)
{
    const auto first = create<TavEllipticAreaFilter>("TavTwirlFilter");
    first->properties()->setFloatForKey(1.2566371f, "angle");
    // The centre is moved before the values are remembered, so the second filter would start at
    // (5, 6) if the centre were restored like the angle.
    first->moveCenterToLocation(TavPoint(5, 6));
    // As the filter tool does when the window closes.
    first->properties()->rememberAllValues();
    first->cleanup();
    const auto second = create<TavEllipticAreaFilter>("TavTwirlFilter");
    EXPECT_NEAR(second->properties()->floatForKey("angle"), 1.2566371f, 1e-5);
    EXPECT_EQ(second->center(), TavPoint(32, 32));
    // The next filter starts from the defaults again.
    second->properties()->resetAllValuesToDefaultWithQuiet(false);
    second->properties()->rememberAllValues();
    second->cleanup();
}

TEST_F(DistortFilterTest, KernelParametersAndTheTwirlsQualityWhileApplying)
{
    const auto twirl = create("TavTwirlFilter");
    // 72°, on the angle's steps of a degree.
    twirl->properties()->setFloatForKey(1.2566371f, "angle");
    twirl->properties()->setFloatForKey(0.5f, "scale");
    twirl->properties()->setFloatForKey(0, "interpolation");
    twirl->updateOperationsParameters();
    EXPECT_NEAR(parameter(*twirl, "angle").toFloat(), 1.2566371f, 1e-5);
    EXPECT_FLOAT_EQ(parameter(*twirl, "scale").toFloat(), 0.5f);
    EXPECT_FALSE(parameter(*twirl, "interpolation").toBool());
    EXPECT_TRUE(parameter(*twirl, "proportional").toBool());
    EXPECT_EQ(parameter(*twirl, "edgeMode").toInt(), 2);
    // An ordinary parameter update, as for the preview, leaves the costlier quality off. It is
    // prepareToApply that turns it on, with no property changed in between.
    EXPECT_FALSE(parameter(*twirl, "highestQuality").toBool());
    twirl->prepareToApply();
    EXPECT_TRUE(parameter(*twirl, "highestQuality").toBool());
    twirl->cleanup();

    const auto offset = create("TavOffsetFilter");
    offset->properties()->setFloatForKey(-12, "offsetX");
    offset->properties()->setFloatForKey(7, "offsetY");
    offset->updateOperationsParameters();
    // The properties hold floats and the kernel is read in whole pixels. The sign has to survive,
    // as negative offsets are part of the range.
    EXPECT_EQ(parameter(*offset, "offsetX").toInt(), -12);
    EXPECT_EQ(parameter(*offset, "offsetY").toInt(), 7);
    EXPECT_EQ(parameter(*offset, "edgeMode").toInt(), 3);
    offset->cleanup();
}

// The offset's range is the canvas side or the largest offset the texture limit allows, whichever
// is smaller. A limit of 16384 leaves 15852, so the sides 1000 and 600 hold; a limit of 1000
// leaves 468, which is below both sides.
TEST_F(DistortFilterTest, TheOffsetReachesTheCanvasSideWithinTheTextureLimit)
{
    const auto document = TavImage3::createWithSize(TavSize(1000, 600));
    for (const auto& [limit, x, y] : {std::tuple{16384, 1000.0f, 600.0f}, std::tuple{1000, 468.0f, 468.0f}}) {
        SCOPED_TRACE(limit);
        // Set before the filter is created, because the limits are read from the new filter's
        // properties without any further update.
        TavGPUContext::setMaxTextureSizeForTesting(limit);
        EXPECT_EQ(TavOffsetFilter::largestOffset(), limit - 532);
        const auto filter = create("TavOffsetFilter", document);
        EXPECT_FLOAT_EQ(filter->properties()->propertyForKey("offsetX")->maximumValue(), x);
        EXPECT_FLOAT_EQ(filter->properties()->propertyForKey("offsetX")->minimumValue(), -x);
        EXPECT_FLOAT_EQ(filter->properties()->propertyForKey("offsetY")->maximumValue(), y);
        filter->cleanup();
    }
}

TEST_F(DistortFilterTest, ThePolarRectangleIsTheLayerOrTheSelectionsBoundsWithinIt)
{
    const auto filter = create("TavPolarCoordinatesFilter");
    EXPECT_EQ(filter->plainBufferRect(), TavRect(0, 0, 64, 64));
    filter->cleanup();
    // The selection spans x 40 to 80 and the layer ends at 64, so the rectangle expected below is
    // 24 wide instead of 40. The height of 20 lies wholly inside the layer.
    selectRect(TavRect(40, 10, 40, 20));
    const auto selected = create("TavPolarCoordinatesFilter");
    EXPECT_EQ(selected->plainBufferRect(), TavRect(40, 10, 24, 20));
    selected->cleanup();
}

// Offset by half the layer with Repeat: the former corners meet in the middle.
TEST_F(DistortFilterTest, AppliedOffsetBringsTheEdgesToTheMiddle)
{
    // Marks the top left corner in blue on the red layer, so that the pixels can be followed to
    // their new place.
    tilesOf(raster)->fillWithColorInRect(TavColor(0, 0, 1, 1), TavRect(0, 0, 8, 8));
    raster->changed();
    const auto offset = startFilter<TavOffsetFilter>();
    // The edge mode stays at its default 3. An offset of 32 on a 64 pixel layer takes (0, 0) to
    // (32, 32) and (7, 7) to (39, 39).
    offset->properties()->setFloatForKey(32, "offsetX");
    offset->properties()->setFloatForKey(32, "offsetY");
    offset->applyFilter();
    endTurn();
    endFilter();
    expectPixel(pixelOf(raster, 32, 32), {0, 0, 255, 255}, "former corner");
    expectPixel(pixelOf(raster, 39, 39), {0, 0, 255, 255}, "former corner");
    // This pixel comes from (63, 63), wrapped round from the opposite corner. A mode that cleared
    // the uncovered part would leave it transparent.
    expectPixel(pixelOf(raster, 31, 31), {255, 0, 0, 255}, "before it");
    expectPixel(pixelOf(raster, 0, 0), {255, 0, 0, 255}, "corner");
}

// The polar wrap of a selected square: centred on it, what lies beyond its ellipse clear with the
// Transparent edge mode, and nothing outside the selection touched.
TEST_F(DistortFilterTest, AppliedPolarCoordinatesKeepToTheSelection)
{
    selectRect(TavRect(0, 0, 32, 32));
    const auto polar = startFilter<TavPolarCoordinatesFilter>();
    // The default mode is 2, so Transparent has to be chosen for the corners to come out clear.
    polar->properties()->setFloatForKey(1, "edgeMode");
    polar->applyFilter();
    endTurn();
    endFilter();
    expectPixel(pixelOf(raster, 16, 16), {255, 0, 0, 255}, "centre of the selection");
    // The ellipse is a circle of radius 16 around (16, 16). This pixel's middle is about 10.6 from
    // the centre and that of (24, 24) about 12, while (1, 1) is about 20.5 away and falls outside.
    expectPixel(pixelOf(raster, 8, 8), {255, 0, 0, 255}, "inside its ellipse");
    expectPixel(pixelOf(raster, 24, 24), {255, 0, 0, 255}, "inside its ellipse");
    expectPixel(pixelOf(raster, 1, 1), {0, 0, 0, 0}, "corner of the selection");
    expectPixel(pixelOf(raster, 31, 31), {0, 0, 0, 0}, "corner of the selection");
    // The selection ends at x 32, so this pixel must stay red although the filter cleared the
    // nearby corners.
    expectPixel(pixelOf(raster, 33, 1), {255, 0, 0, 255}, "beside the selection");
    expectPixel(pixelOf(raster, 40, 40), {255, 0, 0, 255}, "beyond the selection");
}

// A half turn over the layer: the middle turns, the pixels beyond the area keep theirs.
TEST_F(DistortFilterTest, AppliedTwirlTurnsTheMiddleAndKeepsTheRest)
{
    // A blue band in the right half, starting exactly at the centre column. Before the twirl, blue
    // is right of the centre and red left of it.
    tilesOf(raster)->fillWithColorInRect(TavColor(0, 0, 1, 1), TavRect(32, 24, 32, 16));
    raster->changed();
    const auto twirl = startFilter<TavTwirlFilter>();
    twirl->properties()->setFloatForKey(std::numbers::pi_v<float>, "angle");
    // Half scale shortens the area's reach from 32 to 16 pixels. The two pixels checked last,
    // about 28 from the centre, lie beyond it; at full scale they would be inside.
    twirl->properties()->setFloatForKey(0.5f, "scale");
    twirl->applyFilter();
    endTurn();
    endFilter();
    // Next to the centre the turn is nearly half round (146°): blue comes left of it, red right.
    expectPixel(pixelOf(raster, 30, 32), {0, 0, 255, 255}, "left of the centre");
    expectPixel(pixelOf(raster, 33, 32), {255, 0, 0, 255}, "right of the centre");
    expectPixel(pixelOf(raster, 60, 30), {0, 0, 255, 255}, "beyond the area");
    expectPixel(pixelOf(raster, 4, 30), {255, 0, 0, 255}, "beyond the area");
}

}  // namespace
