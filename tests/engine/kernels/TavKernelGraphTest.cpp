// Kernels run tile by tile through the graph: the CPU fallback beyond the texture limit, cleared
// tiles for empty sources, the row split of CPU kernels, and blurs without seams at tile borders
// at full size and zoomed out.

#include "KernelTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavParallel.h"

// A CPU kernel whose rows depend on their neighbours, with a sum over all rows.
class RowSumKernel : public TavOperation2 {
public:
    uint64_t total = 0;

    void processCPU() override
    {
        TavStorage2& in = *inputStorage1();
        TavStorage2& out = *outputStorage();
        const TavStorageLock reading(in, TavStorageLock::Kind::Read), writing(out, TavStorageLock::Kind::Write);
        const int width = out.width(), height = out.height();
        total = TavKernelRows::sumOverRows<uint64_t>(height, [&](int y, uint64_t& partial) {
            const uint8_t* above = in.data8() + size_t(std::max(y - 1, 0)) * size_t(in.bytesPerRow());
            const uint8_t* row = in.data8() + size_t(y) * size_t(in.bytesPerRow());
            uint8_t* target = out.data8() + size_t(y) * size_t(out.bytesPerRow());
            for (int i = 0; i < width * 4; ++i) {
                target[i] = uint8_t((row[i] + above[i] + 1) / 2);
                partial += target[i];
            }
        });
    }

protected:
    friend class TavOperation2;
    RowSumKernel() = default;
};

namespace {

using namespace kerneltest;

// Restores the real texture limit and worker count when a test ends.
struct Limits {
    ~Limits()
    {
        TavGPUContext::setMaxTextureSizeForTesting(0);
        TavParallel::setWorkerCount(0);
    }
};

TEST(KernelGraphTest, SourcesBeyondTheTextureLimitRunOnTheCPUWhereTheKernelAllowsIt)
{
    const Limits restore;
    TavGPUContext::setMaxTextureSizeForTesting(4096);
    for (const bool allowCPU : {true, false}) {
        SCOPED_TRACE(allowCPU ? "CPU allowed" : "GPU only");
        const auto probe = graphtest::ProbeOperation::make();
        probe->allowCPU = allowCPU;
        probe->sourceGrowLeft = 4096 - 512 + 1;   // one level pixel beyond the limit
        KernelGraph graph(TavRect(0, 0, 4096, 512), graphtest::positionPixel, probe);
        const Storage tile = graph.tile(TavPoint(7, 0));
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        if (allowCPU) {
            ASSERT_EQ(probe->passes.size(), 1u);
            EXPECT_FALSE(probe->sampledColumn.empty());   // only processCPU samples
            EXPECT_EQ(out.at(5, 9), graphtest::positionPixel(7 * 512 + 5, 9));
        } else {
            // No texture can hold the source: the tile is left clear rather than drawn from a
            // region the GPU cannot make.
            EXPECT_TRUE(probe->passes.empty());
            EXPECT_EQ(out.at(5, 9), Pixel{});
        }
    }
}

// A kernel that reads nothing for any tile.
class NoSourceProbe : public graphtest::ProbeOperation {
public:
    TavRect sourceRectFromRectInLevel(const TavRect&, int) const override { return TavRect::zero(); }

protected:
    friend class TavOperation2;
    NoSourceProbe() = default;
};

TEST(KernelGraphTest, AnEmptySourceGivesAClearedTile)
{
    const auto probe = TavOperation2::createOperation<NoSourceProbe>();
    KernelGraph graph(TavRect(0, 0, 64, 64), graphtest::positionPixel, probe);
    const Storage tile = graph.tile(TavPoint(0, 0));
    ASSERT_TRUE(tile);
    const Bytes out(*tile);
    EXPECT_TRUE(std::all_of(out.all().begin(), out.all().end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(probe->passes.empty());
}

TEST(KernelGraphTest, RowsSplitOverAnyNumberOfWorkersGiveTheSameBytesAndSums)
{
    const Limits restore;
    StorageJar jar;
    const Storage source = paintedStorage(jar, 61, 37, photoPixel);
    std::vector<uint8_t> firstBytes;
    uint64_t firstTotal = 0;
    for (const int workers : {1, 3, 16}) {
        SCOPED_TRACE(workers);
        TavParallel::setWorkerCount(workers);
        const auto kernel = TavOperation2::createOperation<RowSumKernel>();
        const Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(source->size(), TavColor::clear(), 5));
        kernel->setInputStorage1(source);
        kernel->setOutputStorage(output);
        kernel->process();
        const Bytes out(*output);
        if (firstBytes.empty()) {
            firstBytes = out.all();
            firstTotal = kernel->total;
            uint64_t expected = 0;
            for (uint8_t b : firstBytes) expected += b;
            EXPECT_EQ(firstTotal, expected);
        }
        EXPECT_EQ(out.all(), firstBytes);
        EXPECT_EQ(kernel->total, firstTotal);
    }
}

// The graph's tiles of the level against the same blur run over the whole layer as one storage,
// on both sides of the tile borders, away from the layer's own border.
void expectNoSeams(const char* kernelName, int level, int layerSide, int borderInLevel)
{
    SCOPED_TRACE(std::string(kernelName) + " at level " + std::to_string(level));
    StorageJar jar;
    const Kernel tiled = kernelNamed(kernelName);
    const Kernel whole = kernelNamed(kernelName);
    for (const Kernel& k : {tiled, whole}) {
        k->setParameterForName(20.0, QStringLiteral("radius"));
        k->setParameterForName(true, QStringLiteral("highestQuality"));
    }
    KernelGraph graph(TavRect(0, 0, layerSide, layerSide), photoPixel, tiled, level);
    const Bytes reference(*runDirectly(jar, *whole, graph.wholeSource(jar, level, photoPixel)));
    const int reach = 24 / (1 << (level - 1));
    int worst = 0;
    for (const TavPoint location : {TavPoint(0, 0), TavPoint(1, 0), TavPoint(0, 1), TavPoint(1, 1)}) {
        const Storage tile = graph.tile(location, level);
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        const int originX = int(location.x) * 512, originY = int(location.y) * 512;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const int gx = originX + x, gy = originY + y;
                const bool nearBorder = std::abs(gx - borderInLevel) < 2 * reach || std::abs(gy - borderInLevel) < 2 * reach;
                if (!nearBorder || gx < reach || gy < reach || gx >= 2 * borderInLevel - reach || gy >= 2 * borderInLevel - reach)
                    continue;
                for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(out.at(x, y)[c]) - int(reference.at(gx, gy)[c])));
            }
    }
    EXPECT_LE(worst, 1);
}

TEST(KernelGraphTest, BlursShowNoSeamsAtTileBorders)
{
    for (const char* kernel : {"TavGaussianBlurOperation", "TavGaussianBlurFastOperation", "TavBoxBlurOperation"}) {
        expectNoSeams(kernel, 1, 1024, 512);
        expectNoSeams(kernel, 3, 4096, 512);
    }
}

TEST(KernelGraphTest, AtLevelThreeTheBlurReachesAQuarterOfItsRadius)
{
    StorageJar jar;
    const Kernel blur = kernelNamed("TavGaussianBlurOperation");
    blur->setParameterForName(20.0, QStringLiteral("radius"));
    // Opaque left of x = 100 (level pixels) and below y = 100.
    const auto corner = [](int x, int y) { return x <= 100 && y >= 100 ? opaque(255, 255, 255) : Pixel{}; };
    KernelGraph graph(TavRect(0, 0, 1024, 1024), corner, blur, 3);
    const Storage tile = graph.tile(TavPoint(0, 0), 3);
    ASSERT_TRUE(tile);
    const Bytes out(*tile);
    EXPECT_GT(out.alpha(105, 200), 0);
    EXPECT_EQ(out.alpha(106, 200), 0);
    EXPECT_GT(out.alpha(50, 95), 0);
    EXPECT_EQ(out.alpha(50, 94), 0);
}

}  // namespace
