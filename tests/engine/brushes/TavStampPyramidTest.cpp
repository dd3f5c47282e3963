// The pyramid of reduced tip renderings and the choice of a rendering for a dab's scale.

#include "BrushTestSupport.h"

#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavStampCpuLevels.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace brushtest;

namespace {

TEST(TavStampPyramidTest, OnePixelTipHasAnEmptyPyramid)
{
    auto tip = roundTip(1, 0.9f);
    Storage rendering = tip->storage();
    EXPECT_EQ(rendering->size(), TavSize(3, 3));
    bool smallest = false;
    EXPECT_EQ(tip->storageWithScaleIsSmallest(TavPoint(0.5, 0.5), &smallest), rendering);
    EXPECT_TRUE(tip->areMipmapsReady());
    EXPECT_TRUE(tip->mipmapStorages().empty());
    EXPECT_TRUE(smallest);
}

TEST(TavStampPyramidTest, HundredPixelTipHalvesDownToItsSmallestLevel)
{
    auto tip = roundTip(100, 0.9f);
    bool smallest = true;
    // Exactly 1:1 takes the rendering without building anything, and says nothing.
    EXPECT_EQ(tip->storageWithScaleIsSmallest(TavPoint(1, 1), &smallest), tip->storage());
    EXPECT_FALSE(tip->areMipmapsReady());

    smallest = true;
    Storage half = tip->storageWithScaleIsSmallest(TavPoint(0.3, 0.4), &smallest);
    EXPECT_FLOAT_EQ(half->mipmapScale(), 0.5f);
    EXPECT_FALSE(smallest);
    EXPECT_FLOAT_EQ(tip->storageWithScaleIsSmallest(TavPoint(0.2, 0.2), &smallest)->mipmapScale(), 0.25f);
    Storage last = tip->storageWithScaleIsSmallest(TavPoint(0.01, 0.01), &smallest);
    EXPECT_EQ(last, tip->mipmapStorages().back());
    EXPECT_TRUE(smallest);

    const auto& levels = tip->mipmapStorages();
    ASSERT_EQ(levels.size(), 6u);
    float scale = 1;
    for (const Storage& level : levels) {
        scale /= 2;
        EXPECT_FLOAT_EQ(level->mipmapScale(), scale);
        EXPECT_EQ(level->width() % 2, 1) << level->name().toStdString();
        EXPECT_EQ(level->width(), level->height());
    }
    // 109 pixels with the border; the first level is the 54.5-pixel tip in an odd 57, bordered.
    EXPECT_EQ(tip->storage()->width(), 109);
    EXPECT_EQ(levels.front()->width(), 59);
    EXPECT_EQ(levels.front()->name(), QStringLiteral("stamp mipmap storage 57_57"));
    // The halved tip is centred on the level's centre pixel, with a transparent frame.
    EXPECT_GT(maskValueAt(*half, 29, 29), 240);
    EXPECT_EQ(maskValueAt(*half, 0, 29), 0);
    EXPECT_EQ(maskValueAt(*half, 1, 29), 0);
    EXPECT_EQ(maskValueAt(*half, 29 - 10, 29), maskValueAt(*half, 29 + 10, 29));
    // The smallest level still holds the tip, centred, in a transparent frame.
    EXPECT_GT(maskValueAt(*levels.back(), 3, 3), 0);
    EXPECT_EQ(maskValueAt(*levels.back(), 0, 0), 0);
}

// A tip capped for a brush preview builds its small pyramid on the CPU; each step must give what
// the GPU gives from the same pixels, to within one 8-bit step.
int largestDifference(TavStorage2& a, TavStorage2& b)
{
    const std::vector<int> first = maskValues(a), second = maskValues(b);
    EXPECT_EQ(first.size(), second.size());
    int largest = 0;
    for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) largest = std::max(largest, std::abs(first[i] - second[i]));
    return largest;
}

Storage clearLike(TavSize size)
{
    return TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 1);
}

Storage gpuBlurred(const Storage& source)
{
    Storage blurred = clearLike(source->size());
    TavStamp::blurLevelOnGPU(source, blurred);
    return blurred;
}

TEST(TavStampPyramidTest, CappedTipStepsMatchOnCpuAndGpu)
{
    struct Case {
        float diameter, hardness, squeeze;
        int cap;
    };
    for (const Case& c : {Case{200, 0.9f, 1, 40}, Case{120, 0, 0.4f, 40}, Case{30, 0.5f, 1, 13}}) {
        SCOPED_TRACE(testing::Message() << c.diameter << " capped at " << c.cap);
        auto tip = roundTip(c.diameter, c.hardness, c.squeeze);
        tip->setMaxSize(c.cap);
        Storage source = tip->storage();
        ASSERT_TRUE(TavStampCpuLevels::applies(*source));
        // Halve until the level no longer shrinks, comparing each halving and the blur of each level.
        for (;;) {
            const TavSize side(TavStamp::levelSide(source->width() / 2.0), TavStamp::levelSide(source->height() / 2.0));
            if (side.width >= source->width()) break;
            Storage gpu = clearLike(side), cpu = clearLike(side);
            source->resizeWithScaleDest(0.5f, *gpu);
            ASSERT_TRUE(TavStampCpuLevels::halveInto(*source, *cpu));
            EXPECT_LE(largestDifference(*gpu, *cpu), 1) << "halving " << source->width() << " into " << side.width;

            Storage gpuSoft = gpuBlurred(source), cpuSoft = clearLike(source->size());
            ASSERT_TRUE(TavStampCpuLevels::blurInto(*source, *cpuSoft));
            EXPECT_LE(largestDifference(*gpuSoft, *cpuSoft), 1) << "blur of " << source->width();
            source = cpu;
        }
    }
}

TEST(TavStampPyramidTest, MagnifiedStartRestoresTheSizeProperty)
{
    auto tip = roundTip(300, 1);
    tip->updateSizePropertyMaximumValue(1000);
    tip->setMagnificationMipmapScale(2);
    tip->addMipmapStorages();
    const auto size = tip->properties()->propertyForKey(QStringLiteral("diameter"));
    EXPECT_EQ(size->value(), 300);
    EXPECT_EQ(size->maximumValue(), 1000);
    EXPECT_EQ(tip->storage()->width(), 303);

    const auto& levels = tip->mipmapStorages();
    ASSERT_GE(levels.size(), 2u);
    // 600 pixels rendered (601 odd), then bordered; the level at scale 1 outgrew the tip.
    EXPECT_EQ(levels.front()->width(), 603);
    EXPECT_FLOAT_EQ(levels.front()->mipmapScale(), 2);
    EXPECT_EQ(levels.front()->name(), QStringLiteral("stamp mag storage 601_601"));
    EXPECT_FLOAT_EQ(levels[1]->mipmapScale(), 0.5f);
    // 1:1 and any enlargement take the magnified level once it exists.
    bool smallest = true;
    EXPECT_EQ(tip->storageWithScaleIsSmallest(TavPoint(1, 1), &smallest), levels.front());
    EXPECT_FALSE(smallest);
    EXPECT_EQ(tip->storageWithScaleIsSmallest(TavPoint(3, 3), nullptr), levels.front());
}

// A tip whose enlarged rendering fails.
class FailingMagnifiedTip : public TavCircleStamp {
public:
    FailingMagnifiedTip() = default;
    void renderWithPreview(bool preview) override
    {
        if (properties()->floatForKey(QStringLiteral("diameter")) > 100) throw std::runtime_error("no pixels");
        TavCircleStamp::renderWithPreview(preview);
    }
};

TEST(TavStampPyramidTest, FailedMagnifiedStartStillRestoresTheSizeProperty)
{
    auto tip = TavPresetItem::create<FailingMagnifiedTip>();
    tip->properties()->setFloatForKey(80, QStringLiteral("diameter"));
    tip->updateSizePropertyMaximumValue(90);
    tip->setMagnificationMipmapScale(2);
    EXPECT_THROW(tip->addMipmapStorages(), std::runtime_error);
    const auto size = tip->properties()->propertyForKey(QStringLiteral("diameter"));
    EXPECT_EQ(size->value(), 80);
    EXPECT_EQ(size->maximumValue(), 90);
    EXPECT_TRUE(tip->properties()->isDelegateEnabled());
    EXPECT_TRUE(tip->properties()->areNotificationsEnabled());
    EXPECT_FALSE(tip->areMipmapsReady());
}

}  // namespace
