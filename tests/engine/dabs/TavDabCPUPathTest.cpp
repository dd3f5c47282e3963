// The CPU path of the dab passes against their programs: the same dab drawn both ways on the same
// tile gives the same pixels within one 8-bit step, over tip sizes, image and round tips,
// hardness, flow, the opacity cap, brightness and contrast, fractional placements and both RGBA
// tile formats the passes draw into.

#include "DabTestSupport.h"

#include "engine/dabs/TavDabOperation.h"

#include "platform/TavParallel.h"

#include <algorithm>
#include <string>

namespace {

using dabtest::Storage;

struct DabCase {
    const char* pass;
    int format;
    double size;
    double x, y;
    bool imageTip;
    bool linear;
    float hardness;
    float flow;
    float maxAlpha;
    float brightness;
};

std::string describe(const DabCase& c)
{
    return std::string(c.pass) + " format " + std::to_string(c.format) + " size " + std::to_string(c.size) + " at (" +
           std::to_string(c.x) + ", " + std::to_string(c.y) + ") " + (c.imageTip ? "image" : "round") +
           (c.linear ? " linear" : "") + " hardness " + std::to_string(c.hardness) + " flow " + std::to_string(c.flow) +
           " cap " + std::to_string(c.maxAlpha) + " brightness " + std::to_string(c.brightness);
}

constexpr int kTile = 48;

class DabCPUPathTest : public dabtest::PassTest<> {
protected:
    // A tile with clear, partly covered and opaque pixels of several colours.
    Storage tile(int format, int side = kTile)
    {
        return dabtest::makeStorage(jar, side, side, format, [side](int x, int y) -> dabtest::Rgba {
            if ((x + y) % 7 == 0) return {0, 0, 0, 0};
            return {float(x) / side, float(y) / side, 0.5f, float((x * 3 + y) % 5) / 4};
        });
    }

    // A soft disc of the given side, as a round tip renders it.
    Storage discTip(int side)
    {
        return dabtest::makeStorage(jar, side, side, 1, [side](int x, int y) -> dabtest::Rgba {
            const float r = float(side) / 2;
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            const float v = d >= 1 ? 0.0f : 1 - d * d;
            return {v, v, v, v};
        });
    }

    std::shared_ptr<TavOperation2> dab(const DabCase& c, const Storage& output)
    {
        auto op = create(c.pass);
        const int side = std::max(1, int(std::ceil(c.size)));
        // A round tip comes with its raster as well, as the drawable sends it.
        op->setInputStorage2(discTip(side));
        if (c.imageTip) {
            op->setDrawCircleDiameter(-1);
            if (c.linear) op->setFiltering2(GL_LINEAR);
        } else {
            op->setDrawCircleDiameter(float(c.size));
            op->setDrawCircleCenter(TavPoint(c.x + c.size / 2, c.y + c.size / 2));
            op->setDrawCircleHardness(c.hardness);
            op->setDrawCircleEdgeSoftness(c.hardness < 0.5f ? 0.5f : 0.0f);
            op->setDrawCircleSqueeze(1);
            op->setDrawCircleTiltScale(1);
        }
        op->setDrawCircleRandomSeed(-1);
        op->setGradation(0);
        op->setStampSize(TavSize(side, side));
        op->setInputAlpha(c.flow);
        op->setMaxAlpha(c.maxAlpha);
        op->setGlazing(c.maxAlpha < 1 ? 0.5f : 0.0f);
        op->setBrightness(c.brightness);
        op->setContrast(c.brightness);
        op->setApplyInputColor(true);
        op->setInputColorPixel(TavColor(0.8, 0.3, 0.1, 1));
        if (!op->glBlending()) op->setInputStorage1(output);
        op->setOutputStorage(output);
        op->setOutputRect(TavRect(0, 0, output->width(), output->height()));
        op->setOutputUntrimmedRect(TavRect(0, 0, output->width(), output->height()));
        op->setInputRect(TavRect(c.x, c.y, c.size, c.size));
        return op;
    }

    // The two tiles' pixels within one 8-bit step; the first that is not fails the test.
    void expectSamePixels(TavStorage2& actual, TavStorage2& expected, const std::string& what)
    {
        const auto actualPixels = dabtest::readPixels(actual);
        const auto expectedPixels = dabtest::readPixels(expected);
        ASSERT_EQ(actualPixels.size(), expectedPixels.size());
        const size_t width = size_t(actual.width());
        for (size_t i = 0; i < actualPixels.size(); ++i) {
            dabtest::expectNear(actualPixels[i], expectedPixels[i],
                                what + " pixel " + std::to_string(i % width) + ", " + std::to_string(i / width));
            if (HasFailure()) return;
        }
    }
};

TEST_F(DabCPUPathTest, CPUAndProgramDrawTheSameDab)
{
    std::vector<const char*> passes = {"TavDrawMonoOperation", "TavDrawGLMonoOperation"};
    if (TavGPUContext::deviceSupportsFramebufferReads()) passes.push_back("TavDrawMonoFetchOperation");
    struct Placement {
        double size, x, y;
    };
    // Whole pixels, fractional sizes and places, and dabs over the tile's edges.
    const Placement placements[] = {{1, 3, 4}, {5, 10, 7}, {8, 20, 20}, {13.5, 4.25, 30.75}, {32, 8, 8}, {30, -10, 30}};
    const struct {
        bool imageTip, linear;
        float hardness;
    } tips[] = {{true, false, 1}, {true, true, 1}, {false, false, 0.9f}, {false, false, 0.3f}};
    const struct {
        float flow, maxAlpha, brightness;
    } looks[] = {{0.3f, 1, 0}, {1, 1, 0}, {0.7f, 0.6f, 0}, {0.5f, 1, 0.15f}};

    int drawn = 0;
    for (const char* pass : passes)
        for (const int format : {5, 7})
            for (const Placement& p : placements)
                for (const auto& tip : tips)
                    for (const auto& look : looks) {
                        const bool plainCoverage = std::string(pass) == "TavDrawGLMonoOperation";
                        if (plainCoverage && (look.maxAlpha < 1 || look.brightness != 0)) continue;   // it has neither
                        const bool texelOnPixel = p.x == std::floor(p.x) && p.y == std::floor(p.y) && p.size == std::floor(p.size);
                        if (tip.linear && !texelOnPixel) continue;   // filtered between texels: the program's
                        const DabCase c{pass,          format,   p.size,     p.x,           p.y,
                                        tip.imageTip,  tip.linear, tip.hardness, look.flow, look.maxAlpha,
                                        look.brightness};
                        const Storage byProgram = tile(format);
                        const Storage byCPU = tile(format);
                        dab(c, byProgram)->processGPU();
                        dab(c, byCPU)->processCPU();
                        expectSamePixels(*byCPU, *byProgram, describe(c));
                        if (HasFailure()) return;
                        ++drawn;
                    }
    EXPECT_GT(drawn, 0);
}

// Dabs large enough for their rows to be split over the cores, drawn as the drawables draw them
// (process(), which a software rasteriser sends to the CPU whatever their size) and by the program:
// over two cores, where each has more rows than one run of coverage holds, and over sixteen.
TEST_F(DabCPUPathTest, ALargeDabDrawnAsDrawablesDrawItMatchesTheProgram)
{
    constexpr int kLargeTile = 160;
    const DabCase dabs[] = {{"TavDrawGLMonoOperation", 5, 100, 20, 30, false, false, 0.9f, 0.8f, 1, 0},
                            {"TavDrawGLMonoOperation", 7, 130.5, 10.25, -20.5, false, false, 0.3f, 0.5f, 1, 0},
                            {"TavDrawMonoOperation", 5, 120, 30, 20, true, false, 1, 0.7f, 0.6f, 0},
                            {"TavDrawMonoOperation", 7, 90, 100, 100, false, false, 0.9f, 0.5f, 1, 0.15f}};
    const struct WorkerCountReset {
        ~WorkerCountReset() { TavParallel::setWorkerCount(0); }
    } reset;
    for (const int workers : {2, 16}) {
        TavParallel::setWorkerCount(workers);
        for (const DabCase& c : dabs) {
            const Storage byProgram = tile(c.format, kLargeTile);
            const Storage drawn = tile(c.format, kLargeTile);
            dab(c, byProgram)->processGPU();
            dab(c, drawn)->process();
            expectSamePixels(*drawn, *byProgram, describe(c) + " over " + std::to_string(workers) + " workers");
            if (HasFailure()) return;
        }
    }
}

// A run of overlapping dabs drawn while deferring gives the pixels the same dabs give drawn one at
// a time, exactly, on both tile formats, for plain coverage and for the blend that samples the
// tile: small dabs, drawn as they come, and large ones, kept and drawn on one core while the run is
// short and with their rows shared out over four once it is long, each with the flow it was sent
// with, and with a dab the program draws part of the way seeing every dab before it.
TEST_F(DabCPUPathTest, KeptDabsDrawnTogetherMatchDabsDrawnOneAtATime)
{
    constexpr int kSide = 512;
    const struct WorkerCountReset {
        ~WorkerCountReset() { TavParallel::setWorkerCount(0); }
    } reset;
    TavParallel::setWorkerCount(4);
    for (const char* pass : {"TavDrawGLMonoOperation", "TavDrawMonoOperation"})
        for (const int format : {5, 7})
            for (const double size : {12.5, 300.0}) {
                const auto dabAt = [&](int i) {
                    return DabCase{pass, format, size, 20 + i * 7.25, 30 + (i % 5) * 11.5, false, false, 0.8f, 0.2f + 0.02f * float(i), 1, 0};
                };
                constexpr int kDabs = 30, kByProgram = 2;
                const Storage oneAtATime = tile(format, kSide);
                for (int i = 0; i < kDabs; ++i) {
                    const auto op = dab(dabAt(i), oneAtATime);
                    if (i == kByProgram) op->processGPU();
                    else op->process();
                }
                const Storage kept = tile(format, kSide);
                const auto op = std::dynamic_pointer_cast<TavDabOperation>(dab(dabAt(0), kept));
                ASSERT_TRUE(op);
                op->setDefersCPUDabs(true);
                for (int i = 0; i < kDabs; ++i) {
                    const DabCase c = dabAt(i);
                    op->setInputRect(TavRect(c.x, c.y, c.size, c.size));
                    op->setDrawCircleCenter(TavPoint(c.x + c.size / 2, c.y + c.size / 2));
                    op->setInputAlpha(c.flow);
                    if (i == kByProgram) op->processGPU();
                    else op->process();
                }
                op->setDefersCPUDabs(false);
                const auto keptPixels = dabtest::readPixels(*kept), expected = dabtest::readPixels(*oneAtATime);
                ASSERT_EQ(keptPixels.size(), expected.size());
                const size_t first = size_t(std::mismatch(keptPixels.begin(), keptPixels.end(), expected.begin()).first - keptPixels.begin());
                EXPECT_EQ(first, keptPixels.size()) << pass << " format " << format << " size " << size << ": pixel " << first % kSide
                                                    << ", " << first / kSide << " differs";
            }
}

// Dabs drawn one over another by both paths on one tile: the program's dab sees the CPU's pixels
// before it, and the CPU's dab the program's, exactly as when every dab is read back in between.
TEST_F(DabCPUPathTest, PathsTakingTurnsSeeEachOthersPixels)
{
    const char* pass = TavGPUContext::deviceSupportsFramebufferReads() ? "TavDrawMonoFetchOperation" : "TavDrawMonoOperation";
    const DabCase dabs[] = {{pass, 5, 8, 10, 10, true, false, 1, 0.6f, 1, 0},
                            {pass, 5, 8, 13, 12, true, false, 1, 0.6f, 1, 0},
                            {pass, 5, 8, 15, 9, true, false, 1, 0.6f, 1, 0},
                            {pass, 5, 8, 11, 14, true, false, 1, 0.6f, 1, 0}};
    const Storage turns = tile(5);
    const Storage readEachTime = tile(5);
    for (size_t i = 0; i < std::size(dabs); ++i)
        for (const Storage& output : {turns, readEachTime}) {
            const auto op = dab(dabs[i], output);
            if (i % 2 == 0) op->processCPU();
            else op->processGPU();
            if (output == readEachTime) dabtest::readPixels(*output);
        }
    EXPECT_EQ(dabtest::readPixels(*turns), dabtest::readPixels(*readEachTime));
}

// Plain coverage draws a dab's rows on to the end of their last block of pixels, writing the
// pixels it does not cover back as they were: every pixel outside the dab's box keeps its value
// exactly, for boxes ending inside a block, at the tile's right edge and in its last row.
TEST_F(DabCPUPathTest, PixelsBesideADabKeepTheirValues)
{
    const struct {
        double size, x, y;
    } placements[] = {{5, 10, 7}, {7, 41, 3}, {6, 42, 42}, {3, 0, 45}};
    for (const int format : {5, 7})
        for (const auto& p : placements)
            for (const bool imageTip : {true, false}) {
                const DabCase c{"TavDrawGLMonoOperation", format, p.size, p.x, p.y, imageTip, false, 0.9f, 0.8f, 1, 0};
                const Storage output = tile(format);
                const auto before = dabtest::readPixels(*output);
                dab(c, output)->processCPU();
                const auto after = dabtest::readPixels(*output);
                ASSERT_EQ(after.size(), before.size());
                for (size_t i = 0; i < after.size(); ++i) {
                    const int x = int(i % kTile), y = int(i / kTile);
                    if (x >= p.x && x < p.x + p.size && y >= p.y && y < p.y + p.size) continue;
                    ASSERT_EQ(after[i], before[i]) << describe(c) << " pixel " << x << ", " << y;
                }
            }
}

}  // namespace
