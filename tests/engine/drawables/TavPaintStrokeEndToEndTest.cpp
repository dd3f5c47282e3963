// A whole stroke through the paint drawable, driven as the freehand tool drives it: the paint path
// turns three nodes into dabs piece by piece, each piece is drawn and displayed, the commit request
// reaches a canvas double that commits after its display, and the layer gets one undo step.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintPath.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/drawables/TavPaintDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavRandom.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include "../graph/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Document : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1024, 768});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

using TileBytes = std::vector<QByteArray>;

TileBytes bytesOf(TavTiledBuffer& tiles)
{
    TileBytes bytes;
    for (const auto& tile : tiles.allStorages()) {
        const TavStorageLock lock(*tile, TavStorageLock::Kind::Read);
        bytes.emplace_back(reinterpret_cast<const char*>(tile->data8()), int(tile->sizeInBytes()));
    }
    return bytes;
}

class PaintStrokeEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavDocumentControllerInterface::setSharedDocumentController(document);
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image(), TavRect(0, 0, 1024, 768), layerFill, 5);
        image()->rootLayers()->attachMergerAtIndex(layer, 0);
        layer->addDrawableWithModeAndClass(5, TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable")));
        drawable = std::dynamic_pointer_cast<TavPaintDrawable>(layer->drawable());
        // The canvas double: a commit request is answered after the display with doBlit.
        document->center->addObserverSelectorNameObject(
            TavObjectRef(token),
            [this](const TavNotification& n) {
                ++posts;
                if (n.objectDictionary().value("blit").toBool()) drawable->doBlit();
            },
            QStringLiteral("TavStrokeDidDraw"));
    }
    void TearDown() override
    {
        document->center->removeObserver(TavObjectRef(token));
        layer->deleteDrawable();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    const std::shared_ptr<TavImage3>& image() const { return document->image; }
    TavTiledBuffer& layerTiles() { return *layer->contentNode()->mipmapBuffer()->bufferInLevel(1); }
    TavTiledBuffer& drawableTiles() { return *drawable->contentNode()->mipmapBuffer()->bufferInLevel(1); }

    // Three nodes, each drawn and displayed as a piece of its own, then the commit.
    void paintStroke(uint32_t seed)
    {
        const auto strokeState = std::make_shared<TavPaintStrokeState>();
        strokeState->updateWithBrush(*brush);
        strokeState->updateWithColor(red);
        strokeState->startNewStroke();
        TavRandom random{seed};
        drawable->seedRandom(seed);
        image()->updateGraphIfNecessary();
        auto path = TavPaintPath::create();
        path->setBrush(brush);
        path->setStrokeState(strokeState);
        path->setColor(red);
        path->setFlow(1);
        for (size_t i = 0; i + 1 < kPoints.size(); ++i) {
            path->setNodes({node(kPoints[i], kPoints[i + 1])});
            drawable->drawStrokeArraySecondBrushDisplayPredicted(path->generateStrokesWithRandomizerSecondBrushPreview(random, false, false),
                                                                 false, true, false);
        }
        drawable->setBlitReason(QStringLiteral("Brush"));
        drawable->blit();
    }
    static std::shared_ptr<TavPaintNode> node(TavPoint from, TavPoint to)
    {
        const TavPrPoint a = TavPrPointMake(from.x, from.y, 1, 0.5, 1, 0);
        const TavPrPoint b = TavPrPointMake(to.x, to.y, 1, 0.5, 1, 0);
        const TavPrPoint mid = TavPrPointMake((from.x + to.x) / 2, (from.y + to.y) / 2, 1, 0.5, 1, 0);
        return TavPaintNode::createWithPoints(a, mid, b);
    }

    const std::vector<TavPoint> kPoints{{100, 100}, {400, 300}, {700, 320}, {900, 600}};
    TavColor layerFill{1, 1, 1, 1};
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int posts = 0;
    std::shared_ptr<Document> document = std::make_shared<Document>();
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    std::shared_ptr<TavColorPresetItem> red = TavColorPresetItem::createWithRedGreenBlue(1, 0, 0);
    std::shared_ptr<TavLayer3> layer;
    std::shared_ptr<TavPaintDrawable> drawable;
};

TEST_F(PaintStrokeEndToEndTest, AStrokeIsCommittedAsOneUndoStepAndReplaysExactly)
{
    const TileBytes before = bytesOf(layerTiles());
    const quint64 strokes = image()->strokesMade();
    const graphtest::PoolSnapshot poolBefore;
    paintStroke(11);
    graphtest::PoolSnapshot().expectBalancedAgainst(poolBefore);

    EXPECT_EQ(posts, 4);  // three displayed pieces and the commit request
    EXPECT_EQ(image()->strokesMade(), strokes + 1);
    EXPECT_EQ(details::undoTitle(*image()->undoManager()), QStringLiteral("Brush"));
    for (const TavPoint p : {TavPoint{250, 200}, TavPoint{550, 310}, TavPoint{800, 460}}) {
        const TavColor painted = layerTiles().colorAtLocation(p);
        EXPECT_NEAR(painted.r, 1, 1.5 / 255) << p.x;
        EXPECT_NEAR(painted.g, 0, 1.5 / 255) << p.x;
        EXPECT_EQ(drawableTiles().colorAtLocation(p), TavColor(0, 0, 0, 0)) << p.x;
    }
    EXPECT_EQ(layerTiles().colorAtLocation({100, 600}), TavColor(1, 1, 1, 1));
    const TileBytes painted = bytesOf(layerTiles());

    image()->undoManager()->undo();
    EXPECT_EQ(bytesOf(layerTiles()), before);

    // The same stroke with the same seeds paints the same pixels.
    paintStroke(11);
    EXPECT_EQ(bytesOf(layerTiles()), painted);
}

}  // namespace

namespace {

// The stroke's opacity holds through the canvas's parameter refresh before each display.
TEST_F(PaintStrokeEndToEndTest, StrokeOpacitySurvivesTheCanvasParameterRefresh)
{
    drawable->setPaintOpacity(0.5f);
    const auto canvas = std::make_shared<int>(0);
    document->center->addObserverSelectorNameObject(
        TavObjectRef(canvas), [this](const TavNotification&) { image()->rootLayers()->updateParametersIfNecessary(); },
        QStringLiteral("TavStrokeDidDraw"));
    paintStroke(3);
    document->center->removeObserver(TavObjectRef(canvas));
    const TavColor painted = layerTiles().colorAtLocation({250, 200});
    EXPECT_NEAR(painted.r, 1, 1.5 / 255);
    EXPECT_NEAR(painted.g, 0.5, 3.0 / 255);
}

}  // namespace

namespace {

// The layer's reduced levels follow a stroke while its drawable shares the layer's full-size
// tiles: a level-3 pixel on the stroke, read white before it, turns red.
TEST_F(PaintStrokeEndToEndTest, AStrokeReachesTheLayersReducedLevels)
{
    const auto processor = TavGraphProcessor::create();
    image()->updateGraphIfNecessary();
    image()->rootLayers()->display()->mergeNode()->fixGraphMipmapForLevelForce(3, true);
    const auto reducedColor = [&] {
        const auto tile = processor->getCleanStorageWithNodeAtLocationInLevel(layer->mipmapNodeForLevel(3), TavPoint(0, 0), 3);
        EXPECT_NE(tile, nullptr);
        const TavColor color = tile ? tile->colorAtLocation(TavPoint(550 / 4, 310 / 4)).value_or(TavColor()) : TavColor();
        if (tile) processor->auxUnlockOperationStorage(tile);
        return color;
    };
    EXPECT_EQ(reducedColor(), TavColor(1, 1, 1, 1));
    paintStroke(5);
    const TavColor painted = reducedColor();
    EXPECT_NEAR(painted.r, 1, 0.02);
    EXPECT_LT(painted.g, 0.5);
}

}  // namespace

namespace {

// A new layer is transparent until it is painted.
class StrokeOnAClearLayerTest : public PaintStrokeEndToEndTest {
protected:
    StrokeOnAClearLayerTest() { layerFill = TavColor(0, 0, 0, 0); }
};

// A stroke on a transparent layer, narrower than a thumbnail pixel (the default tip's 10 px at
// 24 / 1024), shows in the layer's thumbnail as the line it is: every thumbnail column it crosses
// holds its share of the stroke, and the thumbnail as a whole the stroke's cover reduced by the
// thumbnail's area, not a few dots and not nothing.
TEST_F(StrokeOnAClearLayerTest, TheLayersThumbnailShowsTheWholeStroke)
{
    // The canvas has reduced the empty layer before the stroke, as it does for every new layer.
    image()->updateGraphIfNecessary();
    TavProcessingManager::sharedInstance().processHighestMipmap();
    paintStroke(7);
    const QImage thumbnail = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({24, 24}, 1, TavColor(), false, true);
    ASSERT_EQ(thumbnail.size(), QSize(24, 18));

    const auto pixels = layerTiles().getRAMStorageWithRect(TavRect(0, 0, 1024, 768));
    ASSERT_TRUE(pixels);
    double strokeCover = 0;
    for (qsizetype i = 3; i < qsizetype(pixels->sizeInBytes()); i += 4) strokeCover += pixels->data8()[i] / 255.0;
    pixels->cleanup();
    ASSERT_GT(strokeCover, 0);
    constexpr double k = 24.0 / 1024;
    double thumbnailCover = 0;
    for (int y = 0; y < thumbnail.height(); ++y)
        for (int x = 0; x < thumbnail.width(); ++x) thumbnailCover += thumbnail.pixelColor(x, y).alphaF();
    EXPECT_NEAR(thumbnailCover, strokeCover * k * k, 0.25 * strokeCover * k * k);

    // Each column between the ends holds at least a column's width of a line as wide as the
    // stroke is on average along its path.
    double pathLength = 0;
    for (size_t i = 0; i + 1 < kPoints.size(); ++i) pathLength += std::hypot(kPoints[i + 1].x - kPoints[i].x, kPoints[i + 1].y - kPoints[i].y);
    const double columnShare = strokeCover / pathLength * k;
    for (int x = int(std::ceil(kPoints.front().x * k)); x < int(kPoints.back().x * k); ++x) {
        double column = 0;
        for (int y = 0; y < thumbnail.height(); ++y) column += thumbnail.pixelColor(x, y).alphaF();
        EXPECT_GT(column, 0.5 * columnShare) << "column " << x;
    }
}

}  // namespace
