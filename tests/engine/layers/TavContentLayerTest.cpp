/*
 * Checks what a content layer does with its geometry, mipmap nodes, names, undo and transforms,
 * without reading back pixels. Each test gets a fresh 1000 x 800 document with one layer attached
 * at index 0, paints a rectangle into it where content matters, then changes the layer and
 * compares rectangles, offsets and nodes in document coordinates. The order of calls matters where
 * a test builds on the state left by its earlier steps.
 */
#include "tests/engine/layers/TestContentLayer.h"

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "platform/TavException.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace {

class ContentLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = TavMerger::createWithImage<TestContentLayer>(image);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
    }
    void paint(const TavRect& rect, const std::function<Pixel(int, int)>& pixel = [](int, int) { return Pixel{10, 20, 30, 255}; })
    {
        layer->paint(rect, pixel);
    }
    TavPoint offset() const { return layer->offsetToDocumentTopLeftCornerInDocumentSpace(); }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TestContentLayer> layer;
};

TEST_F(ContentLayerTest, MipmapNodesCoverLayerAndCanvas)
{
    layer->setNameQuiet("Paint");
    for (int level = 1; level <= 4; ++level) {
        const auto node = layer->mipmapNodeForLevel(level);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name(), QString("Paint Mipmap %1").arg(level));
        EXPECT_EQ(node->graphMipmapLevel(), level);
        // The levels share one buffer object, so comparing with the first node's buffer is a
        // comparison of pointers, not of contents.
        EXPECT_EQ(node->mipmapBuffer(), layer->firstMipmapNode()->mipmapBuffer());
        EXPECT_EQ(node->operation()->processinglevel(), level);
    }
    EXPECT_EQ(layer->mipmapNodeForLevel(5), nullptr);
    EXPECT_EQ(layer->firstMipmapNode()->mipmapBuffer()->format(), 5);

    // Without content the canvas alone.
    EXPECT_EQ(layer->mipmapRect(), TavRect(0, 0, 1000, 800));
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(0, 0, 1000, 800));

    paint(TavRect(-100, -50, 300, 200));
    // The union of content and canvas: x runs from -100 to the canvas edge 1000, so 1100 wide; y
    // from -50 to 800, so 850 high.
    EXPECT_EQ(layer->mipmapRect(), TavRect(-100, -50, 1100, 850));
    EXPECT_EQ(layer->firstMipmapNode()->mipmapBuffer()->rectInDocumentSpace(), TavRect(-100, -50, 1100, 850));
    EXPECT_EQ(layer->realContentNode(), layer->firstMipmapNode());

    layer->cleanup();
    EXPECT_EQ(layer->firstMipmapNode(), nullptr);
}

TEST_F(ContentLayerTest, TrimCutsToTheContent)
{
    const TavRect patch(2000, 2000, 10, 10);
    paint(TavRect(0, 0, 2100, 2100), [&](int x, int y) {
        // Tests the pixel's centre, so the patch covers columns and rows 2000 to 2009 however
        // containsPoint treats points on an edge.
        return patch.containsPoint(TavPoint(x + 0.5, y + 0.5)) ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
    // With true the canvas stays covered: the canvas (0, 0, 1000, 800) united with the patch
    // ending at 2010 gives 2010 x 2010. With false only the patch is left.
    layer->trim(true);
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 2010, 2010));
    layer->trim(false);
    EXPECT_EQ(layer->rectInDocumentSpace(), patch);
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), patch);
}

TEST_F(ContentLayerTest, EmptyLayerTrimsToNothingOrTheCanvas)
{
    // Painted but fully transparent pixels count as no content, so trimming falls back to the
    // canvas or to a null rectangle.
    paint(TavRect(0, 0, 600, 600), [](int, int) { return Pixel{0, 0, 0, 0}; });
    layer->trim(true);
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 1000, 800));
    layer->trim(false);
    EXPECT_TRUE(layer->rectInDocumentSpace().isNull());
}

// The rectangle moves with the pixels by whole pixels, so many small moves never separate them.
TEST_F(ContentLayerTest, OriginMovesGridAndRectangleByTheRoundedDelta)
{
    paint(TavRect(0, 0, 100, 100));
    // The move is rounded per axis: 10.4 becomes 10 and -3.6 becomes -4.
    layer->setOrigin(TavPoint(10.4, -3.6));
    EXPECT_EQ(offset(), TavPoint(10, -4));
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(10, -4, 100, 100));

    // Each step asks for 0.4 more than the current origin, which rounds to no move. Were the
    // fractions kept, five steps would add up to 2 pixels.
    for (int step = 0; step < 5; ++step) layer->setOrigin(TavPoint(layer->origin().x + 0.4, layer->origin().y));
    EXPECT_EQ(offset(), TavPoint(10, -4));
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(10, -4, 100, 100));

    layer->startMoving();
    layer->setOrigin(TavPoint(-20, 30));
    EXPECT_TRUE(layer->isMoving());
    // The origin noted at startMoving survives setOrigin, so the start of a drag can still be read
    // while the layer moves.
    EXPECT_EQ(layer->initialOriginBeforeMoving(), TavPoint(10, -4));
    layer->endMoving();
    EXPECT_FALSE(layer->isMoving());
    EXPECT_EQ(offset(), TavPoint(-20, 30));
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(-20, 30, 100, 100));
}

TEST_F(ContentLayerTest, SharedMipmapBufferTakesTheLayerName)
{
    // Fetched before the renaming, so the checks prove that the existing buffer is renamed in
    // place, by the quiet setter as well as the plain one.
    const auto buffer = layer->firstMipmapNode()->mipmapBuffer();
    layer->setNameQuiet("Paint");
    EXPECT_EQ(buffer->name(), "Paint Mipmap Buffer");
    layer->setName("Sky");
    EXPECT_EQ(buffer->name(), "Sky Mipmap Buffer");
    EXPECT_EQ(layer->mipmapNodeForLevel(3)->name(), "Sky Mipmap 3");
}

// The content layer's own full undo (raster layers add their pixels) inside a step, then a change
// of the geometry: undo puts rectangle and offset back, redo repeats the change.
TEST_F(ContentLayerTest, FullUndoRestoresTheGeometry)
{
    paint(TavRect(0, 0, 100, 100));
    layer->setNameQuiet("Paint");
    const auto undoManager = image->undoManager();
    undoManager->beginUndoGrouping();
    // The qualified call runs the TavContentMerger version even where a derived class overrides
    // it. It sits inside a group so that it forms one undo step.
    layer->TavContentMerger::addFullUndo();
    undoManager->endUndoGrouping();
    EXPECT_EQ(undoManager->undoActionName(), "Full undo text layer Paint");
    // Both changes follow the closed group, yet a single undo reverts them together, because the
    // step holds the whole geometry.
    layer->setOrigin(TavPoint(30, 40));
    layer->setRectInDocumentSpace(TavRect(30, 40, 50, 50));

    undoManager->undo();
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(0, 0, 100, 100));
    EXPECT_EQ(offset(), TavPoint(0, 0));
    undoManager->redo();
    EXPECT_EQ(layer->rectInDocumentSpace(), TavRect(30, 40, 50, 50));
    EXPECT_EQ(offset(), TavPoint(30, 40));
}

TEST_F(ContentLayerTest, TransformStateAndAbstractTransforms)
{
    EXPECT_FALSE(layer->isTransforming());
    const auto preview = [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
        return TavTransformable2::createWithImageMerger<TavPerspectiveTrans>(image, merger);
    };
    layer->startTransformingWithClass(preview);
    EXPECT_TRUE(layer->isTransforming());
    layer->endTransforming();
    EXPECT_FALSE(layer->isTransforming());

    layer->setTransform(QTransform::fromTranslate(5, 6));
    EXPECT_EQ(layer->transform(), QTransform::fromTranslate(5, 6));
    layer->setTransformDirect(true);
    EXPECT_TRUE(layer->transformDirect());

    // Returns the exception's text, or an empty string if nothing was thrown, so the contains()
    // check fails in that case too. Exceptions of other types pass through and fail the test.
    const auto reason = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const TavUnimplemented& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    EXPECT_TRUE(reason([&] { layer->resetTransform(); }).contains("resetTransform: in"));
}

TEST_F(ContentLayerTest, SameRectangleChangesNothing)
{
    paint(TavRect(0, 0, 100, 100));
    // Painting may have set the flag; clearing it makes the next check depend on
    // setRectInDocumentSpace alone.
    layer->setChangedSinceLastWrite(false);
    layer->setRectInDocumentSpace(TavRect(0, 0, 100, 100));
    EXPECT_FALSE(layer->changedSinceLastWrite());
    layer->setRectInDocumentSpace(TavRect(0, 0, 120, 100));
    EXPECT_TRUE(layer->changedSinceLastWrite());
    // The grown rectangle of 120 x 100 still lies inside the canvas, so the union stays the
    // canvas.
    EXPECT_EQ(layer->mipmapRect(), TavRect(0, 0, 1000, 800));
}

}  // namespace

