/*
 * Checks the brush preview at 100 x 60, from the geometry of its sample stroke to the finished
 * pixels. The first test looks at layout and stroke nodes alone and paints nothing. The others go
 * through a fixture that renders a preview image, copies its merged pixels into a byte array and
 * compares whole arrays or the brightest pixel. The last test also makes a tool active in the
 * shared tools library, because the preview takes its hard edges and size limit from there.
 */
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavBrushPreviewPainter.h"
#include "engine/tools/TavBrushPreviewTool.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(BrushPreviewStroke, OneSineWaveBetweenTheMarginsWithAPressureRamp)
{
    // The expected numbers hang together: the stroke runs from x = 22 to 100 - 22 = 78, a width of
    // 56, and from y = 22 to 60 - 22 = 38, so the wave swings 8 either side of the middle height
    // 30.
    const auto layout = TavBrushPreviewPainter::layoutForSize({100, 60});
    EXPECT_EQ(layout.tipSize, 40);
    EXPECT_EQ(layout.margin, 22);
    EXPECT_EQ(layout.right, 78);
    EXPECT_EQ(layout.yTop, 22.0f);
    EXPECT_EQ(layout.yBottom, 38.0f);
    EXPECT_FLOAT_EQ(layout.fullLength, float(56 * 0.987654321));

    const auto nodes = TavBrushPreviewPainter::sampleStrokeNodes(layout);
    // With 151 nodes the indexes run from 0 to 150, which puts node 75 exactly halfway. The size
    // is asserted, not just expected, because fixed indexes are read further down.
    ASSERT_EQ(nodes.size(), 151u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, maxPressure = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TavPrPoint& p = nodes[i]->anchorPoint();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        maxPressure = std::max(maxPressure, p.pressure);
        EXPECT_EQ(std::tuple(p.velocity, p.azimuthRotation), std::tuple(1.0, 0.0));
        // Each node's outgoing control point shares its x with the next anchor. The last node has
        // no successor and is left out.
        if (i + 1 < nodes.size()) {
            EXPECT_EQ(nodes[i]->outPoint().x, nodes[i + 1]->anchorPoint().x);
        }
    }
    EXPECT_EQ(minX, 22);
    // The last sample may stop just short of the right margin, so the maximum is given a narrow
    // range while the minimum must be exact.
    EXPECT_GT(maxX, 77.9);
    EXPECT_LE(maxX, 78);
    EXPECT_NEAR(minY, 22, 0.01);
    EXPECT_NEAR(maxY, 38, 0.01);
    EXPECT_EQ(nodes.front()->anchorPoint().y, 30) << "starts at the middle height";
    EXPECT_EQ(nodes.front()->anchorPoint().pressure, 0);
    // Node 30 is a fifth of the way along. A straight rise from 0 at node 0 to 1 at node 75 would
    // give 0.4 here, so 0.5 pins down a steeper ramp.
    EXPECT_NEAR(nodes[30]->anchorPoint().pressure, 0.5, 1e-5) << "rising";
    EXPECT_EQ(nodes[75]->anchorPoint().pressure, 1);
    EXPECT_LT(nodes.back()->anchorPoint().pressure, 0.01) << "falling to the end";
    EXPECT_EQ(maxPressure, 1);
}

class BrushPreviewPainting : public ::testing::Test {
protected:
    // The preview as shown, over its dark background, row by row.
    QByteArray paint(const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge = false)
    {
        const auto preview = TavImage3::createForBrushPreviewWithSize({100, 60});
        preview->renders().paintBrushPreviewWithBrushAllowHardEdge(brush, allowHardEdge);
        const auto storage = preview->renders().mergedRAMStorage(true);
        // A failed merge gives an empty array, which brightest() turns into black, so a test has
        // to check brightness before it trusts that two paints are equal.
        if (!storage) return {};
        const TavStorageLock lock(*storage, TavStorageLock::Kind::Read);
        QByteArray bytes;
        // Rows are copied one at a time, width * 4 bytes each, so padding at the end of a storage
        // row can't make two equal pictures differ.
        for (int y = 0; y < storage->height(); ++y)
            bytes.append(reinterpret_cast<const char*>(storage->data8()) + qsizetype(y) * storage->bytesPerRow(), storage->width() * 4);
        storage->cleanup();
        return bytes;
    }
    // The brightest pixel's colour.
    static std::array<int, 3> brightest(const QByteArray& rgba)
    {
        std::array<int, 3> best{0, 0, 0};
        for (qsizetype i = 0; i + 3 < rgba.size(); i += 4) {
            // The uint8_t casts matter where char is signed: a channel of 204 would otherwise be
            // read as -52 and spoil the sums.
            const std::array<int, 3> pixel{uint8_t(rgba[i]), uint8_t(rgba[i + 1]), uint8_t(rgba[i + 2])};
            // Alpha is ignored, and on a tie the earlier pixel stays.
            if (pixel[0] + pixel[1] + pixel[2] > best[0] + best[1] + best[2]) best = pixel;
        }
        return best;
    }
    static void setBlending(TavBrushPresetItem& brush, int blending)
    {
        // Delegate and notifications are off just for this write, so the brush's mode changes
        // without announcing it; the two calls must stay paired.
        brush.properties()->disableDelegateAndNotifications();
        brush.properties()->setIntegerForKey(blending, QStringLiteral("blending"));
        brush.properties()->enableDelegateAndNotifications();
    }

    TemporarySettings settings;
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
};

TEST_F(BrushPreviewPainting, FixedSeedsPaintTheSamePreviewAndTheBrushComesOutUnchanged)
{
    // Read before the first paint, so that the checks below can show that painting left the
    // stamp's size settings as they were.
    const int maxSize = brush->stamp()->maxSize();
    const float magnification = brush->stamp()->magnificationMipmapScale();
    const QByteArray first = paint(brush);
    // Asserted first because two empty or strokeless previews would also compare equal below.
    ASSERT_GT(brightest(first)[0], 150) << "the stroke is painted over the dark background";
    EXPECT_EQ(paint(brush), first);
    EXPECT_EQ(brush->stamp()->maxSize(), maxSize);
    EXPECT_EQ(brush->stamp()->magnificationMipmapScale(), magnification);
    EXPECT_TRUE(TavBrushPreviewPainter::previewTool()->brush() == brush) << "the tool keeps the brush until the next preview";
}

TEST_F(BrushPreviewPainting, PreviewsPaintNormalInLightGreyAndKeepTheBrushBlending)
{
    // Clear would erase nothing from the empty layer, Multiply would darken nothing: the preview
    // paints Normal in white 0.8 whatever the brush's mode, which it keeps.
    for (const int blending : {33, 4}) {
        setBlending(*brush, blending);
        const QByteArray pixels = paint(brush);
        // White at 0.8 is 0.8 * 255 = 204 in each channel; the tolerance of 3 leaves room for
        // rounding.
        for (const int channel : brightest(pixels)) EXPECT_NEAR(channel, 204, 3) << blending;
        EXPECT_EQ(brush->properties()->integerForKey(QStringLiteral("blending")), blending);
    }
}

// The tool the user paints with: hard edges on and a brush-size limit of its own.
class HardEdgedTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return false; }
    bool hardEdge() const override { return true; }
    // An unusual number, so that finding it on the preview tool shows it was taken from this tool.
    float maxStampSize() const override { return 321; }

protected:
    HardEdgedTool() = default;
};

TEST_F(BrushPreviewPainting, PreviewsFollowTheActiveToolsHardEdgesOnlyWhereAllowedAndItsSizeLimit)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto painter = TavPresetItem::create<HardEdgedTool>();
    tools->setActiveTool(painter);
    const auto previewTool = TavBrushPreviewPainter::previewTool();
    // Checked before anything is painted: the limit follows the active tool as soon as it is set.
    EXPECT_EQ(previewTool->maxStampSize(), 321);

    const QByteArray hard = paint(brush, true);
    EXPECT_TRUE(previewTool->forceHardEdge());
    EXPECT_TRUE(previewTool->hardEdge());
    // Same brush and same active tool as the hard preview, so only the flag can account for the
    // difference in pixels.
    const QByteArray soft = paint(brush, false);
    EXPECT_FALSE(previewTool->forceHardEdge()) << "not allowed, whatever the active tool says";
    EXPECT_NE(hard, soft);
    // The tools library is shared by the whole process, so the tool must not stay active after
    // this test. The checks above are all EXPECTs, which carry on after a failure and still reach
    // this line.
    tools->setActiveTool(nullptr);
}

}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(HardEdgedTool, false)
