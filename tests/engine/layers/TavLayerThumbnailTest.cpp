// Layer thumbnails made from a layer's own pixels.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

namespace {

// Paints opaque red straight into level 1 of the layer's mipmap buffer. A null rectangle leaves
// the layer without pixels. The layer is not attached to the image's layer tree.
std::shared_ptr<TavLayer3> layerOn(const std::shared_ptr<TavLayerImage>& image, const TavRect& painted = TavRect::null())
{
    auto layer = TavMerger::createWithImage<TavLayer3>(image);
    if (!painted.isNull()) {
        // Writing to the buffer goes round the layer, so changed() has to follow it to tell the
        // layer that its pixels differ.
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 0, 0, 1), painted);
        layer->changed();
    }
    return layer;
}

// Size in points: the pixel size divided by the image's device pixel ratio, so the comparison
// holds for a thumbnail made for a denser display.
QSize pointSize(const QImage& image) { return image.deviceIndependentSize().toSize(); }

TEST(LayerThumbnailTest, EmptyLayerShowsACross)
{
    const auto image = TavImage3::createWithSize({1000, 500});
    const auto layer = layerOn(image);
    const QImage plain = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 30}, 1, TavColor(), false, false);
    // Untrimmed, the empty layer's picture is five points smaller than the requested box in both
    // directions: 40 x 30 gives 35 x 25.
    EXPECT_EQ(pointSize(plain), QSize(35, 25));
    // The corner is painted and the middle of the top edge is not, which tells diagonal strokes
    // from a filled box or an outline.
    EXPECT_NE(plain.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(plain.pixelColor(17, 0).alpha(), 0);
    const QImage trimmed = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 40}, 1, TavColor(), false, true);
    // Trimmed to the canvas, the picture takes the canvas's 2:1 shape: 1000 x 500 fitted into 40 x
    // 40 is 40 x 20.
    EXPECT_EQ(pointSize(trimmed), QSize(40, 20));
}

// A 16 x 16 canvas shown at 64 x 64 is enlarged from the pixels read.
TEST(LayerThumbnailTest, SmallCanvasIsEnlarged)
{
    const auto image = TavImage3::createWithSize({16, 16});
    const auto layer = layerOn(image, TavRect(0, 0, 16, 16));
    const QImage thumbnail = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({64, 64}, 1, TavColor(), false, false);
    ASSERT_EQ(thumbnail.size(), QSize(64, 64));
    // At four times the size, pixel (32, 32) comes from canvas pixel (8, 8), well inside the red.
    EXPECT_EQ(thumbnail.pixelColor(32, 32), QColor(255, 0, 0));
}

// Content of 100 x 20 shown in 40 x 40: 40 x 8 of content, centred in a square thumbnail.
TEST(LayerThumbnailTest, ContentIsFittedAndOptionallySquared)
{
    const auto image = TavImage3::createWithSize({1000, 500});
    const auto layer = layerOn(image, TavRect(200, 100, 100, 20));
    const QImage fitted = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 40}, 1, TavColor(), false, false);
    // The scale is the smaller of 40 / 100 and 40 / 20, so 0.4, and 20 rows of content become 8.
    EXPECT_EQ(fitted.size(), QSize(40, 8));
    EXPECT_EQ(fitted.pixelColor(20, 4).red(), 255);
    const QImage square = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 40}, 1, TavColor(), true, false);
    EXPECT_EQ(square.size(), QSize(40, 40));
    // The 8 rows of content are centred in 40, so they fill rows 16 to 23. Row 20 is red, and row
    // 2 lies in the transparent margin.
    EXPECT_EQ(square.pixelColor(20, 20).red(), 255);
    EXPECT_EQ(square.pixelColor(20, 2).alpha(), 0);

    // The panel's thumbnail is kept until the layer changes.
    const QImage cached = layer->thumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor());
    // QImage copies that share their pixels have the same cacheKey, so equal keys show that the
    // kept image was handed back and not drawn again.
    EXPECT_EQ(layer->thumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor()).cacheKey(), cached.cacheKey());
    layer->changed();
    EXPECT_NE(layer->thumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor()).cacheKey(), cached.cacheKey());
}

// A document that renders a layer as its own level-1 pixels over the canvas, and counts renders.
class RenderingImage : public TavLayerImage {
public:
    explicit RenderingImage(TavSize size) : m_size(size) {}
    std::shared_ptr<TavStorage2> storageForRootMerger(const std::shared_ptr<TavMerger>& merger) override
    {
        // Counted before any work, so the test can tell a kept thumbnail from a newly rendered
        // one.
        ++renders;
        // The cast result is used without a check: a merger passed here has to be a TavLayer3.
        const auto layer = std::dynamic_pointer_cast<TavLayer3>(merger);
        // The rectangle is the whole canvas from its origin, not the layer's painted part, so the
        // result has canvas coordinates.
        return layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(TavRect(TavPoint(), m_size));
    }
    int renders = 0;

    TavSize size() const override { return m_size; }
    const std::shared_ptr<TavProperties>& properties() const override { return m_properties; }
    const std::shared_ptr<TavUndoManager>& undoManager() const override { return m_undoManager; }
    void prepareToUndo() override {}
    void finalizeUndoWithTitleAuxData(const QString&, const std::optional<QVariantMap>&) override {}
    std::optional<QVariantMap> undoAuxData() const override { return std::nullopt; }
    bool isRemovingUndo() const override { return false; }
    void startRemovingUndo() override {}
    void finishRemovingUndo() override {}
    void invalidateGraph() override {}
    std::shared_ptr<TavSelectable> selectable() const override { return nullptr; }
    void dirtyDisplayAll() override {}
    void setLayerEffectsEffectsUndoTitle(const std::shared_ptr<TavMerger>&, const std::shared_ptr<TavEffects>&, const QString&) override {}
    bool multiLayerChangeProperty() const override { return false; }
    QList<std::shared_ptr<TavMerger>> selectedLayersExcludingLayer(const std::shared_ptr<TavMerger>&) const override { return {}; }
    void multiSetLayerPropertyValueLayers(const QString&, float, const QList<std::shared_ptr<TavMerger>>&) override {}
    void multiSetLayerFillEffectPropertyValueLayers(const QString&, float, const QList<std::shared_ptr<TavMerger>>&) override {}
    void updateActiveLayer() override {}
    void autosetGridAndGuidesForMerger(const std::shared_ptr<TavMerger>&) override {}
    void attachGuidesForMerger(const std::shared_ptr<TavMerger>&) override {}
    void attachGridForMerger(const std::shared_ptr<TavMerger>&) override {}
    void attachPerspectiveGridForMerger(const std::shared_ptr<TavMerger>&) override {}
    void resetAllAnimationThumbnails() override {}
    // Accepts whatever identifier it is given, so layers made on this document keep theirs even
    // when one repeats.
    bool claimLayerIdentifier(const QString&) override { return true; }
    void setError(const TavError&) override {}
    void addLoadWarning(const TavError&) override {}

private:
    TavSize m_size;
    std::shared_ptr<TavProperties> m_properties = TavProperties::properties();
    // Not assigned anywhere, so undoManager() returns a null pointer; tests on this document must
    // not rely on undo.
    std::shared_ptr<TavUndoManager> m_undoManager;
};

// A small layer in the corner of a large canvas: the square thumbnail shows the part of the
// canvas around it, and stays inside the canvas.
TEST(LayerThumbnailTest, AnimationThumbnailFollowsTheContentWithinTheCanvas)
{
    const auto image = std::make_shared<RenderingImage>(TavSize(1000, 500));
    const auto layer = layerOn(image, TavRect(900, 400, 50, 50));
    const QImage thumbnail = layer->animationThumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor());
    ASSERT_EQ(thumbnail.size(), QSize(40, 40));
    // The window is the canvas's right half: the content lies at ((925 - 500) / 12.5, 425 / 12.5).
    EXPECT_EQ(thumbnail.pixelColor(34, 34).red(), 255);
    EXPECT_EQ(thumbnail.pixelColor(2, 2).alpha(), 0);
    // Asking again with nothing changed must not render: the count stays at 1.
    layer->animationThumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor());
    EXPECT_EQ(image->renders, 1);
    // changedForAnimation() drops the kept thumbnail, so the next request renders a second time.
    layer->changedForAnimation();
    layer->animationThumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor());
    EXPECT_EQ(image->renders, 2);
    layer->cleanup();
}

}  // namespace
