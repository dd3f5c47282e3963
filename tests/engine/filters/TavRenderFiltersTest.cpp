// The render filters (clouds, Perlin noise, stripes, checkerboard, vignette): their answers and
// property tables, the clouds' seed, Perlin noise applied over any layer, seamless clouds tiled
// without a seam, the anchoring of the patterns to the selection or the canvas, the colours read out of their slots and the
// vignette's centre handle.

#include "tests/engine/filters/FilterFixture.h"
#include "tests/engine/graph/GraphTestSupport.h"

#include "engine/filters/render/TavCheckerboardFilter.h"
#include "engine/filters/render/TavCloudsFilter.h"
#include "engine/filters/distort/TavOffsetFilter.h"
#include "engine/filters/render/TavPerlinFilter.h"
#include "engine/filters/render/TavStripesFilter.h"
#include "engine/filters/render/TavVignetteFilter.h"
#include "engine/layers/TavHandleHost.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavProcessRandom.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// A handle host that keeps the pivots it hands out, placed and flagged as the filter leaves them.
class PivotRecorder : public TavHandleHost {
public:
    // location() and setLocation() share the field at. A test can therefore play a drag by writing
    // at before calling the filter, and afterwards read where the filter put the handle.
    struct Pivot : TavHandle {
        TavPoint at;
        bool receivesAll = false;
        // remove() sets this flag and leaves the pivot in the recorder's list, so a test can still
        // look at it after the filter has been cleaned up.
        bool removed = false;
        TavPoint location() const override { return at; }
        void setLocation(TavPoint location) override { at = location; }
        void setReceivesAllEvents(bool receives) override { receivesAll = receives; }
        void setHidden(bool) override {}
        void remove() override { removed = true; }
    };
    std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>&) override
    {
        // A non-fatal check, because a fatal one returns without a value and cannot be used in a
        // function that returns a handle.
        EXPECT_EQ(shape, TavHandleShape::Pivot);
        pivots.push_back(std::make_shared<Pivot>());
        // The pointer is shared between the caller and the list. The delegate is not kept, so the
        // recorder never reports a move: tests call moveHandle themselves.
        return pivots.back();
    }
    std::vector<std::shared_ptr<Pivot>> pivots;
};

class RenderFilterTest : public FilterTest {
protected:
    // host has an initializer at its declaration, so it already exists when this body runs and
    // registers it.
    RenderFilterTest() { TavHandleHost::setFilterSessionHost(host); }
    // The host is set through a static call and would otherwise stay registered beyond this test,
    // so it is cleared here.
    ~RenderFilterTest() override { TavHandleHost::setFilterSessionHost({}); }
    std::shared_ptr<TavFilterable> create(const QString& className)
    {
        return std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(className, image, raster));
    }
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
    // Colour items keep 8-bit levels.
    static void expectColorParameter(const TavFilterable& filter, const char* name, const TavColor& expected)
    {
        const QVariant value = parameter(filter, name);
        // The type is checked first because value<TavColor>() on a QVariant that cannot convert
        // gives a default-constructed colour, and the channel checks would then compare the wrong
        // thing.
        ASSERT_EQ(value.metaType(), QMetaType::fromType<TavColor>()) << name;
        const TavColor color = value.value<TavColor>();
        // One 8-bit level of tolerance: 0.5 falls between 127 and 128 of 255, and either one is
        // about 0.002 away, below 1/255. Alpha is not compared.
        EXPECT_NEAR(color.red(), expected.red(), 1.0 / 255) << name;
        EXPECT_NEAR(color.green(), expected.green(), 1.0 / 255) << name;
        EXPECT_NEAR(color.blue(), expected.blue(), 1.0 / 255) << name;
    }

    std::shared_ptr<PivotRecorder> host = std::make_shared<PivotRecorder>();
};

// Marks a default that cannot be known beforehand. NaN is not equal to itself, so the marker has
// to be tested with std::isnan and never with ==.
constexpr float kDrawnSeed = std::numeric_limits<float>::quiet_NaN();

struct RenderPropertyRow {
    const char* key;
    const char* title;
    float minimum;
    float maximum;
    float defaultValue;   // kDrawnSeed: a seed drawn at random
    // The conversion factor of the property. For the stripes' angle it is 180 / pi, so the stored
    // limit of pi / 2 radians stands for 90 degrees.
    float factor;
};

struct RenderFilterRow {
    const char* className;
    const char* name;
    const char* controller;
    // color and color2 say whether the filter asks for a first and a second colour. In the table
    // below the checkerboard alone asks for both.
    bool color;
    bool color2;
    std::vector<RenderPropertyRow> properties;
};

TEST_F(RenderFilterTest, AnswersAndProperties)
{
    const float pi = 3.14159265f;
    // The clouds' 100 px cells are held to the 64 px canvas.
    const std::vector<RenderPropertyRow> cloudRows{{"blending", "Blend Mode", 1, 20, 1, 1},     {"octaves", "octaves", 1, 10, 10, 1},
                                          {"brightness", "brightness", -1, 1, 0, 100}, {"contrast", "contrast", -1, 1, 0, 100},
                                          {"details", "details", 0, 1, 0.5f, 100},     {"size", "size", 1, 64, 64, 1},
                                          {"seamless", "seamless", 0, 1, 0, 1},        {"turbulence", "turbulence", 0, 1, 0, 1},
                                          {"colors", "colors", 0, 1, 0, 1},            {"ratio", "Aspect Ratio", -1, 1, 0, 100},
                                          {"randomize", "randomize", 1, 1000, kDrawnSeed, 1}};
    // The Perlin row borrows from cloudRows by index (2 and 3 for brightness and contrast, 6 to 10
    // for seamless through randomize), so reordering cloudRows changes it too. It has its own size
    // row, with default 20, and no blending, octaves or details.
    const std::vector<RenderFilterRow> rows{
        {"TavCloudsFilter", "Clouds...", "TLCloudsFilterController", false, false, cloudRows},
        {"TavPerlinFilter", "Perlin Noise...", "TLPerlinFilterController", false, false,
         {{"size", "size", 1, 64, 20, 1}, cloudRows[2], cloudRows[3], cloudRows[6], cloudRows[7], cloudRows[8], cloudRows[9], cloudRows[10]}},
        {"TavStripesFilter", "Stripes...", "TLStripesFilterController", true, false,
         {{"thickness", "Thickness", 1, 200, 10, 1}, {"spacing", "Spacing", 1, 200, 10, 1},
          {"angle", "Angle", -pi / 2, pi / 2, 0, 57.2957802f}, {"stripeOpacity", "Opacity", 0, 1, 1, 100}}},
        {"TavCheckerboardFilter", "Checkerboard...", "TLCheckerboardFilterController", true, true,
         {{"size", "Size", 1, 200, 10, 1}, {"checkerboardOpacity", "Opacity", 0, 1, 1, 100},
          {"checkerboardOpacity2", "Opacity 2", 0, 1, 1, 100}, {"invert", "Invert", 0, 1, 0, 1}}},
        {"TavVignetteFilter", "Vignette...", "TLVignetteFilterController", true, false,
         {{"radius", "Radius", 0, 3, 1.5f, 100}, {"hardness", "Hardness", 0, 1, 0.2f, 100},
          {"vignetteOpacity", "Opacity", 0, 1, 0.8f, 100}, {"proportional", "proportional", 0, 1, 1, 1},
          {"centerX", "Center X", 0, 64, 32, 1}, {"centerY", "Center Y", 0, 64, 32, 1}}},
    };
    for (const RenderFilterRow& row : rows) {
        SCOPED_TRACE(row.className);
        const auto filter = create(row.className);
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->filterNodes().size(), 1);
        EXPECT_EQ(filter->firstFilterNode()->name(), "Filter Node");
        EXPECT_EQ(filter->controllerName(), row.controller);
        EXPECT_EQ(filter->description(), row.name);
        EXPECT_TRUE(filter->isFast());
        EXPECT_EQ(filter->applyPopup(), 0);
        EXPECT_EQ(filter->needsColor(), row.color);
        EXPECT_EQ(filter->needsColor2(), row.color2);
        QStringList keys = filter->properties()->allKeys();
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const RenderPropertyRow& p : row.properties) expectedKeys.append(p.key);
        // Lists are compared, so the keys must match in order as well as in name.
        EXPECT_EQ(keys, expectedKeys);
        for (const RenderPropertyRow& p : row.properties) {
            SCOPED_TRACE(p.key);
            const auto property = filter->properties()->propertyForKey(p.key);
            EXPECT_EQ(property->title(), p.title);
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum);
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum);
            // A drawn seed has no fixed default to compare. Its limits, title and factor are still
            // checked around this test.
            if (!std::isnan(p.defaultValue)) {
                EXPECT_FLOAT_EQ(property->value(), p.defaultValue);
            }
            EXPECT_FLOAT_EQ(property->conversionFactor(), p.factor);
        }
        filter->cleanup();
    }
    const auto clouds = create("TavCloudsFilter");
    const auto blending = clouds->properties()->propertyForKey("blending");
    // Fatal, because the next line reads the object's name.
    ASSERT_TRUE(blending->dataObj());
    EXPECT_EQ(blending->dataObj()->name(), "Cloud Blendings");
    EXPECT_TRUE(blending->allowUsingTempValue());
    EXPECT_FALSE(clouds->properties()->propertyForKey("randomize")->save());
    clouds->cleanup();
}

// Every opening draws a seed in 1 … 1000; Reset goes back to the opening's own.
TEST_F(RenderFilterTest, EachOpeningOfTheCloudsDrawsItsSeedAndResetKeepsIt)
{
    // Fixes the process-wide generator, so the draws, and with them the check that two openings
    // differ, come out the same on every run.
    TavProcessRandom::seed(20261230);
    for (const char* className : {"TavCloudsFilter", "TavPerlinFilter"}) {
        SCOPED_TRACE(className);
        const auto first = create(className);
        const auto second = create(className);
        const float seed = first->properties()->floatForKey("randomize");
        EXPECT_GE(seed, 1);
        EXPECT_LE(seed, 1000);
        EXPECT_NE(second->properties()->floatForKey("randomize"), seed);
        first->properties()->setFloatForKey(7, "randomize");
        first->properties()->setFloatForKey(0.4f, "contrast");
        // The reset must undo the 7 typed over the seed. It can because the drawn seed is the
        // property's own default for this opening, so contrast returns to 0 while randomize
        // returns to the drawn number.
        first->properties()->resetAllValuesToDefaultWithQuiet(false);
        EXPECT_FLOAT_EQ(first->properties()->floatForKey("randomize"), seed);
        EXPECT_FLOAT_EQ(first->properties()->floatForKey("contrast"), 0);
        first->updateOperationsParameters();
        // The kernel gets the seed divided by 1000, so the range 1 to 1000 becomes 0.001 to 1: a
        // seed of 250 arrives as 0.25.
        EXPECT_FLOAT_EQ(parameter(*first, "randomSeed").toFloat(), seed / 1000);
        first->cleanup();
        second->cleanup();
    }
}

TEST_F(RenderFilterTest, CloudParametersAndPerlinNoiseAsOneOctaveThatReplacesTheLayer)
{
    const auto clouds = create("TavCloudsFilter");
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it then convert to that type.
    for (const auto& [key, value] : {std::pair{"blending", 13.0f}, {"octaves", 4.0f}, {"details", 0.3f}, {"size", 40.0f}, {"ratio", -0.2f}})
        clouds->properties()->setFloatForKey(value, key);
    clouds->properties()->setFloatForKey(1, "turbulence");
    clouds->updateOperationsParameters();
    const auto perlin = create("TavPerlinFilter");
    perlin->properties()->setFloatForKey(1, "colors");
    perlin->updateOperationsParameters();
    // Holds a reference, not a shared pointer, so both filters must stay alive until the loop is
    // over. They are cleaned up after it.
    struct Written {
        const TavFilterable& filter;
        const char* key;
        double value;
    };
    // Some of these were never set above. The image size comes from the 64 px canvas, and Perlin
    // noise writes blending 1, octaves 1 and details 0 although it has no such properties: it runs
    // as clouds fixed to one octave.
    for (const Written& w : {Written{*clouds, "blending", 13}, {*clouds, "octaves", 4}, {*clouds, "details", 0.3}, {*clouds, "size", 40},
                             {*clouds, "ratio", -0.2}, {*clouds, "turbulence", 1}, {*clouds, "colors", 0}, {*clouds, "imageWidth", 64},
                             {*perlin, "blending", 1}, {*perlin, "octaves", 1}, {*perlin, "details", 0}, {*perlin, "size", 20},
                             {*perlin, "colors", 1}, {*perlin, "imageHeight", 64}})
        EXPECT_NEAR(parameter(w.filter, w.key).toDouble(), w.value, 1e-6) << w.filter.description().toStdString() << " " << w.key;
    clouds->cleanup();
    perlin->cleanup();
}

// Applied with one seed over a red layer and over a blue one with a transparent hole, Perlin
// noise paints the same opaque pixels.
TEST_F(RenderFilterTest, PerlinNoiseIgnoresTheLayersColoursAndFillsItsTransparency)
{
    // Indexed by the loop's bool: 0 for the red layer, 1 for the blue one with the hole.
    std::vector<Pixel> painted[2];
    for (const bool blue : {false, true}) {
        if (blue) {
            // Painting the whole canvas blue covers the noise left by the first pass, so no undo
            // is needed between the two. The hole must be cut after this fill, or the blue would
            // close it.
            tilesOf(raster)->fillWithColorInRect(TavColor(0, 0, 1, 1), TavRect(0, 0, 64, 64));
            tilesOf(raster)->fillWithColorInRect(TavColor::clear(), TavRect(10, 10, 20, 20));
            raster->changed();
        }
        const auto perlin = startFilter<TavPerlinFilter>();
        // Both passes need the same seed, since each opening draws its own and the two pictures
        // would otherwise differ for that reason alone.
        perlin->properties()->setFloatForKey(123, "randomize");
        perlin->applyFilter();
        endFilter();
        // Steps of 6 give 11 by 11 samples. Columns 15, 21 and 27 meet rows 14, 20 and 26 inside
        // the hole, so nine of them test pixels that were transparent.
        for (int y = 2; y < 64; y += 6)
            for (int x = 3; x < 64; x += 6) painted[blue].push_back(pixelOf(raster, x, y));
    }
    for (size_t i = 0; i < painted[0].size(); ++i) {
        EXPECT_EQ(painted[1][i][3], 255) << i;
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(painted[1][i][c], painted[0][i][c], 1) << i;
        // With colors left at 0 the noise is grey, so red and green are equal.
        EXPECT_EQ(painted[0][i][0], painted[0][i][1]) << i;
    }
    EXPECT_EQ(undoTitle(), "Perlin Noise...");
}

// The mean over the line of pixel pairs across columns (or rows) at and at + 1 of their largest
// colour channel difference.
double meanCloudStep(const std::vector<uint8_t>& bytes, int side, bool acrossColumns, int at)
{
    double sum = 0;
    for (int i = 0; i < side; ++i) {
        // acrossColumns holds the column at the given position and walks down the rows; otherwise
        // the row is held and the columns are walked.
        const int x0 = acrossColumns ? at : i, y0 = acrossColumns ? i : at;
        // The bools count as 0 or 1, so q is the right-hand neighbour in one mode and the one
        // below in the other. The position may be at most side - 2, or q falls outside the image.
        const auto p = graphtest::at(bytes, side, x0, y0), q = graphtest::at(bytes, side, x0 + acrossColumns, y0 + !acrossColumns);
        int largest = 0;
        // Alpha is left out. For (10, 20, 30) beside (12, 15, 30) the pair adds 5, its largest
        // difference.
        for (size_t c = 0; c < 3; ++c) largest = std::max(largest, std::abs(int(p[c]) - int(q[c])));
        sum += largest;
    }
    return sum / side;
}

// Seamless clouds on a 512 x 512 canvas, offset by half so that their edges meet in the middle,
// join there about as smoothly as along any other line (a line's mean step varies with the large
// cells it crosses); plain clouds show a seam many times steeper.
TEST_F(RenderFilterTest, SeamlessCloudsOffsetByHalfTheCanvasShowNoSeam)
{
    constexpr int kSide = 512;
    image = TavImage3::createWithSize({double(kSide), double(kSide)});
    // The fixture's 64 px image is replaced, so the document must point to the new one and the new
    // layer must be made active before a filter is started on it.
    document->image = image;
    raster = layer(QStringLiteral("Sky"), nullptr, TavColor(0, 0, 0, 0), TavRect(0, 0, kSide, kSide));
    image->layers().activateMerger(raster);
    endTurn();
    // Keeps the drawn clouds the same on every run, so the measured steepness does not vary
    // between runs.
    TavProcessRandom::seed(7);
    for (const bool seamless : {false, true}) {
        SCOPED_TRACE(seamless ? "seamless" : "plain");
        const auto clouds = startFilter<TavCloudsFilter>();
        clouds->properties()->setFloatForKey(seamless, "seamless");
        clouds->applyFilter();
        endTurn();
        endFilter();
        const auto offset = startFilter<TavOffsetFilter>();
        // Moving by 256 brings the left and right edges together between columns 255 and 256, and
        // the next line does the same for the top and bottom edges between rows.
        offset->properties()->setFloatForKey(kSide / 2, "offsetX");
        offset->properties()->setFloatForKey(kSide / 2, "offsetY");
        offset->applyFilter();
        endTurn();
        endFilter();
        const auto storage = tilesOf(raster)->getRAMStorageWithRect(raster->rectInDocumentSpace());
        // The pixels are copied out into a vector before the storage is cleaned up, and the
        // measurements work on that copy.
        const std::vector<uint8_t> bytes = graphtest::readBack(*storage);
        storage->cleanup();
        for (const bool acrossColumns : {true, false}) {
            double typical = 0;
            // Positions well away from both the middle, where the edges now meet, and the outer
            // border, so their average describes ordinary cloud.
            const int elsewhere[] = {60, 100, 140, 180, 330, 370, 410, 450};
            for (const int at : elsewhere) typical += meanCloudStep(bytes, kSide, acrossColumns, at) / std::size(elsewhere);
            const double seam = meanCloudStep(bytes, kSide, acrossColumns, kSide / 2 - 1);
            // The limits scale with the picture's own roughness. With a typical step of 2,
            // seamless clouds must stay below 5 at the seam and plain ones must exceed 10, which
            // leaves a clear gap between the two cases.
            if (seamless) {
                EXPECT_LT(seam, 2.5 * typical) << seam << " against " << typical;
            } else {
                EXPECT_GT(seam, 5 * typical) << seam << " against " << typical;
            }
        }
        // Two steps are undone, the offset and then the clouds, so the seamless pass starts from
        // the same layer as the plain one.
        image->undoManager()->undo();
        image->undoManager()->undo();
    }
}

TEST_F(RenderFilterTest, PatternsStartAtTheSelectionOrElseAtTheCanvas)
{
    // The unselected case has to run first, because the selection made in the second pass is not
    // taken back.
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        if (selected) selectRect(TavRect(10, 12, 20, 16));
        for (const char* className : {"TavStripesFilter", "TavCheckerboardFilter"}) {
            const auto filter = create(className);
            filter->updateOperationsParameters();
            EXPECT_EQ(parameter(*filter, "origin").value<TavPoint>(), selected ? TavPoint(10, 12) : TavPoint(0, 0)) << className;
            filter->cleanup();
        }
        const auto vignette = std::dynamic_pointer_cast<TavVignetteFilter>(create("TavVignetteFilter"));
        vignette->updateOperationsParameters();
        // The centre is the middle of the selection: 10 + 20 / 2 and 12 + 16 / 2 give (20, 20).
        // Without a selection it is the middle of the 64 px canvas, and width and height follow
        // the same choice.
        EXPECT_EQ(parameter(*vignette, "vignetteCenter").value<TavPoint>(), selected ? TavPoint(20, 20) : TavPoint(32, 32));
        EXPECT_FLOAT_EQ(parameter(*vignette, "vignetteWidth").toFloat(), selected ? 20 : 64);
        EXPECT_FLOAT_EQ(parameter(*vignette, "vignetteHeight").toFloat(), selected ? 16 : 64);
        vignette->cleanup();
    }
}

// The first slot starts black, the checkerboard's second white; a colour put into a slot
// reaches the kernel.
TEST_F(RenderFilterTest, SlotColoursReachTheKernels)
{
    const TavColor black(0, 0, 0, 1), white(1, 1, 1, 1), orange(1, 0.5, 0, 1);
    for (const char* className : {"TavStripesFilter", "TavCheckerboardFilter", "TavVignetteFilter"}) {
        SCOPED_TRACE(className);
        const auto filter = create(className);
        filter->updateOperationsParameters();
        expectColorParameter(*filter, "color", black);
        EXPECT_EQ(TavLayerFilters::colorOfItem(filter->defaultColorInSlot(0)), black);
        // Asking needsColor2 keeps the loop general, as filters with a single slot have no second
        // colour to check.
        if (filter->needsColor2()) expectColorParameter(*filter, "color2", white);
        filter->setColor(TavLayerFilters::colorItemWithColor(orange));
        // The new colour is in the slot, but the parameters are brought up to date by this call
        // before they are read again.
        filter->updateOperationsParameters();
        expectColorParameter(*filter, "color", orange);
        filter->cleanup();
    }
    // A null item reads as black, so callers of colorOfItem get a colour even for an empty slot.
    EXPECT_EQ(TavLayerFilters::colorOfItem(nullptr), black);
}

TEST_F(RenderFilterTest, TheVignetteCentreHandleStaysOnTheCanvas)
{
    const auto filter = std::dynamic_pointer_cast<TavVignetteFilter>(create("TavVignetteFilter"));
    filter->addHelpers();
    // Fatal, since the next line takes the first pivot. Exactly one handle is expected from
    // addHelpers.
    ASSERT_EQ(host->pivots.size(), 1u);
    const auto pivot = host->pivots[0];
    EXPECT_EQ(pivot->at, TavPoint(32, 32));
    EXPECT_TRUE(pivot->receivesAll);
    // at is where the handle is dropped and centre is where it must end up once held to the
    // canvas.
    struct Press {
        TavPoint at;
        TavPoint centre;
    };
    // Each coordinate is held to 0 to 64 on its own, with 64 itself allowed: (-30, 90) becomes (0,
    // 64) and (500, -5) becomes (64, 0). Fractions inside the canvas are kept.
    for (const Press& press : {Press{TavPoint(10.5, 50.5), TavPoint(10.5, 50.5)}, Press{TavPoint(-30, 90), TavPoint(0, 64)},
                               Press{TavPoint(500, -5), TavPoint(64, 0)}}) {
        pivot->at = press.at;
        filter->moveHandle(pivot);
        EXPECT_EQ(filter->center(), press.centre);
        // The held position is also written back to the handle, so the handle does not stay
        // outside the canvas where it was dropped.
        EXPECT_EQ(pivot->at, press.centre);
    }
    // The other direction: changing the property moves the handle with no call to moveHandle. The
    // x of 64 is left over from the last press, so the order of the presses matters here.
    filter->properties()->setFloatForKey(20, "centerY");
    EXPECT_EQ(pivot->at, TavPoint(64, 20));
    filter->updateOperationsParameters();
    EXPECT_EQ(parameter(*filter, "vignetteCenter").value<TavPoint>(), TavPoint(64, 20));
    filter->cleanup();
    // cleanup() takes the handle away. The local pointer keeps the pivot alive, so the flag can
    // still be read.
    EXPECT_TRUE(pivot->removed);
}

}  // namespace
