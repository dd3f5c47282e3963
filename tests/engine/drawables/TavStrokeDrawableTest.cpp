// The stroke drawable: batches and the canvas notification, the preparation of dabs in shares,
// mirroring by the image symmetry, the choice of the drawing order, and the commit into the layer.

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/dabs/TavDrawBlurSharpenOperation.h"
#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/drawables/TavStrokeDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavCopyInput2Operation.h"
#include "engine/gpu/TavFillOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include "../graph/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A drawable class as a brush tool's would be: it fills each dab's rectangle.
class FillStrokeDrawable : public TavStrokeDrawable {
public:
    // Layers take a drawable class as a pointer to this function, so it returns the base pointer
    // and the tests cast back down. makeEmpty goes through it too, so an empty sibling keeps the
    // subclass and its overrides.
    static std::shared_ptr<TavDrawable3> create() { return std::shared_ptr<TavDrawable3>(new FillStrokeDrawable); }
    Ptr makeEmpty() const override { return create(); }
    bool selectionCutsCurrentContent() const override { return false; }
    bool cleanAfterBlit() const override { return true; }
    bool allowSortedDrawing() const override { return sorted; }
    // The drawable's pixels replace the layer's: a commit shows exactly what was drawn.
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavCopyInput2Operation>; }
    // Both brushes share one operation, made on the first call and kept afterwards. A test that
    // wants another operation must therefore replace makeDrawOperation before its first draw; a
    // later change has no effect while an operation is set.
    void updateDrawOperationWithSecondBrush(bool) override
    {
        if (!drawOperation()) setDrawOperation(makeDrawOperation());
    }
    // Round tips are drawn by the dab shaders themselves; an operation without that code reads
    // this full coverage instead.
    void updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke, const std::shared_ptr<TavNode3>& finalizeNode,
                                                           bool secondBrush) override
    {
        // The base runs first, so that the coverage below is the last thing this override writes
        // to the second input.
        TavStrokeDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, finalizeNode, secondBrush);
        if (!fullCoverage) return;
        // Made lazily, because the size is known only from a dab's output storage. The first dab
        // decides it, and later dabs reuse the same storage until cleanup drops it.
        if (!coverage) coverage = TavStorage2::createWithSizeColorFormat(stroke.outputStorage()->size(), TavColor(1, 1, 1, 1), 1);
        drawOperation()->setInputStorage2(coverage);
    }
    void cleanup() override
    {
        // Many tests never ask for full coverage, so the storage may be null here. It is released
        // before the base tears down the rest.
        if (coverage) coverage->cleanup();
        coverage.reset();
        TavStrokeDrawable::cleanup();
    }
    // Read again at every allowSortedDrawing call, so a test can switch the order between strokes
    // on the same drawable.
    bool sorted = false;
    bool fullCoverage = false;
    std::shared_ptr<TavStorage2> coverage;
    std::function<std::shared_ptr<TavOperation2>()> makeDrawOperation = [] { return TavOperation2::createOperation<TavFillOperation>(); };
};

// Overrides nothing but makeEmpty, so that a call to updateDrawOperationWithSecondBrush reaches
// the base class, which throws TavUnimplemented.
class BareStrokeDrawable : public TavStrokeDrawable {
public:
    static std::shared_ptr<TavDrawable3> create() { return std::shared_ptr<TavDrawable3>(new BareStrokeDrawable); }
    Ptr makeEmpty() const override { return create(); }
};

// The paint tool as the warm-up sees it: it declares "everPrepared2" and draws its warm-up dab
// through the drawable it is given.
class WarmUpTool : public TavActiveBrushTool {
public:
    WarmUpTool() { toolProperties->addRangedPropertyWithKey(QStringLiteral("everPrepared2"), QStringLiteral("Ever Prepared"), 0, 1, 0, 1); }
    std::shared_ptr<TavBrushPresetItem> brush() const override { return nullptr; }
    std::shared_ptr<TavProperties> properties() const override { return toolProperties; }
    void updateSizePropertyMaximumValueWithQuiet(bool) override {}
    void updateFlowPropertyMaximumValueWithQuiet(bool) override {}
    void drawFakeDot() override
    {
        ++dots;
        // The drawable is reached through the layer, so the layer member has to be set before the
        // layer is given the drawable whose preparation calls this.
        const auto drawable = std::static_pointer_cast<TavStrokeDrawable>(layer->drawable());
        const auto dab = dotDabs();
        drawable->drawStrokeArraySecondBrushDisplayPredicted(dab, false, true, false);
        // Alpha and flag are copied while the warm-up is still running: once prepare has returned,
        // fakeDot is false again and a test could no longer see what the dab was drawn with.
        drawnAlpha = drawable->drawOperation()->inputAlpha();
        drawnAsFakeDot = drawable->fakeDot();
        // The canvas runs the commit after its next display, once the warm-up is over.
        drawable->blit();
    }
    // Must be set before the warm-up runs, because calling an empty std::function throws
    // std::bad_function_call.
    std::function<TavStrokeDrawable::Strokes()> dotDabs;
    std::shared_ptr<TavLoadContentMerger> layer;
    std::shared_ptr<TavProperties> toolProperties = TavProperties::properties();
    int dots = 0;
    // Starts at a value no drawing gives, so the expected alpha of 0 cannot be mistaken for a dab
    // that was never drawn.
    float drawnAlpha = -1;
    bool drawnAsFakeDot = false;
};

class StrokeDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 600});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

class TavStrokeDrawableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // Records the "blit" flag of each notification in order: a displayed batch posts false, a
        // call to blit() posts true. The size of the list is thus the number of posts, and its
        // values tell the two kinds apart.
        document->center->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification& n) { posted.append(n.objectDictionary().value("blit").toBool()); },
            QStringLiteral("TavStrokeDidDraw"));
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image(), TavRect(0, 0, 1000, 600), TavColor(0, 0, 0, 0), 5);
        image()->rootLayers()->attachMergerAtIndex(layer, 0);
        layer->addDrawableWithModeAndClass(5, &FillStrokeDrawable::create);
        drawable = std::static_pointer_cast<FillStrokeDrawable>(layer->drawable());
        // A fixed seed makes the random values of the dabs the same in each run.
        drawable->seedRandom(7);
        // The state has to be filled from the brush before dabs() is called, since all the dabs it
        // makes point to this one object.
        strokeState->updateWithBrush(*brush);
    }
    void TearDown() override
    {
        // The observer's lambda captures this, so it is taken out of the centre before the fixture
        // is destroyed. The token is what identifies it.
        document->center->removeObserver(TavObjectRef(token));
        // Runs while the document is still the shared one. Some tests have already deleted this
        // drawable themselves, so the call must also cope with a layer that has none.
        layer->deleteDrawable();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    const std::shared_ptr<TavImage3>& image() const { return document->image; }

    // Places the dabs on a horizontal line: dabs(3) gives x = 100, 105 and 110 at y = 100. Each
    // call makes new dab objects, so a batch marked by one preparation does not influence the
    // next, but stamps and stroke state are shared.
    TavStrokeDrawable::Strokes dabs(int count, TavPoint start = {100, 100}, double step = 5)
    {
        TavStrokeDrawable::Strokes made;
        for (int i = 0; i < count; ++i) {
            auto dab = std::make_shared<TavPaintStroke>();
            dab->setStrokeState(strokeState);
            dab->setInputStamp(brush->stamp());
            dab->setRotatingStamp(brush->secondStamp());
            dab->setLocation({start.x + step * i, start.y});
            made.push_back(dab);
        }
        return made;
    }
    // The two points span the mirror line in document coordinates. They live in the image's
    // properties, not in the drawable, which has its own separate switch, setSymmetryAllowed.
    void setSymmetry(bool enabled, TavPoint p1, TavPoint p2)
    {
        auto& properties = *image()->properties();
        properties.setBoolForKey(enabled, "symmEnabled");
        properties.setFloatForKey(float(p1.x), "symmP1X");
        properties.setFloatForKey(float(p1.y), "symmP1Y");
        properties.setFloatForKey(float(p2.x), "symmP2X");
        properties.setFloatForKey(float(p2.y), "symmP2Y");
    }

    // Only the identity of this object matters, as the key under which the observer is added and
    // removed; the number in it is not read.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    QList<bool> posted;
    // Declared before the layer and the drawable, so it is destroyed after them, as members go in
    // reverse order.
    std::shared_ptr<StrokeDocument> document = std::make_shared<StrokeDocument>();
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    std::shared_ptr<TavPaintStrokeState> strokeState = std::make_shared<TavPaintStrokeState>();
    std::shared_ptr<TavLayer3> layer;
    std::shared_ptr<FillStrokeDrawable> drawable;
};

TEST_F(TavStrokeDrawableTest, SymmetryTransformReflectsAcrossTheLine)
{
    // Two equal points give the line no direction, so there is nothing to reflect across and the
    // transform has to fall back to the identity.
    setSymmetry(true, {100, 100}, {100, 100});
    EXPECT_TRUE(drawable->symmetryTransform().isIdentity());

    setSymmetry(true, {100, 0}, {100, 50});
    const QTransform t = drawable->symmetryTransform();
    // The line is x = 100, so x becomes 200 - x and y stays: 0 goes to 200, and 130 goes to 70.
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(200, 0));
    EXPECT_EQ(t.map(QPointF(130, 40)), QPointF(70, 40));
}

// Wetness marks and counters follow the dab's index; the shares give the same values however many.
TEST_F(TavStrokeDrawableTest, PreparationMarksWetnessByIndexWhateverTheCores)
{
    struct Case {
        int mixRate;
        bool secondBrush;
        std::vector<int> wet;
        std::vector<float> wetnessPos;  // of the wet dabs
        int strokeNumberAfter;
    };
    // With rate 4 every fourth dab is wet, and each carries 1/4 = 0.25. Rate 20 is larger than the
    // batch of ten, so only dab 0 is wet, and the expected value is 0.1 rather than 1/20 = 0.05.
    // The second brush marks no dab and leaves the counter at 0.
    const Case cases[] = {
        {4, false, {0, 4, 8}, {0.25f, 0.25f, 0.25f}, 10},
        {20, false, {0}, {0.1f}, 10},
        {4, true, {}, {}, 0},
    };
    for (const Case& c : cases) {
        // Gives each case its own label in a failure message: 40, 200 and 41.
        SCOPED_TRACE(c.mixRate * 10 + c.secondBrush);
        drawable->setMixRate(c.mixRate);
        drawable->setNoise(true);
        std::vector<std::vector<float>> seedsByCores;
        // Sixteen shares for ten dabs leave some shares with nothing to do, which must not disturb
        // the others.
        for (const int cores : {1, 2, 8, 16}) {
            // Flag and seed are put back for each split, so that the runs start from the same
            // state and their seeds can be compared.
            drawable->setFirstStroke(true);
            drawable->seedRandom(99);
            const auto batch = dabs(10);
            // The seeds are drawn up front; every share of any split gives each dab the same values.
            drawable->prepareStrokesSecondBrush(batch, c.secondBrush);
            for (int core = 0; core < cores; ++core) {
                // The preparation above has already moved the counter past the batch, to 10 for
                // the main brush. Each share numbers its dabs from the counter it finds, so
                // without this reset dab 0 would not get the number 0.
                drawable->setStrokeNumber(0);
                drawable->processStrokesSecondBrushCoreCores(batch, c.secondBrush, core, cores);
            }
            std::vector<int> wet;
            std::vector<float> seeds;
            for (int i = 0; i < 10; ++i) {
                // The index is pushed before the lookup, so size() - 1 is the dab's place among
                // the wet ones: dab 4 is the second wet dab and is compared with wetnessPos[1].
                if (batch[size_t(i)]->processWetness()) {
                    wet.push_back(i);
                    EXPECT_FLOAT_EQ(batch[size_t(i)]->wetnessPos(), c.wetnessPos[wet.size() - 1]);
                }
                if (!c.secondBrush) {
                    EXPECT_EQ(batch[size_t(i)]->strokeNumber(), i);
                }
                seeds.push_back(batch[size_t(i)]->drawCircleRandomSeed());
            }
            EXPECT_EQ(wet, c.wet) << cores << " cores";
            seedsByCores.push_back(seeds);
        }
        for (const auto& seeds : seedsByCores) EXPECT_EQ(seeds, seedsByCores.front());
        if (c.secondBrush) {
            // Noise belongs to the main brush: second-brush dabs keep the seed -1 even though
            // setNoise(true) is in force.
            EXPECT_EQ(seedsByCores.front(), std::vector<float>(10, -1.0f));
        } else {
            // Shows that seeds were really drawn. Without it the comparison above would also pass
            // if each dab had kept the same default.
            EXPECT_GT(*std::max_element(seedsByCores.front().begin(), seedsByCores.front().end()), 0.0f);
        }
        // Checks the counter after one whole preparation, without the extra shares and resets of
        // the loop above.
        drawable->setStrokeNumber(0);
        drawable->setFirstStroke(true);
        drawable->prepareStrokesSecondBrush(dabs(10), c.secondBrush);
        EXPECT_EQ(drawable->strokeNumber(), c.strokeNumberAfter);
    }
    // Seeded alike, the generator gives the same seeds again: strokes with noise replay exactly.
    drawable->setMixRate(0);
    // Noise is still on from the loop, so both batches draw seeds, and reseeding before each one
    // has to restart the same sequence.
    drawable->seedRandom(5);
    const auto first = dabs(3);
    drawable->prepareStrokesSecondBrush(first, false);
    drawable->seedRandom(5);
    const auto again = dabs(3);
    drawable->prepareStrokesSecondBrush(again, false);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i]->drawCircleRandomSeed(), again[i]->drawCircleRandomSeed());
}

TEST_F(TavStrokeDrawableTest, MirroredCopiesFollowAllOriginals)
{
    struct Case {
        bool allowed, enabled;
        size_t count;
    };
    // Copies appear only when the drawable allows symmetry and the image has it enabled; either
    // one alone leaves the three originals.
    for (const Case& c : {Case{true, true, 6}, Case{true, false, 3}, Case{false, true, 3}}) {
        drawable->setSymmetryAllowed(c.allowed);
        setSymmetry(c.enabled, {500, 0}, {500, 600});
        const auto prepared = drawable->prepareStrokesSecondBrush(dabs(3), false);
        ASSERT_EQ(prepared.size(), c.count);
        // The order is part of the contract: indices 0 to 2 are the originals and 3 to 5 their
        // copies, so copy i + 3 belongs to original i.
        for (size_t i = 0; i < prepared.size(); ++i) EXPECT_EQ(prepared[i]->symmetrical(), i >= 3);
        if (c.count == 6) {
            const TavRect original = prepared[0]->bound();
            const TavRect mirrored = prepared[3]->bound();
            // Mirroring at x = 500 turns the right edge into the left one, hence the width in the
            // formula: a bound from 90 to 110 becomes one from 890 to 910.
            EXPECT_NEAR(mirrored.origin.x, 1000 - original.origin.x - original.size.width, 1e-9);
            EXPECT_EQ(mirrored.origin.y, original.origin.y);
        }
    }
}

TEST_F(TavStrokeDrawableTest, DabsWaitForDisplayAndTheCanvasIsToldOncePerBatch)
{
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2), false, false, false);  // begins the stroke
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(3), false, false, false);
    // Three and not five: the piece that began the stroke leaves none of its dabs in the store, so
    // only the second piece is waiting.
    EXPECT_EQ(drawable->storedStrokes().size(), 3u);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(drawable->displayStroke());

    // A piece with no dabs that asks for display flushes the pending batch: exactly one post.
    drawable->drawStrokeArraySecondBrushDisplayPredicted({}, false, true, false);
    EXPECT_EQ(posted, QList<bool>({false}));
    EXPECT_TRUE(drawable->storedStrokes().empty());
    EXPECT_FALSE(layer->drawable()->mergerContentStoragesToBlit().isEmpty());
    // With nothing pending, asking for display again draws nothing and so posts nothing.
    drawable->drawStrokeArraySecondBrushDisplayPredicted({}, false, true, false);
    EXPECT_EQ(posted.size(), 1);

    // Main-brush dabs are drawn before the second brush's of the same piece.
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2), false, false, false);
    // The display request comes with the second-brush piece but flushes both stores, and the two
    // brushes together cause a single post.
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2, {300, 300}), true, true, false);
    EXPECT_TRUE(drawable->storedStrokes().empty());
    EXPECT_TRUE(drawable->storedSecondStrokes().empty());
    EXPECT_EQ(posted, QList<bool>({false, false}));
    EXPECT_FALSE(drawable->secondBrushDirtyRect().isNull());

    // blit() announces the commit with the flag true; the commit itself is carried out by
    // doBlit(), which this test does not call.
    drawable->blit();
    EXPECT_EQ(posted.last(), true);
}

TEST_F(TavStrokeDrawableTest, PreviewImagesAndStrokesOutsideTheLayerPostNothing)
{
    // Dabs far outside every layer tile collect nothing, mark nothing and post nothing.
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2, {-5000, -5000}), false, true, false);
    EXPECT_TRUE(drawable->mergerContentStoragesToBlit().isEmpty());
    EXPECT_TRUE(posted.isEmpty());

    const auto preview = TavImage3::createForBrushPreviewWithSize({200, 100});
    const auto drawn = std::dynamic_pointer_cast<TavStrokeDrawable>(preview->sessions().activeDrawable());
    // The cast gives null unless the preview's active drawable is a stroke drawable; only then is
    // there something to draw with.
    if (drawn) {
        drawn->drawStrokeArraySecondBrushDisplayPredicted(dabs(2, {50, 50}), false, true, false);
        EXPECT_TRUE(posted.isEmpty());
    }
}

TEST_F(TavStrokeDrawableTest, OpacityChangedMidStrokeReevaluatesTheWholeDrawable)
{
    drawable->setPaintOpacity(0.5f);
    // Before the first dab nothing has been shown with the old opacity, so the change needs no
    // re-evaluation.
    EXPECT_FALSE(drawable->dirtyWholeDrawable());
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2), false, true, false);
    EXPECT_FALSE(drawable->firstStroke());
    // Setting the value already in force must not mark the drawable, even in the middle of a
    // stroke.
    drawable->setPaintOpacity(0.5f);
    EXPECT_FALSE(drawable->dirtyWholeDrawable());
    drawable->setPaintOpacity(0.7f);
    EXPECT_TRUE(drawable->dirtyWholeDrawable());
    // The next displayed batch uses up the mark, so one opacity change costs one full evaluation
    // and not one per batch.
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2), false, true, false);
    EXPECT_FALSE(drawable->dirtyWholeDrawable());
}

TEST_F(TavStrokeDrawableTest, SortedDrawingOnlyForTileLocalDabsWithoutForcedWetness)
{
    drawable->updateDrawOperationWithSecondBrush(false);
    auto& tiles = *drawable->contentNode()->mipmapBuffer()->bufferInLevel(1);
    auto batch = drawable->prepareStrokesSecondBrush(dabs(3), false);
    // The choice of order works on rectangles cached for exactly this buffer and batch, so they
    // are prepared before the first question and freed at the end.
    drawable->prepareCachedRectsForBuffer(tiles, batch);
    EXPECT_FALSE(drawable->useSortedDrawingWithStrokeOnBuffer(batch, tiles));
    drawable->sorted = true;
    EXPECT_TRUE(drawable->useSortedDrawingWithStrokeOnBuffer(batch, tiles));
    // An empty batch has no dab that could object, so sorted drawing is accepted.
    EXPECT_TRUE(drawable->useSortedDrawingWithStrokeOnBuffer({}, tiles));
    // One dab with forced wetness is enough to refuse the sorted order for the whole batch.
    batch[1]->setForceProcessWetness(true);
    EXPECT_FALSE(drawable->useSortedDrawingWithStrokeOnBuffer(batch, tiles));
    drawable->freeCachedRects();
}

TEST_F(TavStrokeDrawableTest, ProgrammingErrorsThrowTheirNamedExceptions)
{
    EXPECT_THROW(drawable->finalizeNode(), TavException);
    EXPECT_THROW(drawable->auxMergeNode(), TavException);
    const auto bare = TavDrawable3::createWithClassImageMergerFormat(&BareStrokeDrawable::create, image(), layer, 5);
    EXPECT_THROW(std::static_pointer_cast<TavStrokeDrawable>(bare)->updateDrawOperationWithSecondBrush(false), TavUnimplemented);
    // This drawable was made directly and never became the layer's own, so TearDown does not reach
    // it and it is cleaned up by hand.
    bare->cleanup();
}

// Driven the way a freehand tool drives it, through the tool's view of a stroke drawable: the
// undo title set on the drawable is the layer's, and names the commit's undo step.
TEST_F(TavStrokeDrawableTest, CommitCountsTheStrokeAndEmptiesThePaintDrawable)
{
    const quint64 strokes = image()->strokesMade();
    image()->updateGraphIfNecessary();
    const std::shared_ptr<TavStrokeDrawing> tool = drawable;
    tool->setBlitReason(QStringLiteral("Brush"));
    EXPECT_EQ(layer->blitReason(), QStringLiteral("Brush"));
    tool->drawStrokeArraySecondBrushDisplayPredicted(dabs(2), false, true, false);
    // Only the layer tile under the dabs is collected.
    ASSERT_EQ(drawable->mergerContentStoragesToBlit().size(), 1);
    // Taken after the drawing, so the balance covers only what the commit itself borrows from the
    // pool and gives back.
    const graphtest::PoolSnapshot poolBefore;
    tool->blit();
    tool->doBlit();
    graphtest::PoolSnapshot().expectBalancedAgainst(poolBefore);
    EXPECT_EQ(details::undoTitle(*image()->undoManager()), QStringLiteral("Brush"));
    EXPECT_EQ(image()->strokesMade(), strokes + 1);
    EXPECT_TRUE(drawable->mergerContentStoragesToBlit().isEmpty());
    EXPECT_TRUE(drawable->firstStroke());
    // The point lies between the dabs at x = 100 and 105, so a transparent pixel there shows that
    // the commit emptied the drawable.
    EXPECT_EQ(drawable->contentNode()->mipmapBuffer()->bufferInLevel(1)->colorAtLocation({102, 100}), TavColor(0, 0, 0, 0));

    // A commit with no dabs writes no tile but still counts the stroke.
    tool->doBlit();
    EXPECT_EQ(image()->strokesMade(), strokes + 2);
    EXPECT_FALSE(drawable->blitsAllLayerTiles());
}

// A layer whose tile grid is not the document's commits through copies of its tiles; only the
// tiles under the batch are written, and undo gives the previous pixels back exactly.
TEST_F(TavStrokeDrawableTest, OffsetLayerCommitsThroughCopiesAndUndoRestoresIt)
{
    const TavColor red(1, 0, 0, 1);
    // The fixture's drawable is not needed here; the stroke goes to a second layer with its own.
    layer->deleteDrawable();
    const auto offsetLayer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image(), TavRect(0, 0, 1000, 600), red, 5);
    offsetLayer->doSetRectAndUpdateTilesOffset(TavRect(0, 0, 1000, 600), {100, 37});
    image()->rootLayers()->attachMergerAtIndex(offsetLayer, 1);
    offsetLayer->addDrawableWithModeAndClass(5, &FillStrokeDrawable::create);
    const auto painted = std::static_pointer_cast<FillStrokeDrawable>(offsetLayer->drawable());
    // The reference is kept across commit and undo, so the checks below see changes made to the
    // layer's own buffer.
    auto& pixels = *offsetLayer->contentNode()->mipmapBuffer()->bufferInLevel(1);
    ASSERT_EQ(pixels.colorAtLocation({300, 300}), red);
    image()->updateGraphIfNecessary();  // what the canvas does before it draws

    painted->drawStrokeArraySecondBrushDisplayPredicted(dabs(2, {300, 300}), false, true, false);
    const graphtest::PoolSnapshot poolBefore;
    painted->blit();
    painted->doBlit();
    graphtest::PoolSnapshot().expectBalancedAgainst(poolBefore);
    EXPECT_NE(pixels.colorAtLocation({300, 300}), red);
    EXPECT_EQ(pixels.colorAtLocation({900, 550}), red);  // a tile the batch did not touch

    image()->undoManager()->undo();
    EXPECT_EQ(pixels.colorAtLocation({300, 300}), red);
    // TearDown knows only the fixture's layer, so the drawable of the second one is deleted here.
    offsetLayer->deleteDrawable();
}

// The warm-up dab runs once per process, the first time a tool declaring "everPrepared2" gets a
// drawable; it is drawn with alpha 0, and its commit is neither a stroke made nor an undo step.
TEST_F(TavStrokeDrawableTest, WarmUpDabRunsOncePerProcessAndChangesNoPixel)
{
    layer->deleteDrawable();
    const auto painted = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image(), TavRect(0, 0, 1000, 600), TavColor(1, 0, 0, 1), 5);
    image()->rootLayers()->attachMergerAtIndex(painted, 1);
    auto tool = std::make_shared<WarmUpTool>();
    tool->dotDabs = [this] { return dabs(1, {0, 0}); };
    TavActiveBrushTool::setProvider([tool] { return tool; });
    tool->layer = painted;
    // The flag belongs to the process, and earlier tests may have set it. It must be cleared
    // before the drawable is added, because adding it already runs the preparation.
    TavStrokeDrawable::setWarmUpDabDrawn(false);
    painted->addDrawableWithModeAndClass(5, &FillStrokeDrawable::create);  // prepares it
    const auto drawable = std::static_pointer_cast<TavStrokeDrawable>(painted->drawable());
    // A second preparation of the same drawable must not draw another dab, which the count of 1
    // below confirms.
    drawable->prepare();
    EXPECT_EQ(tool->dots, 1);
    EXPECT_TRUE(tool->toolProperties->boolForKey(QStringLiteral("everPrepared2")));
    EXPECT_TRUE(tool->drawnAsFakeDot);
    EXPECT_EQ(tool->drawnAlpha, 0.0f);
    EXPECT_FALSE(drawable->fakeDot());
    const quint64 strokes = image()->strokesMade();
    // Carries out the commit that the warm-up dab requested; neither the stroke count nor the undo
    // stack may show it.
    drawable->doBlit();
    EXPECT_EQ(image()->strokesMade(), strokes);
    EXPECT_FALSE(image()->undoManager()->canUndo());
    // The user's first stroke after it counts once and can be undone.
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs(2), false, true, false);
    drawable->blit();
    drawable->doBlit();
    EXPECT_EQ(image()->strokesMade(), strokes + 1);
    EXPECT_TRUE(image()->undoManager()->canUndo());

    // Another tool that was never prepared does not draw a second one in this process.
    tool->toolProperties->setBoolForKey(false, QStringLiteral("everPrepared2"));
    drawable->prepare();
    EXPECT_EQ(tool->dots, 1);
    TavActiveBrushTool::setProvider({});
    tool->layer.reset();
    painted->deleteDrawable();
}


// ---- Provisional dabs ---------------------------------------------------------------------------

class PredictedDabsTest : public TavStrokeDrawableTest {
protected:
    TavTiledBuffer& pixels() { return *drawable->contentNode()->mipmapBuffer()->bufferInLevel(1); }
    bool painted(TavPoint p) { return pixels().colorAtLocation(p).alpha() > 0; }
    // Takes predicted before display, the reverse of the call it wraps, so that display can
    // default to true.
    void draw(const TavStrokeDrawable::Strokes& batch, bool predicted, bool display = true)
    {
        drawable->drawStrokeArraySecondBrushDisplayPredicted(batch, false, display, predicted);
    }
    // Tiles (0, 0), (1, 0) and (0, 1) of the 1000 x 600 document.
    const TavPoint a{100, 100}, b{700, 100}, c{100, 550};
};

TEST_F(PredictedDabsTest, RealDabsReplaceThePredictionAndContinueItsCounter)
{
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "per dab");
        drawable->sorted = sorted;
        draw(dabs(2, a), false);
        const int before = drawable->strokeNumber();
        draw(dabs(3, b), true);
        EXPECT_TRUE(painted(b));
        // The counter from before the prediction is kept aside, because the predicted dabs advance
        // the live one as real dabs would.
        EXPECT_EQ(drawable->predictedDabs().strokeNumberBak(), before);
        const TavRect predictedArea = drawable->predictedDabs().dirtyPredictedRect();
        EXPECT_TRUE(predictedArea.containsPoint(b));

        // A second displayed prediction replaces the first.
        draw(dabs(1, c), true);
        // The earlier prediction is taken back before the new one is drawn; otherwise the
        // provisional dabs would pile up in the picture.
        EXPECT_FALSE(painted(b));
        EXPECT_TRUE(painted(c));

        // The real dabs start from the picture before the prediction, and from its counter.
        draw(dabs(1, {a.x + 20, a.y}), false);
        EXPECT_FALSE(painted(b));
        EXPECT_FALSE(painted(c));
        EXPECT_TRUE(painted(a));
        // Only the one real dab counts: the three predicted dabs and the one after them have left
        // no trace in the counter.
        EXPECT_EQ(drawable->strokeNumber(), before + 1);
        EXPECT_TRUE(drawable->predictedDabs().dirtyPredictedRect().isNull());
        // Emptying the pixels and marking the next dab as the first gives the second drawing order
        // a fresh start.
        drawable->clear();
        drawable->setFirstStroke(true);
    }
}

TEST_F(PredictedDabsTest, BackupStoragesAreReusedByTheNextPrediction)
{
    draw(dabs(1, a), false);
    // Builds one batch with a dab in each of three tiles, so a prediction has to back up exactly
    // three.
    auto threeTiles = [&] {
        TavStrokeDrawable::Strokes batch = dabs(1, a);
        for (const auto& more : {dabs(1, b), dabs(1, c)}) batch.push_back(more.front());
        return batch;
    };
    draw(threeTiles(), true);
    EXPECT_EQ(drawable->predictedDabs().backup().belowPredictiveStorages().size(), 3u);
    draw(threeTiles(), true);
    // Still three and not six: the second prediction takes over the storages of the first instead
    // of adding its own.
    EXPECT_EQ(drawable->predictedDabs().backup().belowPredictiveStorages().size(), 3u);
    EXPECT_EQ(drawable->predictedDabs().backup().backedUpTileCount(), 3u);
}

TEST_F(PredictedDabsTest, ACommitRightAfterAPredictionKeepsIt)
{
    image()->updateGraphIfNecessary();
    draw(dabs(1, a), false);
    draw(dabs(1, b), true);
    drawable->blit();
    drawable->doBlit();
    // Read from the layer, since the commit empties the drawable. The predicted dab was on screen
    // when the commit came, so it has to end up in the layer.
    EXPECT_GT(layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->colorAtLocation(b).alpha(), 0);
    EXPECT_FALSE(drawable->predictedDabs().backup().hasBackups());
}

// ---- Drawing through a neighbourhood copy -------------------------------------------------------

// A blur reads one pixel around the tile it writes: its dabs go through the neighbourhood copy.
class NeighbourhoodDrawingTest : public PredictedDabsTest {
protected:
    void SetUp() override
    {
        // The base creates the drawable, so it runs first. The settings below still come early
        // enough, because the draw operation is made only at the first draw.
        PredictedDabsTest::SetUp();
        drawable->makeDrawOperation = [] {
            auto blur = TavOperation2::createOperation<TavDrawBlurSharpenOperation>();
            blur->setParameterForName(0, QStringLiteral("blurOrSharpen"));
            return blur;
        };
        drawable->sorted = true;  // refused: the blur reads outside the tile
        drawable->fullCoverage = true;
    }
};

TEST_F(NeighbourhoodDrawingTest, TheBufferEdgeIsReplicatedNotTransparent)
{
    pixels().fillWithColor(TavColor(1, 0, 0, 1));
    // The dab overlaps the corner of the buffer, where the blur reads beyond the edge. If
    // transparent pixels were read there, alpha and red would fall below 1; the tolerance allows
    // for 8-bit rounding.
    draw(dabs(1, {2, 2}), false);
    const TavColor corner = pixels().colorAtLocation({0, 0});
    EXPECT_NEAR(corner.alpha(), 1.0, 1.5 / 255);
    EXPECT_NEAR(corner.r, 1.0, 1.5 / 255);
}

// A predicted blur dab must vanish like any other predicted dab.
TEST_F(NeighbourhoodDrawingTest, PredictedDabsAreUndoneToo)
{
    // Half the area red: the blur changes the pixels along the edge.
    pixels().fillWithColor(TavColor(0, 0, 0, 0));
    // Fills only the tile that contains b, which leaves a hard border between red and transparent
    // at the tile edge.
    for (const auto& tile : pixels().allStorages()) {
        if (tile->rectInDocumentSpace().containsPoint(b)) tile->fillWithColor(TavColor(1, 0, 0, 1));
    }
    const TavPoint edge{512, 100};
    // x = 511 is the last column of the transparent tile, so it changes only if the blur brings in
    // red from the neighbouring tile.
    const TavColor before = pixels().colorAtLocation({edge.x - 1, edge.y});
    draw(dabs(1, {100, 500}), false);
    draw(dabs(1, edge), true);
    // Makes sure the prediction changed the pixel at all; otherwise the comparison after the
    // restore would prove nothing.
    ASSERT_NE(pixels().colorAtLocation({edge.x - 1, edge.y}), before);
    // The real dab lies far from the border: its arrival removes the prediction, and its own
    // drawing does not touch the pixel being compared.
    draw(dabs(1, {100, 500}), false);
    EXPECT_EQ(pixels().colorAtLocation({edge.x - 1, edge.y}), before);
}

// ---- Drawing orders -----------------------------------------------------------------------------

TEST_F(PredictedDabsTest, SortedAndPerDabOrdersGiveTheSamePixels)
{
    // Copies the raw bytes of each tile under a read lock held only for that tile. QByteArray
    // makes its own copy, so the results stay valid after the lock is released and the drawable is
    // cleared.
    const auto tileBytes = [&] {
        std::vector<QByteArray> bytes;
        for (const auto& tile : pixels().allStorages()) {
            TavStorageLock lock(*tile, TavStorageLock::Kind::Read);
            bytes.emplace_back(reinterpret_cast<const char*>(tile->data8()), int(tile->sizeInBytes()));
        }
        return bytes;
    };
    // The main dab shader, which blends each dab over the destination.
    drawable->makeDrawOperation = [] {
        // Takes the operation that can read the destination in the shader where the device
        // supports it, and the plain one elsewhere, so the test runs on both kinds of device.
        std::shared_ptr<TavOperation2> mono = TavGPUContext::deviceSupportsFramebufferReads()
                                                  ? TavOperation2::createAsBase<TavDrawMonoFetchOperation>()
                                                  : TavOperation2::createAsBase<TavDrawMonoOperation>();
        mono->setApplyInputColor(true);
        mono->setBlendMode(1);
        return mono;
    };
    std::vector<std::vector<QByteArray>> results;
    for (const bool sorted : {false, true}) {
        drawable->sorted = sorted;
        // Both orders have to start from empty pixels and a new stroke, or the second result would
        // contain the first.
        drawable->clear();
        drawable->setFirstStroke(true);
        // Overlapping dabs across a tile edge, each over what the earlier ones drew.
        draw(dabs(12, {480, 300}, 6), false);
        results.push_back(tileBytes());
    }
    // The dabs run from x = 480 to 480 + 11 * 6 = 546, across the tile edge at 512. The comparison
    // is byte for byte, without tolerance: sorting by tile may change when a dab is drawn but not
    // the order of overlapping dabs within a tile.
    EXPECT_EQ(results[0], results[1]);
}

}  // namespace
