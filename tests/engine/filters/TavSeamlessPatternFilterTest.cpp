// The seamless pattern filter: its answers and properties, what its kernel gets in the preview and
// when applied (the whole layer whatever the selection), the applied result with its undo step,
// and a stony picture made seamless and then offset by half its size showing no seam line.

#include "tests/engine/filters/FilterFixture.h"
#include "tests/engine/graph/GraphTestSupport.h"

#include "engine/filters/distort/TavOffsetFilter.h"
#include "engine/filters/render/TavSeamlessPatternFilter.h"
#include "engine/filters/render/TavSeamlessPatternOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Bytes4 = std::array<uint8_t, 4>;

// Drives the seamless pattern filter through the filter session of the shared fixture and checks
// it on three levels: its property table, the parameters and source its kernel receives, and the
// pixels left on the layer. The tests needing a known picture first swap the fixture's document
// for one painted pixel by pixel, then compare byte copies of the layer taken before and after the
// filter and after undo. The process random generator is seeded ahead of those runs, so they can
// be repeated. The last test measures the colour step across the joined edges against steps
// elsewhere in the same picture, so no reference image is needed.
class SeamlessPatternFilterTest : public FilterTest {
protected:
    // A new canvas of the side with one raster layer over it, painted from pixel(x, y).
    void useCanvas(int side, const std::function<Bytes4(int, int)>& pixel)
    {
        // The fixture's image, document and raster are all replaced, so whatever a test set up on
        // the earlier canvas, such as a selection, does not carry over. Call this before starting
        // a filter.
        image = TavImage3::createWithSize({double(side), double(side)});
        document->image = image;
        // The layer covers exactly the canvas from (0, 0), which lets layer pixels and document
        // pixels share the same coordinates in the checks.
        raster = layer(QStringLiteral("Picture"), nullptr, TavColor(0, 0, 0, 0), TavRect(0, 0, side, side));
        image->layers().activateMerger(raster);
        paint(pixel);
        endTurn();
    }
    // Fills a RAM copy of the layer's tiles and writes it back. The coordinates handed to pixel
    // count from the layer's own top left corner.
    void paint(const std::function<Bytes4(int, int)>& pixel)
    {
        const TavRect rect = raster->rectInDocumentSpace();
        const auto storage = tilesOf(raster)->getRAMStorageWithRect(rect);
        {
            // The lock lives in an inner block so that it is released before the storage is handed
            // back to the tiles.
            const TavStorageLock lock(*storage, TavStorageLock::Kind::ReadAndWrite);
            // A failed ASSERT leaves only this helper; the calling test runs on, with the layer
            // unpainted.
            ASSERT_TRUE(lock.hasPixels());
            for (int y = 0; y < storage->height(); ++y)
                for (int x = 0; x < storage->width(); ++x)
                    std::memcpy(storage->data8() + size_t(y) * size_t(storage->bytesPerRow()) + size_t(x) * 4, pixel(x, y).data(), 4);
        }
        tilesOf(raster)->applyRAMStorageWithRect(*storage, rect);
        storage->cleanup();
        raster->changed();
    }
    // The layer's pixels, row after row.
    std::vector<uint8_t> layerBytes() const
    {
        const auto storage = tilesOf(raster)->getRAMStorageWithRect(raster->rectInDocumentSpace());
        // The bytes are copied into a vector of their own before the storage is cleaned up, so the
        // result stays valid after later edits and undos.
        std::vector<uint8_t> bytes = graphtest::readBack(*storage);
        storage->cleanup();
        return bytes;
    }
    // The cast gives null when the filter's operation is of another class, which is how the first
    // test checks the kernel's type.
    static std::shared_ptr<TavSeamlessPatternOperation> kernelOf(const TavFilterable& filter)
    {
        return std::dynamic_pointer_cast<TavSeamlessPatternOperation>(filter.filterOperation());
    }
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
};

// A busy, opaque picture computed from the position alone, so a repaint gives the same bytes. At
// (10, 20) red is 50 + 60 = 110, green is 100 + 20 = 120 and blue is (10 ^ 20) * 4 = 30 * 4 = 120.
Bytes4 photoLike(int x, int y)
{
    return {uint8_t((x * 5 + y * 3) % 256), uint8_t((x * x + y) % 256), uint8_t((x ^ y) * 4 % 256), 255};
}

// Compares the filter against a table written out by hand; changing a default, range, title or the
// order of the properties means changing the table as well.
TEST_F(SeamlessPatternFilterTest, AnswersAndProperties)
{
    const auto filter = startFilter<TavSeamlessPatternFilter>();
    EXPECT_EQ(filter->controllerName(), "TLSeamlessPatternFilterController");
    EXPECT_EQ(filter->description(), TavLocalization::tr("Filters", "SeamlessPattern") + "...");
    EXPECT_EQ(filter->description(), "Seamless Pattern...");
    EXPECT_EQ(filter->applyPopup(), 1);
    EXPECT_TRUE(filter->isFast());
    // Asserted rather than expected, because the next line goes on to use the first node.
    ASSERT_EQ(filter->filterNodes().size(), 1);
    EXPECT_EQ(filter->firstFilterNode()->name(), "Filter Node");
    EXPECT_TRUE(kernelOf(*filter));

    struct Row {
        const char* key;
        const char* title;
        float minimum, maximum, defaultValue, factor;
        qint64 unit;
    };
    // Values are in stored units and the factor turns them into the displayed ones: the overlap of
    // 0.6 with factor 100 reads as 60 percent, while iterations has factor 1 and shows as it is
    // stored. Titles are compared exactly, including the lower case ones.
    const std::vector<Row> rows{{"overlap", "Overlap", 0, 1, 0.6f, 100, TavUnitPercent},
                                {"hardness", "Hardness", 0, 1, 0, 100, TavUnitPercent},
                                {"scatter", "scatter", 0, 1, 1, 100, TavUnitPercent},
                                {"iterations", "iterations", 1, 200, 100, 1, 6},
                                {"offsetPreview", "Offset Preview", 0, 1, 1, 1, 6}};
    QStringList keys = filter->properties()->allKeys();
    // This key is not in the table, so it is dropped before the lists are compared. List equality
    // also covers the order of the remaining keys.
    keys.removeAll("iosKeyboardUnit");
    QStringList expectedKeys;
    for (const Row& row : rows) expectedKeys.append(row.key);
    EXPECT_EQ(keys, expectedKeys);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const auto property = filter->properties()->propertyForKey(row.key);
        EXPECT_EQ(property->title(), row.title);
        EXPECT_FLOAT_EQ(property->minimumValue(), row.minimum);
        EXPECT_FLOAT_EQ(property->maximumValue(), row.maximum);
        EXPECT_FLOAT_EQ(property->value(), row.defaultValue);
        EXPECT_FLOAT_EQ(property->conversionFactor(), row.factor);
        EXPECT_EQ(property->displayUnit(), row.unit);
    }
    EXPECT_FLOAT_EQ(filter->properties()->propertyForKey("iterations")->incrementStep(), 1);
    endFilter();
}

// The preview tries 10 candidates and follows "offsetPreview"; the apply tries the chosen number
// and never offsets. Either way the kernel gets the whole layer, also with a selection.
TEST_F(SeamlessPatternFilterTest, ThePreviewTriesTenCandidatesAndTheApplyTheChosenNumber)
{
    // A selection of 16 x 16 on the 64 x 64 layer: had the filter cut its source to the selection,
    // the size checks below would see 16 instead of 64.
    selectRect(TavRect(8, 8, 16, 16));
    const auto filter = startFilter<TavSeamlessPatternFilter>();
    EXPECT_EQ(filter->plainBufferRect(), TavRect(0, 0, 64, 64));
    filter->properties()->setFloatForKey(0.3f, "overlap");
    filter->properties()->setFloatForKey(0.25f, "hardness");
    filter->properties()->setFloatForKey(0.5f, "scatter");
    // 40 differs both from the preview's 10 and from the default of 100, so the counts read later
    // show which source they came from.
    filter->properties()->setFloatForKey(40, "iterations");
    // The flag is tried on and then off, since a single value could not tell a parameter that
    // follows the property from a constant one. The bool is stored as 1 or 0.
    for (const bool offset : {true, false}) {
        filter->properties()->setFloatForKey(offset, "offsetPreview");
        filter->updateOperationsParameters();
        EXPECT_EQ(parameter(*filter, "iterations").toInt(), 10);
        EXPECT_EQ(parameter(*filter, "offsetPreview").toBool(), offset);
    }
    EXPECT_FLOAT_EQ(parameter(*filter, "overlap").toFloat(), 0.3f);
    EXPECT_FLOAT_EQ(parameter(*filter, "hardness").toFloat(), 0.25f);
    EXPECT_FLOAT_EQ(parameter(*filter, "scatter").toFloat(), 0.5f);
    const auto source = filter->filterOperation()->plainStorage();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->size(), TavSize(64, 64));

    // The loop left the flag at 0. It is switched on again so that the false read after the apply
    // comes from the apply itself and not from the property.
    filter->properties()->setFloatForKey(1, "offsetPreview");
    filter->applyFilter();
    EXPECT_EQ(parameter(*filter, "iterations").toInt(), 40);
    EXPECT_FALSE(parameter(*filter, "offsetPreview").toBool());
    EXPECT_EQ(filter->filterOperation()->plainStorage()->size(), TavSize(64, 64));
    endFilter();
}

// Applied with the offset preview on: the layer holds the kernel's result unshifted, in one undo
// step named after the filter.
TEST_F(SeamlessPatternFilterTest, TheAppliedResultIsTheKernelsUnshifted)
{
    useCanvas(64, photoLike);
    const std::vector<uint8_t> before = layerBytes();
    // Seeded before the filter starts, so that the random choices of a run are the same each time
    // the test is run.
    TavProcessRandom::seed(3);
    const auto filter = startFilter<TavSeamlessPatternFilter>();
    const auto kernel = kernelOf(*filter);
    // Counted after the filter has started and before it is applied, so the difference checked
    // below covers the apply and the end of the session.
    const int steps = undoSteps();
    filter->applyFilter();
    endTurn();
    ASSERT_TRUE(kernel->target());
    // The kernel's target is copied while the session is still open, so the comparison does not
    // depend on that storage outliving endFilter.
    const std::vector<uint8_t> result = graphtest::readBack(*kernel->target());
    endFilter();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Seamless Pattern...");
    const std::vector<uint8_t> after = layerBytes();
    EXPECT_EQ(after, result);
    // Guards the equality above: a kernel that merely handed back its input would satisfy that one
    // but not this.
    EXPECT_NE(after, before);
    image->undoManager()->undo();
    EXPECT_EQ(layerBytes(), before);
}

// Stones of random greys with darker rims, over a light gradient across the picture, so that its
// opposite edges do not meet.
Bytes4 gravel(int x, int y)
{
    constexpr int kCell = 14;
    // Unsigned arithmetic wraps by definition, so large products are fine, and so are the cell
    // indices of -1 reached along the left and top edges.
    const auto hash = [](int a, int b) { return uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ 0x9e3779b9u; };
    // Offsets a centre by 0 to 13 pixels inside its cell. Salt 0 works from the whole hash and
    // salt 1 from the hash shifted by 8 bits, which gives x and y different offsets.
    const auto jitter = [&](int cx, int cy, int salt) { return int((hash(cx, cy) >> (8 * salt)) % kCell); };
    double nearest = 1e9, second = 1e9;
    uint32_t stone = 0;
    for (int cy = y / kCell - 1; cy <= y / kCell + 1; ++cy)
        for (int cx = x / kCell - 1; cx <= x / kCell + 1; ++cx) {
            const double dx = cx * kCell + jitter(cx, cy, 0) - x, dy = cy * kCell + jitter(cx, cy, 1) - y;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Keeps the two smallest distances in one pass; the former nearest must move to second
            // before it is overwritten. With distances 9, 5, 7 the pair goes from (9, 1e9) to (5,
            // 9) to (5, 7).
            if (d < nearest) {
                second = nearest;
                nearest = d;
                stone = hash(cx, cy) >> 16;
            } else if (d < second) {
                second = d;
            }
        }
    // Midway between two centres the distances are equal and rim is 0, giving the darkest factor
    // of 0.55. From a difference of 4 pixels on it is 1 and the grey is undimmed; distances 5 and
    // 7 give 0.5 and a factor of 0.775.
    const double rim = std::min(1.0, (second - nearest) / 4);
    // The gradient adds about 41 levels from the left edge to the right and about 31 from top to
    // bottom on a side of 512. The brightest stone, 189, can then pass 255, hence the clamp before
    // the cast.
    const double grey = (70 + stone % 120) * (0.55 + 0.45 * rim) + 0.08 * x + 0.06 * y;
    const uint8_t v = uint8_t(std::clamp(grey, 0.0, 255.0));
    return {v, v, uint8_t(v * 0.95), 255};
}

// The mean over a line of pixel pairs of their largest channel difference.
double meanStep(const std::vector<uint8_t>& bytes, int side, bool acrossColumns, int at)
{
    double sum = 0;
    for (int i = 0; i < side; ++i) {
        const int x0 = acrossColumns ? at : i, y0 = acrossColumns ? i : at;
        const int x1 = acrossColumns ? at + 1 : i, y1 = acrossColumns ? i : at + 1;
        int largest = 0;
        for (int c = 0; c < 4; ++c)
            largest = std::max(largest, std::abs(int(graphtest::at(bytes, side, x0, y0)[size_t(c)]) - int(graphtest::at(bytes, side, x1, y1)[size_t(c)])));
        sum += largest;
    }
    return sum / side;
}

// Offset by half with the picture repeated, the former edges meet in the middle: a straight line
// there before the filter, as smooth as anywhere else after it.
TEST_F(SeamlessPatternFilterTest, AGravelPictureTilesWithoutASeamLine)
{
    constexpr int kSide = 512;
    useCanvas(kSide, gravel);
    TavProcessRandom::seed(5);
    // Moves the layer by half, copies the pixels and undoes the move, so the next step of the test
    // starts from the picture in its place.
    const auto offsetByHalf = [&] {
        const auto offset = startFilter<TavOffsetFilter>();
        // Moving 512 pixels by 256 brings column 0 to column 256 and column 511 to column 255;
        // rows move likewise. The former edges are neighbours there.
        offset->properties()->setFloatForKey(kSide / 2, "offsetX");
        offset->properties()->setFloatForKey(kSide / 2, "offsetY");
        offset->applyFilter();
        endTurn();
        endFilter();
        const std::vector<uint8_t> bytes = layerBytes();
        image->undoManager()->undo();
        return bytes;
    };
    // The steps across the middle lines, and the typical step across lines elsewhere.
    const auto seamAndTypical = [&](const std::vector<uint8_t>& bytes, bool acrossColumns) {
        double typical = 0;
        // These lines keep well away from the middle, so the former edges do not enter the typical
        // value. Eight are averaged because the steps vary with the stones a line crosses.
        const std::vector<int> elsewhere{60, 100, 140, 180, 330, 370, 410, 450};
        for (const int at : elsewhere) typical += meanStep(bytes, kSide, acrossColumns, at);
        // The first line of the pair is 255, which meanStep compares with 256, exactly where the
        // former edges touch.
        return std::pair{meanStep(bytes, kSide, acrossColumns, kSide / 2 - 1), typical / double(elsewhere.size())};
    };
    const std::vector<uint8_t> plain = offsetByHalf();
    for (const bool acrossColumns : {true, false}) {
        const auto [seam, typical] = seamAndTypical(plain, acrossColumns);
        // Proves the test means something: without a clear line in the plain picture, a filter
        // that does nothing could pass the later check. With a typical step of 12, the seam has to
        // exceed 30 here and stay below 15.6 after the filter.
        EXPECT_GT(seam, 2.5 * typical) << "the fixture has a seam to hide, across " << (acrossColumns ? "columns" : "rows");
    }

    const auto seamless = startFilter<TavSeamlessPatternFilter>();
    seamless->applyFilter();
    endTurn();
    endFilter();
    const std::vector<uint8_t> tiled = offsetByHalf();
    for (const bool acrossColumns : {true, false}) {
        const auto [seam, typical] = seamAndTypical(tiled, acrossColumns);
        EXPECT_LT(seam, 1.3 * typical) << "across " << (acrossColumns ? "columns" : "rows") << ": " << seam << " against " << typical;
    }
}

}  // namespace
