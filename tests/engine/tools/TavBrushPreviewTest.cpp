#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/TavImage3.h"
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
    const auto layout = TavBrushPreviewPainter::layoutForSize({100, 60});
    EXPECT_EQ(layout.tipSize, 40);
    EXPECT_EQ(layout.margin, 22);
    EXPECT_EQ(layout.right, 78);
    EXPECT_EQ(layout.yTop, 22.0f);
    EXPECT_EQ(layout.yBottom, 38.0f);
    EXPECT_FLOAT_EQ(layout.fullLength, float(56 * 0.987654321));

    const auto nodes = TavBrushPreviewPainter::sampleStrokeNodes(layout);
    ASSERT_EQ(nodes.size(), 151u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, maxPressure = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TavPrPoint& p = nodes[i]->anchorPoint();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        maxPressure = std::max(maxPressure, p.pressure);
        EXPECT_EQ(std::tuple(p.velocity, p.azimuthRotation), std::tuple(1.0, 0.0));
        if (i + 1 < nodes.size()) EXPECT_EQ(nodes[i]->outPoint().x, nodes[i + 1]->anchorPoint().x);
    }
    EXPECT_EQ(minX, 22);
    EXPECT_GT(maxX, 77.9);
    EXPECT_LE(maxX, 78);
    EXPECT_NEAR(minY, 22, 0.01);
    EXPECT_NEAR(maxY, 38, 0.01);
    EXPECT_EQ(nodes.front()->anchorPoint().y, 30) << "starts at the middle height";
    EXPECT_EQ(nodes.front()->anchorPoint().pressure, 0);
    EXPECT_FLOAT_EQ(float(nodes[30]->anchorPoint().pressure), 30 * 0.006666667f / 0.4f) << "rising";
    EXPECT_EQ(nodes[75]->anchorPoint().pressure, 1);
    EXPECT_LT(nodes.back()->anchorPoint().pressure, 0.01) << "falling to the end";
    EXPECT_EQ(maxPressure, 1);
}

class BrushPreviewPainting : public ::testing::Test {
protected:
    ~BrushPreviewPainting() override { TavPaintStroke::restoreSnapshot(TavPaintStrokeState{}); }

    // The preview's painted pixels, row by row.
    QByteArray paint(const std::shared_ptr<TavBrushPresetItem>& brush)
    {
        const auto preview = TavImage3::createForBrushPreviewWithSize({100, 60});
        preview->paintBrushPreviewWithBrushAllowHardEdge(brush, false);
        const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(preview->rootLayers()->topMostMerger());
        const auto storage = layer->drawable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(TavRect(0, 0, 100, 60));
        if (!storage) return {};
        const TavStorageLock lock(*storage, TavStorageLock::Kind::Read);
        QByteArray bytes;
        for (int y = 0; y < storage->height(); ++y)
            bytes.append(reinterpret_cast<const char*>(storage->data8()) + qsizetype(y) * storage->bytesPerRow(), storage->width() * 4);
        storage->cleanup();
        return bytes;
    }
    static int maxAlpha(const QByteArray& rgba)
    {
        int alpha = 0;
        for (qsizetype i = 3; i < rgba.size(); i += 4) alpha = std::max(alpha, int(uint8_t(rgba[i])));
        return alpha;
    }
    // The colour of the most opaque pixel.
    static std::array<int, 3> strongestColour(const QByteArray& rgba)
    {
        qsizetype best = 3;
        for (qsizetype i = 3; i < rgba.size(); i += 4)
            if (uint8_t(rgba[i]) > uint8_t(rgba[best])) best = i;
        return {uint8_t(rgba[best - 3]), uint8_t(rgba[best - 2]), uint8_t(rgba[best - 1])};
    }
    static void setBlending(TavBrushPresetItem& brush, int blending)
    {
        brush.properties()->disableDelegateAndNotifications();
        brush.properties()->setIntegerForKey(blending, QStringLiteral("blending"));
        brush.properties()->enableDelegateAndNotifications();
    }

    TemporarySettings settings;
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
};

TEST_F(BrushPreviewPainting, FixedSeedsPaintTheSamePreviewAndTheBrushComesOutUnchanged)
{
    const int maxSize = brush->stamp()->maxSize();
    const float magnification = brush->stamp()->magnificationMipmapScale();
    const QByteArray first = paint(brush);
    ASSERT_GT(maxAlpha(first), 200) << "the stroke is painted";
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
        EXPECT_GT(maxAlpha(pixels), 200) << blending;
        for (const int channel : strongestColour(pixels)) EXPECT_NEAR(channel, 204, 3) << blending;
        EXPECT_EQ(brush->properties()->integerForKey(QStringLiteral("blending")), blending);
    }
}

}  // namespace
