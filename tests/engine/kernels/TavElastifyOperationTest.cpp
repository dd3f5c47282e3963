// The liquify operation: the layer's source read at each location plus the field's displacement,
// on the GL pass and on the CPU pass.

#include "KernelTestSupport.h"

#include "engine/tools/TavElastifyVectors.h"

#include <cmath>
#include <functional>

namespace {

using namespace kerneltest;

// A 32 x 32 layer at the document origin under a field of 8 x 8 cells: 4 pixels per cell.
constexpr int kLayerSide = 32;
constexpr int kFieldCells = 8;
// 32 pixels over 8 cells. The field stores displacements in cells, so pixel values are divided by
// this before they are encoded.
constexpr double kFieldPixelsPerVector = 4;
// Scales displacements down to fit the encoding, which holds -2 up to just under 2. With 1/8, a
// field can carry almost 16 cells, or 64 pixels, either way.
constexpr double kFieldStoring = 1.0 / kFieldCells;

// A field whose cell (x, y) displaces by pixels(x, y) document pixels.
Storage fieldOf(StorageJar& jar, const std::function<TavPoint(int, int)>& pixels)
{
    // Each cell takes two texels, one above the other: the even row holds x and the odd row y, so
    // the storage is twice as high as the field.
    return paintedStorage(jar, kFieldCells, 2 * kFieldCells, [&](int x, int row) {
        const TavPoint d = pixels(x, row / 2);
        // A displacement of 40 pixels is 10 cells and is stored as 1.25.
        const auto texel = TavElastifyVectors::encode((row % 2 ? d.y : d.x) / kFieldPixelsPerVector * kFieldStoring);
        return Pixel{texel[0], texel[1], texel[2], texel[3]};
    });
}

struct Pass {
    // Passed on as highestQuality, the parameter that picks the CPU pass.
    bool cpu = false;
    int interpolation = 1;
    double multiplier = 1;
    bool clampedEdges = false;
    bool showOriginal = false;
};

// Over the source's place, or over the document rect given.
Bytes liquify(StorageJar& jar, const Storage& source, const Storage& field, const Pass& run, std::optional<TavRect> over = std::nullopt)
{
    // The layer and the field cover the same 32 x 32 document rect, so a pixel's document position
    // gives its cell directly.
    const Kernel op = kernelNamed("TavElastifyOperation");
    op->setParameterForName(QVariant::fromValue(TavPoint(0, 0)), "elastifyBoundsOrigin");
    op->setParameterForName(QVariant::fromValue(TavSize(kLayerSide, kLayerSide)), "elastifyBoundsSize");
    op->setParameterForName(QVariant::fromValue(TavSize(kFieldCells, kFieldCells)), "vectorsSize");
    op->setParameterForName(kFieldStoring, "storingMultiplier");
    op->setParameterForName(kFieldPixelsPerVector, "pixelsPerVector");
    op->setParameterForName(run.multiplier, "multiplier");
    op->setParameterForName(run.interpolation, "interpolation");
    op->setParameterForName(run.clampedEdges, "clampedEdges");
    op->setParameterForName(run.showOriginal, "showOriginal");
    op->setParameterForName(run.cpu, "highestQuality");
    for (const char* name : {"layerOriginX", "layerOriginY"}) op->setParameterForName(0, QLatin1String(name));
    for (const char* name : {"layerWidth", "layerHeight"}) op->setParameterForName(kLayerSide, QLatin1String(name));
    // The field goes in as the first auxiliary storage and the layer's source as the second, apart
    // from the input storage, because a displaced read can land anywhere in the layer.
    op->setAuxStorage(field);
    op->setAuxStorage2(source);
    Storage output;
    if (over) {
        output = jar.keep(TavStorage2::createWithSizeColorFormat(over->size, TavColor::clear(), 5));
        output->setLevel(1);
        // The output's place in the document decides which part of the layer it shows, while the
        // output rect set below counts from the storage's own corner.
        output->setRectInDocumentSpace(*over);
        output->setUntrimmedRectInDocumentSpace(*over);
        op->setInputStorage1(source);
        op->setOutputStorage(output);
        op->setInputRect(TavRect(TavPoint(), source->size()));
        op->setOutputRect(TavRect(TavPoint(), over->size));
        op->process();
        op->setInputStorage1(nullptr);
        op->setOutputStorage(nullptr);
    } else {
        output = runDirectly(jar, *op, source);
    }
    // The operation lets go of the field and the source before the result is read.
    op->setAuxStorage(nullptr);
    op->setAuxStorage2(nullptr);
    return Bytes(*output);
}

// The steps of 3 and 5 make neighbouring pixels sample the photo further apart, which helps a read
// from the wrong place to show.
Pixel sourcePixel(int x, int y) { return translucentPhotoPixel(x * 3, y * 5); }

Storage sourceOf(StorageJar& jar) { return paintedStorage(jar, kLayerSide, kLayerSide, sourcePixel); }

// Compares all four channels, alpha included, each against the tolerance on its own.
bool near(const Pixel& a, const Pixel& b, int tolerance)
{
    for (size_t c = 0; c < 4; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
    return true;
}

// The pixels of a and b differ by at most the tolerance, colours compared as they show.
int unlikePixels(const Bytes& a, const std::function<Pixel(int, int)>& b, int tolerance)
{
    // Counts the pixels with a channel further apart than the tolerance, so callers expect 0.
    int unlike = 0;
    for (int y = 0; y < kLayerSide; ++y)
        for (int x = 0; x < kLayerSide; ++x) {
            Pixel p = a.at(x, y), q = b(x, y);
            // Colours are multiplied by their alpha first, so 200 at alpha 128 compares as 100 and
            // the colour of a fully transparent pixel doesn't matter. The alpha itself is left as
            // it is and compared too.
            for (size_t c = 0; c < 3; ++c) p[c] = uint8_t(p[c] * p[3] / 255), q[c] = uint8_t(q[c] * q[3] / 255);
            unlike += !near(p, q, tolerance);
        }
    return unlike;
}

// Interpolation 4 appears on the CPU pass only; 1 and 2 run on both passes.
const Pass kLiquifyPaths[] = {{.cpu = false, .interpolation = 1}, {.cpu = true, .interpolation = 1}, {.cpu = false, .interpolation = 2},
                      {.cpu = true, .interpolation = 2}, {.cpu = true, .interpolation = 4}};

// Names only the pass and the interpolation, so a test that changes another setting adds its own
// words.
std::string describe(const Pass& r) { return std::string(r.cpu ? "CPU" : "GL") + " interpolation " + std::to_string(r.interpolation); }

}  // namespace

TEST(ElastifyOperation, AZeroFieldOrTheOriginalGivesTheSource)
{
    StorageJar jar;
    const Storage source = sourceOf(jar);
    const Storage zero = fieldOf(jar, [](int, int) { return TavPoint(); });
    for (const Pass& run : kLiquifyPaths) {
        const Bytes out = liquify(jar, source, zero, run);
        // Interpolation 1 has to return the source texel exactly; the others compute a mix and may
        // round by one level.
        const int tolerance = run.interpolation == 1 ? 0 : 1;
        EXPECT_EQ(unlikePixels(out, sourcePixel, tolerance), 0) << describe(run);
    }
    // Neither component is zero in any cell (x - 3.5 and 2y - 7 never reach 0), so a field that
    // was still applied would move every pixel.
    const Storage pushed = fieldOf(jar, [](int x, int y) { return TavPoint(x - 3.5, 2.0 * y - 7); });
    EXPECT_EQ(unlikePixels(liquify(jar, source, pushed, {.showOriginal = true}), sourcePixel, 0), 0);
}

TEST(ElastifyOperation, DisplacementsOutsideTheLayerReadTransparentOrTheEdge)
{
    StorageJar jar;
    const Storage source = sourceOf(jar);
    // 40 pixels to the right: every read falls beyond the right edge.
    const Storage away = fieldOf(jar, [](int, int) { return TavPoint(40, 0); });
    for (const Pass& path : kLiquifyPaths) {
        // A copy, because the same path runs again below with clamped edges.
        Pass run = path;
        EXPECT_EQ(unlikePixels(liquify(jar, source, away, run), [](int, int) { return Pixel{0, 0, 0, 0}; }, 0), 0) << describe(run);
        run.clampedEdges = true;
        // The displacement is along x alone, so each row must repeat its own last pixel.
        EXPECT_EQ(unlikePixels(liquify(jar, source, away, run), [](int, int y) { return sourcePixel(kLayerSide - 1, y); }, 1), 0)
            << describe(run) << " clamped";
    }
}

TEST(ElastifyOperation, TheMultiplierScalesTheDisplacement)
{
    StorageJar jar;
    const Storage source = sourceOf(jar);
    // Halved, (8, -4) becomes the (4, -2) of the second field, so the two runs must agree up to
    // rounding.
    const Storage eight = fieldOf(jar, [](int, int) { return TavPoint(8, -4); });
    const Storage four = fieldOf(jar, [](int, int) { return TavPoint(4, -2); });
    for (const Pass& path : kLiquifyPaths) {
        Pass halved = path;
        halved.multiplier = 0.5;
        const Bytes expected = liquify(jar, source, four, path);
        const Bytes out = liquify(jar, source, eight, halved);
        EXPECT_EQ(unlikePixels(out, [&](int x, int y) { return expected.at(x, y); }, 1), 0) << describe(path);
        // And it moved: a pixel inside shows the source 4 pixels to the right and 2 up.
        if (path.interpolation == 1) {
            // Only interpolation 1 copies a single texel, so only there can the pixel be compared
            // exactly.
            EXPECT_EQ(out.at(10, 10), sourcePixel(14, 8)) << describe(path);
        }
    }
}

TEST(ElastifyOperation, TheCPUPassWeighsItsFourSamplesByTheirAlpha)
{
    StorageJar jar;
    // Odd columns opaque red, even columns clear green.
    const Storage stripes = paintedStorage(jar, kLayerSide, kLayerSide, [](int x, int) { return x % 2 ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 0}; });
    // Cell row j displaces by 8j + 3.5 pixels along x: the samples a quarter pixel above and below a
    // pixel centre land on the centres of two neighbouring columns.
    const Storage field = fieldOf(jar, [](int, int y) { return TavPoint(8 * y + 3.5, 0); });
    const Bytes out = liquify(jar, stripes, field, {.cpu = true, .interpolation = 2});
    int weighed = 0, clear = 0;
    // Rows 4 to 27 keep both samples between the first and last cell centres, at heights 2 and 30,
    // where the field is linear and the formula below holds.
    for (int y = 4; y < 28; ++y)
        for (int x = 0; x < kLayerSide; ++x) {
            // The displacement is 2y - 0.5 pixels at height y.
            const double above = x + 0.5 + 2 * (y + 0.25) - 0.5, below = x + 0.5 + 2 * (y + 0.75) - 0.5;
            // Positions beyond the layer count as clear, just like the even columns.
            const auto red = [&](double position) {
                const int column = int(std::floor(position));
                return column >= 0 && column < kLayerSide && column % 2 == 1;
            };
            const int reds = red(above) + red(below);
            // One red sample of the two gives half the alpha, 127.5 rounded to 128, with the red
            // still at 255. The two positions simplify to x + 2y + 0.5 and x + 2y + 1.5, so they
            // always fall in neighbouring columns.
            const Pixel expected = reds == 0 ? Pixel{0, 0, 0, 0} : reds == 1 ? Pixel{255, 0, 0, 128} : Pixel{255, 0, 0, 255};
            ASSERT_EQ(out.at(x, y), expected) << x << "," << y;
            weighed += reds == 1;
            clear += reds == 0;
        }
    // Makes sure both outcomes really occur: 156 of the 768 pixels checked have one red sample,
    // and the rest read only clear columns or beyond the edge.
    EXPECT_GT(weighed, 100);
    EXPECT_GT(clear, 100);
}

TEST(ElastifyOperation, APartOfTheOutputIsThatPartOfTheWhole)
{
    StorageJar jar;
    const Storage source = sourceOf(jar);
    // The displacement changes from cell to cell, so a part computed from the wrong place in the
    // field would not match.
    const Storage swirl = fieldOf(jar, [](int x, int y) { return TavPoint(3 * std::sin(y * 0.9), -2 * std::cos(x * 0.7)); });
    for (const Pass& run : {Pass{.cpu = true, .interpolation = 2}, Pass{.cpu = false, .interpolation = 2}}) {
        const Bytes whole = liquify(jar, source, swirl, run);
        // Columns 20 to 31 and rows 4 to 19, away from the origin on both axes, so an ignored
        // offset shows.
        const Bytes part = liquify(jar, source, swirl, run, TavRect(20, 4, 12, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 12; ++x) ASSERT_EQ(part.at(x, y), whole.at(20 + x, 4 + y)) << describe(run) << " at " << x << "," << y;
    }
}
