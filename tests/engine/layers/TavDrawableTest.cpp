// A raster layer's drawable: made by mode, attached, detached, cleared, and kept in step with the
// layer's geometry and pixel undo.

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavDrawableTool.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavException.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

namespace {

// Red is the layer's own picture, blue what a test draws over it, clear an empty drawable; one
// pixel's colour therefore tells where the content came from.
const TavColor kRed(1, 0, 0, 1);
const TavColor kBlue(0, 0, 1, 1);
const TavColor kClear(0, 0, 0, 0);

// A drawable class as the stroke engine writes one, recording what the layer asks of it.
class RecordingDrawable : public TavDrawable3 {
public:
    // Handed to the layer as the class to create: the layer knows the kind of drawable only
    // through this function.
    static std::shared_ptr<TavDrawable3> newRecording() { return std::shared_ptr<TavDrawable3>(new RecordingDrawable); }
    Ptr makeEmpty() const override { return newRecording(); }

    // Read from a field so that a test can switch the wiring after the drawable exists, before the
    // nodes are reconnected.
    bool selectionCutsCurrentContent() const override { return cutsSelection; }
    bool cleanAfterBlit() const override { return true; }
    // A passthrough stands in for a real stroke merge; the tests look at the merge node's inputs,
    // not at its picture.
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavPassthroughOperation>; }
    bool isStrokeDrawable() const override { return true; }
    void prepare() override { ++prepareCount; }
    void clearOtherData() override { ++clearOtherDataCount; }

    bool cutsSelection = false;
    int prepareCount = 0;
    int clearOtherDataCount = 0;
};

// The active tool, as the tools floor would show it.
class RecordingTool : public TavDrawableTool {
public:
    // When true, the drawable does not start with the layer's pixels, even in a mode that
    // otherwise copies them.
    bool brushWillBeSet() const override { return setsBrush; }
    void updateParametersOfDrawable(TavDrawable3&) override { ++updates; }
    bool setsBrush = false;
    int updates = 0;
};

// A function-local static holds the tool. The callback given to setActiveToolView captures nothing
// and looks here at each call, so a test can swap or drop the tool without registering again.
std::shared_ptr<RecordingTool>& activeTool()
{
    static std::shared_ptr<RecordingTool> tool;
    return tool;
}

// Gives null for a null drawable as well as for one of another class.
std::shared_ptr<RecordingDrawable> recording(const std::shared_ptr<TavDrawable3>& drawable)
{
    return std::dynamic_pointer_cast<RecordingDrawable>(drawable);
}

int64_t formatOf(const TavLoadContentMerger* layer)
{
    // A missing layer counts as format 0, which lets the table of modes write 0 for "no auxiliary
    // drawable".
    return layer ? layer->contentNode()->mipmapBuffer()->format() : 0;
}

TavColor pixelOf(const TavLoadContentMerger& layer, TavPoint point)
{
    // Reads the layer's own level 1 tiles, before any merge, so a drawable shows its own content
    // and not the composite.
    return layer.contentNode()->mipmapBuffer()->bufferInLevel(1)->colorAtLocation(point);
}

class DrawableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavDrawableTool::setActiveToolView([] { return std::static_pointer_cast<TavDrawableTool>(activeTool()); });
        activeTool() = std::make_shared<RecordingTool>();
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 600, 400), kRed, 5);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
        // Attaching the layer touches the graph. Marking it as rebuilt lets a later
        // graphIsInvalid() speak for the test's own action.
        image->graphRebuilt();
    }
    // The callback stays registered after the test and yields null from here on.
    void TearDown() override { activeTool().reset(); }

    std::shared_ptr<RecordingDrawable> addDrawable(int mode)
    {
        // The layer ignores the request for mode 1 or when it already has a drawable; the result
        // is then null or the drawable that was there.
        layer->addDrawableWithModeAndClass(mode, &RecordingDrawable::newRecording);
        return recording(layer->drawable());
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({600, 400});
    std::shared_ptr<TavLayer3> layer;
};

// Each mode gives its formats, its auxiliary drawables and, for some, the layer's pixels.
TEST_F(DrawableTest, ModeDecidesFormatsAuxiliariesAndCopy)
{
    struct Case {
        int mode;
        int64_t format, aux, auxFinalize;
        bool copiesLayer;
    };
    // Row {3, 5, 1, 5, false}, for example: mode 3 makes a drawable of format 5, an auxiliary of
    // format 1 and a finalizing one of format 5, and the drawable starts clear.
    const Case cases[] = {
        {2, 5, 0, 0, false}, {3, 5, 1, 5, false}, {4, 7, 0, 0, false}, {5, 7, 1, 5, false}, {6, 7, 0, 0, true},
        {7, 5, 0, 0, true},  {8, 5, 5, 5, false}, {9, 5, 5, 5, true},  {10, 7, 5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto drawable = addDrawable(c.mode);
        ASSERT_NE(drawable, nullptr);
        EXPECT_EQ(drawable->drawableMode(), c.mode);
        EXPECT_EQ(drawable->name(), "Drawable");
        EXPECT_EQ(drawable->merger(), layer);
        EXPECT_EQ(formatOf(drawable.get()), c.format);
        EXPECT_EQ(formatOf(drawable->auxDrawable().get()), c.aux);
        EXPECT_EQ(formatOf(drawable->auxFinalizeDrawable().get()), c.auxFinalize);
        EXPECT_EQ(layer->drawableNeedsLayerCopy(), c.copiesLayer);
        // The layer is red throughout, so red at (10, 10) proves the copy and clear proves its
        // absence.
        EXPECT_EQ(pixelOf(*drawable, TavPoint(10, 10)), c.copiesLayer ? kRed : kClear);
        // One check covers both auxiliaries: in each row of the table they are present together or
        // absent together.
        if (drawable->auxDrawable()) {
            EXPECT_EQ(drawable->auxDrawable()->name(), "Aux Drawable");
            EXPECT_EQ(drawable->auxFinalizeDrawable()->name(), "Aux Finalize Drawable");
            EXPECT_EQ(drawable->auxDrawable()->merger(), layer);
            EXPECT_TRUE(drawable->auxFinalizeDrawable()->contentNode()->dontUseMipmapChildNodes());
        }
        // Both counters stand at one even in modes with auxiliaries: these bring no further
        // prepare or tool update on the main drawable.
        EXPECT_EQ(drawable->prepareCount, 1);
        EXPECT_EQ(activeTool()->updates, 1);
        EXPECT_TRUE(image->graphIsInvalid());
        EXPECT_EQ(layer->realContentNode(), drawable->mergeNode());
        // The next mode needs a layer without a drawable, otherwise its add would be ignored. The
        // tool outlives the pass, so its counter is reset by hand, whereas prepareCount starts at
        // zero with each new drawable.
        layer->deleteDrawable();
        activeTool()->updates = 0;
        image->graphRebuilt();
    }
}

// Mode 1 and a second add leave the layer as it was; a tool that sets its brush copies itself.
TEST_F(DrawableTest, NoDrawableForModeOneOrWhenOneExists)
{
    layer->addDrawableWithModeAndClass(1, &RecordingDrawable::newRecording);
    EXPECT_EQ(layer->drawable(), nullptr);
    EXPECT_FALSE(image->graphIsInvalid());

    const auto first = addDrawable(5);
    // The refused add must not alter the existing drawable either, hence the check that its mode
    // is still 5.
    layer->addDrawableWithModeAndClass(6, &RecordingDrawable::newRecording);
    EXPECT_EQ(layer->drawable(), first);
    EXPECT_EQ(first->drawableMode(), 5);
    layer->deleteDrawable();

    // Set before the drawable is added, as the copy is decided then. Mode 10 would otherwise start
    // with the red of the layer.
    activeTool()->setsBrush = true;
    const auto wet = addDrawable(10);
    EXPECT_EQ(pixelOf(*wet, TavPoint(10, 10)), kClear);
}

// A brush-preview image gets no brush pushed into its drawables.
TEST(DrawablePreviewTest, PreviewImageGetsNoToolParameters)
{
    // No fixture runs here, so the test installs its own tool and callback, and at the end cleans
    // up the layer and drops the tool.
    auto tool = std::make_shared<RecordingTool>();
    activeTool() = tool;
    TavDrawableTool::setActiveToolView([] { return std::static_pointer_cast<TavDrawableTool>(activeTool()); });
    const auto preview = TavImage3::createForBrushPreviewWithSize({64, 64});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(preview, TavRect(0, 0, 64, 64), kClear, 5);
    layer->addDrawableWithModeAndClass(5, &RecordingDrawable::newRecording);
    // The drawable itself is still made; only the push of tool parameters is left out.
    EXPECT_NE(layer->drawable(), nullptr);
    EXPECT_EQ(tool->updates, 0);
    layer->cleanup();
    activeTool().reset();
}

// Detaching hands the drawable over untied and unwired; deleting afterwards does nothing, and
// attaching it again splices it back in.
TEST_F(DrawableTest, DetachAttachAndDelete)
{
    const auto drawable = addDrawable(8);
    // Wires the merge node now so that its inputs can be checked. Their order counts: the layer's
    // pixels come first, the drawable's second.
    image->rootLayers()->reconnectNodes();
    // Kept in a variable because the test looks at the node's inputs again after the drawable has
    // left the layer.
    const auto merge = drawable->mergeNode();
    ASSERT_EQ(merge->childNodes().size(), 2u);
    EXPECT_EQ(merge->childNodes()[0], layer->firstMipmapNode());
    EXPECT_EQ(merge->childNodes()[1], drawable->firstMipmapNode());
    // Clears the mark left by adding, so that the invalid graph seen below is the work of
    // detachDrawable.
    image->graphRebuilt();

    const auto detached = layer->detachDrawable();
    EXPECT_EQ(detached, drawable);
    EXPECT_EQ(layer->drawable(), nullptr);
    EXPECT_EQ(detached->merger(), nullptr);
    EXPECT_EQ(detached->auxDrawable()->merger(), nullptr);
    EXPECT_EQ(detached->auxFinalizeDrawable()->merger(), nullptr);
    EXPECT_TRUE(merge->childNodes().empty());
    EXPECT_TRUE(image->graphIsInvalid());
    EXPECT_EQ(layer->realContentNode(), layer->firstMipmapNode());
    EXPECT_EQ(layer->detachDrawable(), nullptr);
    // The layer has no drawable any more, so this must leave the detached one alone; its buffer,
    // checked next, is still there.
    layer->deleteDrawable();
    EXPECT_NE(detached->contentNode()->mipmapBuffer(), nullptr);

    layer->attachDrawable(detached);
    EXPECT_EQ(layer->drawable(), detached);
    EXPECT_EQ(detached->merger(), layer);
    EXPECT_EQ(detached->auxDrawable()->merger(), layer);
    EXPECT_EQ(layer->realContentNode(), detached->mergeNode());
    layer->deleteDrawable();
    EXPECT_EQ(layer->drawable(), nullptr);
    // Deleting through the layer releases the drawable's buffer although the test still holds a
    // pointer to the object.
    EXPECT_EQ(detached->contentNode()->mipmapBuffer(), nullptr);
}

// Starting afresh brings back the layer's pixels where the mode works on a copy and empties the
// drawable (and its auxiliaries) otherwise.
TEST_F(DrawableTest, ClearDrawableRestoresCopyOrEmpties)
{
    // Mode 10 works on a copy of the layer and mode 5 does not; both have auxiliaries, which the
    // body uses without a null check.
    for (const int mode : {10, 5}) {
        SCOPED_TRACE(mode);
        const auto drawable = addDrawable(mode);
        drawable->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(kBlue, TavRect(0, 0, 100, 100));
        drawable->auxDrawable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(kBlue, TavRect(0, 0, 100, 100));
        layer->clearDrawableAndRefresh();
        EXPECT_EQ(pixelOf(*drawable, TavPoint(10, 10)), mode == 10 ? kRed : kClear);
        EXPECT_EQ(pixelOf(*drawable->auxDrawable(), TavPoint(10, 10)), kClear);
        EXPECT_EQ(drawable->clearOtherDataCount, 1);

        // Painted blue again, since the first clearing has already restored the expected colour
        // and the second check would pass without any work being done.
        drawable->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(kBlue, TavRect(0, 0, 100, 100));
        layer->prepareDrawableForAutoshapeUpdate();
        EXPECT_EQ(pixelOf(*drawable, TavPoint(10, 10)), mode == 10 ? kRed : kClear);
        EXPECT_EQ(drawable->clearOtherDataCount, 2);
        layer->deleteDrawable();
    }
}

// The drawable and its auxiliaries follow the layer's rectangle, grid offset and size lock.
TEST_F(DrawableTest, GeometryPassesToDrawableAndAuxiliaries)
{
    const auto drawable = addDrawable(10);
    // Held as their common base class, so that one loop can check the drawable and both
    // auxiliaries alike.
    const std::shared_ptr<TavLoadContentMerger> parts[] = {drawable, drawable->auxDrawable(), drawable->auxFinalizeDrawable()};
    // Reaches 100 pixels left of and 50 above the canvas, so the grid offset becomes negative
    // along with the origin.
    const TavRect rect(-100, -50, 900, 600);
    layer->doSetRectAndUpdateTilesOffset(rect, TavPoint(-100, -50));
    layer->setSizeLocked(true);
    for (const auto& part : parts) {
        EXPECT_EQ(part->rectInDocumentSpace(), rect);
        EXPECT_EQ(part->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(-100, -50));
        EXPECT_TRUE(part->sizeLocked());
        // The size lock reaches down to the tile buffers: while it holds, none of the three may
        // create storages by itself. Unlocking below lifts the block again.
        EXPECT_TRUE(part->contentNode()->mipmapBuffer()->blockAutocreateStorages());
    }
    EXPECT_EQ(pixelOf(*drawable, TavPoint(10, 10)), kRed);
    layer->setSizeLocked(false);
    for (const auto& part : parts) EXPECT_FALSE(part->contentNode()->mipmapBuffer()->blockAutocreateStorages());
}

// Undoing a commit keeps a drawable that works on a copy in step with the restored pixels and
// clears the tiles of one that does not.
TEST_F(DrawableTest, UndoOfCommitRefreshesOrClearsDrawableTiles)
{
    const auto undoManager = image->undoManager();
    // Mode 6 starts with the layer's pixels, mode 5 starts empty, so the same undo must have
    // different effects on their tiles.
    for (const int mode : {6, 5}) {
        SCOPED_TRACE(mode);
        const auto drawable = addDrawable(mode);
        auto stroke = TavStorage2::createWithSizeColorFormat(TavSize(512, 512), kBlue, 5);
        stroke->setLocation(TavPoint(0, 0));
        undoManager->beginUndoGrouping();
        // The stroke is handed over by its identifier, inside a group, so that the commit becomes
        // one undo step.
        layer->blitStoragesRefresh({TavIdentifier::createWithIdentifierUndo(stroke->identifier(), false)}, false);
        undoManager->endUndoGrouping();
        // Blue is neither outcome of the undo, so the drawable's tiles must really be refreshed to
        // red or cleared.
        drawable->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(kBlue, TavRect(0, 0, 100, 100));

        undoManager->undo();
        EXPECT_EQ(pixelOf(*layer, TavPoint(10, 10)), kRed);
        EXPECT_EQ(pixelOf(*drawable, TavPoint(10, 10)), mode == 6 ? kRed : kClear);
        undoManager->redo();
        // Redo turns the layer blue again. The copy in mode 6 follows it, while the drawable in
        // mode 5 stays empty instead of showing the stroke a second time.
        EXPECT_EQ(pixelOf(*drawable, TavPoint(10, 10)), mode == 6 ? kBlue : kClear);
        // Puts the layer back to red, because the next mode runs on the same layer and expects
        // that colour.
        undoManager->undo();
        layer->deleteDrawable();
    }
}

// With a selection the drawable's pixels reach the merge masked by it, and a class whose
// selection cuts the content merges with the layer's pixels outside the selection only.
TEST_F(DrawableTest, SelectionMasksTheDrawable)
{
    image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(0, 0, 50, 50));
    // The mask was filled directly in its tiles, so bounds computed earlier no longer hold and are
    // dropped before the outline is updated.
    image->selectable()->invalidateContentBounds();
    image->selectable()->updateMarchingAnts();
    ASSERT_TRUE(image->selectable()->isAnythingSelected());
    const auto drawable = addDrawable(6);
    // Must be set before reconnectNodes: with it the first input becomes a node that cuts the
    // selection out of the layer, instead of the layer's own mipmap node.
    drawable->cutsSelection = true;
    image->rootLayers()->reconnectNodes();
    const auto& inputs = drawable->mergeNode()->childNodes();
    ASSERT_EQ(inputs.size(), 2u);
    // Input 0 carries the layer without its selected part, input 1 the drawable limited to the
    // selection; together they cover the picture without overlapping content.
    EXPECT_EQ(inputs[0]->name(), "Selectable Without Merge");
    EXPECT_EQ(inputs[1]->name(), "Selectable Merge");
    EXPECT_EQ(inputs[1]->childNodes()[0], drawable->firstMipmapNode());
    EXPECT_EQ(inputs[1]->childNodes()[1], image->selectable()->firstMipmapNode());
    EXPECT_EQ(inputs[0]->childNodes()[0], layer->firstMipmapNode());
}

// What only a drawable class can answer is a programming error on the base; descriptions name
// the kind.
TEST_F(DrawableTest, ClassOperationsAndDescriptions)
{
    // Overrides makeEmpty alone, so the calls below reach the answers of the base class.
    class BareDrawable : public TavDrawable3 {
    public:
        Ptr makeEmpty() const override { return nullptr; }
    };
    // Made for the layer but not installed as its drawable. It therefore has to be cleaned up
    // here, and the later addDrawable finds the layer free.
    const auto bare = TavDrawable3::createWithClassImageMergerFormat([] { return std::make_shared<BareDrawable>(); }, image, layer, 5);
    EXPECT_THROW(bare->cleanAfterBlit(), TavUnimplemented);
    EXPECT_THROW(bare->selectionCutsCurrentContent(), TavUnimplemented);
    EXPECT_THROW(bare->mergeNodeOperation(), TavUnimplemented);
    EXPECT_THROW(bare->auxMergeNode(), TavException);
    EXPECT_TRUE(bare->copyContentAfterBlit());
    EXPECT_FALSE(bare->eraseBlendMode());
    bare->cleanup();

    const auto drawable = addDrawable(5);
    // Name, kind and rectangle are compared by prefix, leaving open the operation's text that
    // follows.
    EXPECT_TRUE(drawable->description().startsWith("Drawable Drawable rect: {{0, 0}, {600, 400}} oper:"));
    EXPECT_TRUE(drawable->auxDrawable()->description().startsWith("Aux Drawable AuxDrawable rect: {{0, 0}, {600, 400}}"));
    EXPECT_EQ(drawable->contentBoundsInDocumentSpace(), TavRect(0, 0, 600, 400));
    EXPECT_FALSE(drawable->auxDrawable()->hasMergeNode());

    // A name can be taken once: the second registration returns false. Looking up an unknown name
    // gives an empty result instead of throwing.
    EXPECT_TRUE(TavDrawable3::registerClass("RecordingDrawable", &RecordingDrawable::newRecording));
    EXPECT_FALSE(TavDrawable3::registerClass("RecordingDrawable", &RecordingDrawable::newRecording));
    EXPECT_TRUE(TavDrawable3::classNamed("RecordingDrawable"));
    EXPECT_FALSE(TavDrawable3::classNamed("NoSuchDrawable"));
}

}  // namespace
