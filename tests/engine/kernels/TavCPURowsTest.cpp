// The CPU rows of operations: the graph runs them in place of the GL passes where they are
// preferred, pass after pass, and the blurs' rows give the pixels their GL passes give.

#include "KernelTestSupport.h"

#include "engine/gpu/TavCPURows.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <string>

// Passes its input through on the GL, in one phase straight into the tile or in two through a
// region; its rows add 1 to every byte and then double it, so the result shows which path ran and
// that the second pass read the first one's target.
class TwoPassRowsKernel : public TavOperation2 {
public:
    int glPhases = 1;
    int processingPhases() const override { return glPhases; }
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return inputFormat == 5 && outputFormat == 5;
    }
    int cpuRowPasses() const override { return 2; }
    void processCPURow(const TavCPURowPass& pass, int y) const override
    {
        const uint8_t* in = pass.source.row(y);
        uint8_t* out = pass.target.row(y);
        for (int i = 0; i < pass.target.width * 4; ++i) out[i] = uint8_t(pass.pass == 1 ? in[i] + 1 : in[i] * 2);
    }

protected:
    friend class TavOperation2;
    TwoPassRowsKernel() = default;
    void init() override { setGPUProgramWithFragmentShader(passthroughFragmentShader()); }
};

// Adds 1 to every byte of the area of its one pass, unless told to decline the run; without rows
// its GL pass passes the input through.
class AddOneRowsKernel : public TavOperation2 {
public:
    bool declines = false;
    bool withoutRows = false;
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return !withoutRows && inputFormat == 5 && outputFormat == 5;
    }
    bool prepareCPURows() override { return !declines; }
    void processCPURow(const TavCPURowPass& pass, int y) const override
    {
        const uint8_t* in = pass.source.row(y) + 4 * pass.area.x;
        uint8_t* out = pass.target.row(y) + 4 * pass.area.x;
        for (int i = 0; i < pass.area.width * 4; ++i) out[i] = uint8_t(in[i] + 1);
    }

protected:
    friend class TavOperation2;
    AddOneRowsKernel() = default;
    void init() override { setGPUProgramWithFragmentShader(passthroughFragmentShader()); }
};

namespace {

using namespace kerneltest;

// Gives the choice between rows and GL passes back to the device when a test ends.
struct RowsPreference {
    explicit RowsPreference(bool preferred) { TavOperation2::setCPURowsPreferred(preferred); }
    ~RowsPreference() { TavOperation2::setCPURowsPreferred(std::nullopt); }
};

Pixel smallPixel(int x, int y) { return {uint8_t(x % 50), uint8_t(y % 60), uint8_t((x + y) % 70), 100}; }

TEST(CPURowsTest, TheGraphRunsEveryPassOfTheRowsWhereTheyArePreferredAndTheGLPassElsewhere)
{
    for (const auto& [preferred, phases] : {std::pair{true, 1}, std::pair{true, 2}, std::pair{false, 1}, std::pair{false, 2}}) {
        SCOPED_TRACE(std::string(preferred ? "rows" : "GL") + " for " + std::to_string(phases) + " GL phases");
        const RowsPreference preference(preferred);
        const auto kernel = TavOperation2::createOperation<TwoPassRowsKernel>();
        kernel->glPhases = phases;
        KernelGraph graph(TavRect(0, 0, 512, 512), smallPixel, kernel);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{511, 3}, std::pair{77, 509}}) {
            const Pixel in = smallPixel(x, y);
            for (size_t c = 0; c < 4; ++c) EXPECT_EQ(out.at(x, y)[c], preferred ? (in[c] + 1) * 2 : in[c]) << x << "," << y;
        }
    }
}

// Colour and coverage that vary at every scale: the straight colour of a translucent pixel
// matters as much as its alpha.
Pixel translucentPixel(int x, int y)
{
    Pixel p = photoPixel(x, y);
    p[3] = uint8_t((x * 5 + y * 3) % 256 > 60 ? 255 - (x ^ y) % 200 : (x + y) % 7);
    return p;
}

// Alpha within one level, and each colour within one level either as stored or as it shows,
// premultiplied by its alpha: the straight colour of a nearly transparent pixel is the ratio of
// two small sums, which a difference of rounding in an earlier phase moves by several levels
// without changing what the pixel shows.
void expectSamePixels(const std::vector<uint8_t>& gl, const std::vector<uint8_t>& rows)
{
    int worstAlpha = 0;
    size_t unlike = 0, firstUnlike = 0;
    for (size_t i = 0; i < gl.size(); i += 4) {
        worstAlpha = std::max(worstAlpha, std::abs(int(gl[i + 3]) - int(rows[i + 3])));
        for (size_t c = 0; c < 3; ++c) {
            const bool stored = std::abs(int(gl[i + c]) - int(rows[i + c])) <= 1;
            const bool shown = std::abs(int(gl[i + c]) * gl[i + 3] - int(rows[i + c]) * rows[i + 3]) <= 255;
            if (stored || shown) continue;
            if (unlike++ == 0) firstUnlike = i + c;
        }
    }
    EXPECT_LE(worstAlpha, 1);
    EXPECT_EQ(unlike, 0u) << "first at byte " << firstUnlike << ": GL " << int(gl[firstUnlike]) << " alpha "
                          << int(gl[firstUnlike / 4 * 4 + 3]) << ", rows " << int(rows[firstUnlike]) << " alpha "
                          << int(rows[firstUnlike / 4 * 4 + 3]);
}

struct BlurCase {
    const char* kernel;
    double radius;
    bool highestQuality;
    int level;
    QVariantMap more;
};

// Every tile of a 2 x 2 tile graph, drawn once by the GL passes and once by the rows.
TEST(CPURowsTest, BlurRowsGiveThePixelsOfTheirGLPassesWithinOneLevel)
{
    const std::vector<BlurCase> cases = {
        {"TavGaussianBlurFastOperation", 20, true, 1, {}},
        {"TavGaussianBlurFastOperation", 45, false, 1, {}},    // a grid of spacing 3
        {"TavGaussianBlurFastOperation", 170, false, 2, {}},   // 85 level pixels, spacing 5
        {"TavGaussianBlurFastOperation", 6, false, 1, {}},     // spacing 1: no mix
        {"TavBoxBlurFastOperation", 7.5, true, 1, {}},
        {"TavBoxBlurFastOperation", 45, false, 1, {}},
        {"TavBoxBlurOperation", 4, false, 1, {}},
        {"TavBoxBlurOperation", 9, false, 2, {{QStringLiteral("step"), 2}}},
        {"TavGaussianBlurOperation", 10, false, 1, {{QStringLiteral("hardness"), 0.5}, {QStringLiteral("invertAlpha"), 1}}},
        {"TavGaussianBlurOperation", 33.3, false, 1, {{QStringLiteral("sourceOffset"), QPointF(3.4, -7.6)}}},
        // A turned band with ramps on both sides, and an ellipse: discs of every radius, from the
        // source and the pre-blurred image.
        {"TavDepthOfFieldOperation", 20, false, 1,
         {{QStringLiteral("mode"), 1}, {QStringLiteral("center"), QPointF(500, 530)}, {QStringLiteral("angle"), 0.3},
          {QStringLiteral("innerDist1"), 60}, {QStringLiteral("outerDist1"), 260}, {QStringLiteral("innerDist2"), 30},
          {QStringLiteral("outerDist2"), 180}, {QStringLiteral("bokeh"), 0.6}, {QStringLiteral("edgeMode"), 2}}},
        {"TavDepthOfFieldOperation", 9, true, 1,
         {{QStringLiteral("mode"), 2}, {QStringLiteral("center"), QPointF(512, 480)}, {QStringLiteral("angle"), -0.4},
          {QStringLiteral("outerEllipseSize"), QSizeF(300, 200)}, {QStringLiteral("ellipseInnerOuterRatio"), 0.4},
          {QStringLiteral("bokeh"), 1}, {QStringLiteral("edgeMode"), 2}}},
        {"TavDepthOfFieldOperation", 40, false, 2,
         {{QStringLiteral("mode"), 1}, {QStringLiteral("center"), QPointF(1000, 900)}, {QStringLiteral("angle"), 0},
          {QStringLiteral("innerDist1"), 100}, {QStringLiteral("outerDist1"), 400}, {QStringLiteral("innerDist2"), 0},
          {QStringLiteral("outerDist2"), 300}, {QStringLiteral("edgeMode"), 1}}},
    };
    for (const BlurCase& blur : cases) {
        SCOPED_TRACE(std::string(blur.kernel) + " radius " + std::to_string(blur.radius) + " level " + std::to_string(blur.level) +
                     (blur.highestQuality ? " highest quality" : ""));
        const int side = 1024 << (blur.level - 1);
        std::vector<std::vector<uint8_t>> drawn;
        for (const bool rows : {false, true}) {
            const RowsPreference preference(rows);
            const Kernel kernel = kernelNamed(blur.kernel);
            kernel->setParameterForName(blur.radius, QStringLiteral("radius"));
            kernel->setParameterForName(blur.highestQuality, QStringLiteral("highestQuality"));
            for (auto it = blur.more.begin(); it != blur.more.end(); ++it) kernel->setParameterForName(it.value(), it.key());
            KernelGraph graph(TavRect(0, 0, side, side), translucentPixel, kernel, blur.level);
            std::vector<uint8_t> all;
            for (const TavPoint location : {TavPoint(0, 0), TavPoint(1, 0), TavPoint(0, 1), TavPoint(1, 1)}) {
                const Storage tile = graph.tile(location, blur.level);
                ASSERT_TRUE(tile);
                const Bytes out(*tile);
                all.insert(all.end(), out.all().begin(), out.all().end());
            }
            drawn.push_back(std::move(all));
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        expectSamePixels(drawn[0], drawn[1]);
    }
}

// What a run leaves in the output beside the pixels it computes: the old pixels outside a kept
// area and in a run the rows decline, and the computed ones in a storage that is its own input.
TEST(CPURowsTest, ARunKeepsTheOutputPixelsItDoesNotComputeAndWritesBackIntoItsOwnInput)
{
    struct Case {
        const char* name;
        std::optional<TavRect> keptArea;
        bool declines;
        bool inPlace;
    };
    const Pixel old = {77, 78, 79, 80};
    for (const Case& run : {Case{"whole output", std::nullopt, false, false}, Case{"kept left half", TavRect(0, 0, 32, 64), false, false},
                            Case{"declined", std::nullopt, true, false}, Case{"in place", std::nullopt, false, true},
                            Case{"in place, kept left half", TavRect(0, 0, 32, 64), false, true}}) {
        SCOPED_TRACE(run.name);
        StorageJar jar;
        const Storage input = paintedStorage(jar, 64, 64, smallPixel);
        const Storage output = run.inPlace ? input : paintedStorage(jar, 64, 64, [&](int, int) { return old; });
        const auto kernel = TavOperation2::createOperation<AddOneRowsKernel>();
        kernel->declines = run.declines;
        kernel->setInputStorage1(input);
        kernel->setOutputStorage(output);
        kernel->setInputRect(TavRect(0, 0, 64, 64));
        kernel->setOutputRect(TavRect(0, 0, 64, 64));
        kernel->setForceCPUProcessing(true);
        if (run.keptArea) kernel->processOnlyDocumentRect(*run.keptArea);
        else kernel->process();
        const Bytes out(*output);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 63}, std::pair{32, 0}, std::pair{63, 40}}) {
            const bool computed = !run.declines && (!run.keptArea || x < 32);
            const Pixel in = smallPixel(x, y);
            const Pixel left = run.inPlace ? in : old;
            for (size_t c = 0; c < 4; ++c) EXPECT_EQ(out.at(x, y)[c], computed ? in[c] + 1 : left[c]) << x << "," << y;
        }
    }
}

// Rows into rows into a GL pass into rows, none of the first three with a buffer of its own:
// the pooled storages between them hand their pixels on in RAM or through a texture, whichever
// the next pass reads, and are lent again tile after tile with the pixels of the last.
TEST(CPURowsTest, PooledStoragesHandPixelsBetweenRowsAndGLPassesInEitherOrder)
{
    const RowsPreference preference(true);
    graphtest::Graph graph;
    const TavRect layer(0, 0, 1024, 1024);
    graphtest::Node node = graph.keep(graphtest::makeLeaf(layer, smallPixel));
    for (const bool rows : {true, true, false}) {
        const auto kernel = TavOperation2::createOperation<AddOneRowsKernel>();
        kernel->withoutRows = !rows;
        const graphtest::Node next = graph.keep(TavNode3::createNode());
        next->setOperation(kernel);
        node->connectToParentNode(next);
        node = next;
    }
    const graphtest::Node last = graph.keep(graphtest::makeBufferedNode(layer, TavOperation2::createOperation<AddOneRowsKernel>(), {node}));
    const auto processor = TavGraphProcessor::create();
    for (const TavPoint location : {TavPoint(0, 0), TavPoint(1, 0), TavPoint(0, 1), TavPoint(1, 1)}) {
        const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(last, location, 1);
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{511, 3}, std::pair{77, 509}}) {
            const Pixel in = smallPixel(int(location.x) * 512 + x, int(location.y) * 512 + y);
            for (size_t c = 0; c < 4; ++c) EXPECT_EQ(out.at(x, y)[c], in[c] + 3) << location.x << "," << location.y << ": " << x << "," << y;
        }
    }
}

// A buffered tile that the rows read keeps its RAM copy from one request of the graph to the
// next, as a live preview reads the tiles under its filter at every value, until GL draws into the
// tile: the next request then reads what GL drew.
TEST(CPURowsTest, ABufferedTileTheRowsReadKeepsItsCopyAcrossRequestsUntilGLDrawsIntoIt)
{
    const RowsPreference preference(true);
    graphtest::Graph graph;
    const TavRect layer(0, 0, 512, 512);
    const graphtest::Node leaf = graph.keep(graphtest::makeLeaf(layer, smallPixel));
    const graphtest::Node node = graph.keep(graphtest::makeBufferedNode(layer, TavOperation2::createOperation<AddOneRowsKernel>(), {leaf}));
    const auto processor = TavGraphProcessor::create();
    const Storage source = leaf->mipmapBuffer()->bufferInLevel(1)->storageAtLocation(TavPoint(0, 0));
    const Storage result = node->mipmapBuffer()->bufferInLevel(1)->storageAtLocationCreate(TavPoint(0, 0), true);
    const auto requestedPixel = [&] {
        result->setDirty(true);
        const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(node, TavPoint(0, 0), 1);
        return tile ? Bytes(*tile).at(5, 7) : Pixel{};
    };
    for (int request = 0; request < 2; ++request) {
        const Pixel in = smallPixel(5, 7);
        EXPECT_EQ(requestedPixel(), (Pixel{uint8_t(in[0] + 1), uint8_t(in[1] + 1), uint8_t(in[2] + 1), uint8_t(in[3] + 1)})) << request;
        EXPECT_TRUE(source->hasTextureCopy()) << "kept after request " << request;
    }
    source->fillWithColor(TavColor(0.2, 0.4, 0.6, 1));
    EXPECT_FALSE(source->hasTextureCopy());
    const Pixel drawn = requestedPixel();
    EXPECT_EQ((std::array<uint8_t, 3>{drawn[0], drawn[1], drawn[2]}), (std::array<uint8_t, 3>{52, 103, 154}));
}

struct TwoInputCase {
    const char* operation;
    QVariantMap parameters;
};

// The passes of a layer's effects, over a backdrop or mask (input 1) and a content (input 2) that
// both vary in colour and coverage, drawn once by their GL pass and once by their rows.
TEST(CPURowsTest, EffectPassesOverTwoInputsGiveThePixelsOfTheirGLPassesWithinOneLevel)
{
    const QVariant white = QVariant::fromValue(TavColor(1, 1, 1, 1)), shadow = QVariant::fromValue(TavColor(0.2, 0.4, 0.9, 1));
    const std::vector<TwoInputCase> cases = {
        {"TavMaskOperation", {{QStringLiteral("inputAlpha"), 0.7}}},
        {"TavMaskSwappedOperation", {}},
        {"TavFullBlendSingleInputOperation", {{QStringLiteral("inputAlpha"), 0.6}}},
        {"TavFullBlendSingleInputOperation", {{QStringLiteral("forceOpaqueTop"), 1}, {QStringLiteral("resultMode"), 2}}},
        {"TavFullBlendSingleInputOperation", {{QStringLiteral("forceOpaqueTop"), 1}, {QStringLiteral("inputAlpha"), 0.6}}},
        {"TavEffectInnerFinalizeOperation", {{QStringLiteral("inputColor"), shadow}}},
        {"TavEffectInnerFinalizeOperation", {{QStringLiteral("inputColor"), white}, {QStringLiteral("reversed"), 1}}},
        {"TavEffectInnerFinalizeOperation", {{QStringLiteral("inputColor"), shadow}, {QStringLiteral("reversed"), 2}}},
        {"TavEffectInnerFinalizeOperation", {{QStringLiteral("inputColor"), white}, {QStringLiteral("reversed"), 3}}},
        {"TavEffectInnerFinalizeOperation",
         {{QStringLiteral("inputColor"), white}, {QStringLiteral("inputColor2"), shadow}, {QStringLiteral("reversed"), 4}}},
    };
    std::vector<TwoInputCase> blends;
    for (const int merge : {0, 1, 2})
        for (const int resultMode : merge == 1 ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{0})
            for (const double opacity : {1.0, 0.55})
                blends.push_back({"TavFullBlendNormalOperation",
                                  {{QStringLiteral("merge"), merge}, {QStringLiteral("resultMode"), resultMode},
                                   {QStringLiteral("inputAlpha"), opacity}, {QStringLiteral("forceOpaqueTop"), resultMode == 2 ? 1 : 0}}});
    // Runs of clear and of opaque pixels between translucent ones, longer and shorter than the
    // blocks a blend copies whole.
    const auto contentPixel = [](int x, int y) {
        Pixel p = translucentPixel(y, x);
        p[0] = uint8_t(p[0] ^ 0x5a);
        const int band = (x + y / 16) % 45;
        if (band < 13) p[3] = 0;
        else if (band < 30) p[3] = 255;
        return p;
    };
    for (const TwoInputCase& run : [&] { auto all = cases; all.insert(all.end(), blends.begin(), blends.end()); return all; }()) {
        std::string parameters;
        for (auto it = run.parameters.begin(); it != run.parameters.end(); ++it) parameters += " " + it.key().toStdString() + "=" + it.value().toString().toStdString();
        SCOPED_TRACE(std::string(run.operation) + parameters);
        std::vector<std::vector<uint8_t>> drawn;
        for (const bool rows : {false, true}) {
            const RowsPreference preference(rows);
            const Kernel kernel = kernelNamed(run.operation);
            for (auto it = run.parameters.begin(); it != run.parameters.end(); ++it) kernel->setParameterForName(it.value(), it.key());
            graphtest::Graph graph;
            const TavRect layer(0, 0, 1024, 512);
            const graphtest::Node below = graph.keep(graphtest::makeLeaf(layer, translucentPixel));
            const graphtest::Node above = graph.keep(graphtest::makeLeaf(layer, contentPixel));
            const graphtest::Node node = graph.keep(graphtest::makeBufferedNode(layer, kernel, {below, above}));
            const auto processor = TavGraphProcessor::create();
            std::vector<uint8_t> all;
            for (const TavPoint location : {TavPoint(0, 0), TavPoint(1, 0)}) {
                const Storage tile = processor->getCleanStorageWithNodeAtLocationInLevel(node, location, 1);
                ASSERT_TRUE(tile);
                const Bytes out(*tile);
                all.insert(all.end(), out.all().begin(), out.all().end());
            }
            drawn.push_back(std::move(all));
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        expectSamePixels(drawn[0], drawn[1]);
    }
}

}  // namespace
