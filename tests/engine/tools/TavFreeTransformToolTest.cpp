// The layer transform commands through the free transform tool of the tools library: Transform
// on text and raster layers, the validation, the quick turns and mirrors committed at once with
// exact pixels, and the selection's turns through the same tool.

#include "engine/canvas/TavEvent.h"
#include "app/shell/TLAppController.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/text/TavTextLayer.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavMoveTool.h"
#include "platform/TavLocalization.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"
#include "tests/engine/image/LayerTreeFixture.h"

#include <algorithm>
#include <numbers>

namespace {

// A raster layer that notes the sampling its transform preview commits with.
class InterpolationRecordingLayer : public TavLayer3 {
public:
    // A plain new rather than std::make_shared, because the constructor is protected and
    // make_shared could not reach it.
    static Ptr newEmpty() { return Ptr(new InterpolationRecordingLayer); }
    // Keeps the recording type when an empty layer is made through the virtual, so such a layer
    // still notes its commits.
    Ptr makeEmpty() const override { return newEmpty(); }
    // Gains one entry per commit that had a preview and none for a commit without one. Comparing
    // the whole list therefore checks the number of commits as well as the sampling.
    QList<int> committedInterpolations;
    void applyTransforming() override
    {
        // Taken before the base commits, since asking afterwards could give a different answer
        // once the transform has been applied. The sampling is then read from the preview that was
        // really committed.
        const auto preview = transformable();
        TavLayer3::applyTransforming();
        if (preview) committedInterpolations.append(preview->properties()->integerForKey(TavTransformable2::kInterpolationKey));
    }

protected:
    InterpolationRecordingLayer() = default;
};

// Runs the transform commands against a small image with a move tool and a free transform tool as
// the whole tool library. The document controller and the tools container are process-wide, so the
// constructor fills them and the destructor empties them again.
class LayerTransformTest : public LayerTreeTest {
protected:
    LayerTransformTest()
    {
        // The image is put into the controller before the controller is published, so nothing that
        // asks for the active document finds one without an image.
        documents->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(documents);
        container()->setTools({moveTool, transformTool});
        // The move tool is the previous tool that the quick commands are expected to hand control
        // back to.
        container()->setActiveTool(moveTool);
        TLAppController::sharedInstance();
    }
    ~LayerTransformTest() override
    {
        // The active tool is let go while the document controller is still set; the tools and the
        // controller follow. Leaving one of them behind would carry this test's objects into the
        // next test.
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    void selectOnly(const MergerList& mergers)
    {
        // Selecting adds up, so the old selection is cleared first. selectOnly({raster, text})
        // ends with exactly those two selected, and an empty list ends with none.
        image->layers().deselectLayers();
        for (const auto& merger : mergers) merger->select();
    }
    static void paint(const std::shared_ptr<TavLoadContentMerger>& layer, const TavRect& rect, const TavColor& color)
    {
        // The fill goes straight into the level 1 buffer, past any tool, so the layer has to be
        // told through changed() that its pixels are different.
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, rect);
        layer->changed();
    }
    // Six distinct opaque colours on the pixels of a 3 x 2 block at (8, 8), row by row.
    std::shared_ptr<InterpolationRecordingLayer> patterned()
    {
        // The layer is 64 x 64 and transparent, so its content bounds are the painted block alone:
        // (8, 8, 3, 2).
        auto made = TavLoadContentMerger::createWithImageRectColorFormat<InterpolationRecordingLayer>(image, TavRect(0, 0, 64, 64),
                                                                                                      TavColor::clear(), 5);
        attach(made, nullptr);
        // Column i % 3 and row i / 3: for i = 4 the pixel is (9, 9) and gets the fifth colour.
        for (int i = 0; i < 6; ++i) paint(made, TavRect(8 + i % 3, 8 + i / 3, 1, 1), kColors[i]);
        image->layers().activateMerger(made);
        return made;
    }
    static TavColor colorAt(const MergerPtr& layer, TavPoint point)
    {
        // A point without a sample reads as transparent, which equals none of the six opaque
        // colours, so a missing pixel fails the comparison instead of throwing.
        return TavImageGeometry::sampleColorInMergerAtPoint(layer, point).value_or(TavColor::clear());
    }

    // Any two differ by a full step in at least one channel, so a pixel that is swapped or blended
    // with its neighbour cannot pass for the right one.
    static constexpr TavColor kColors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    std::shared_ptr<ActiveDocumentStandIn> documents = std::make_shared<ActiveDocumentStandIn>();
    std::shared_ptr<TavMoveTool> moveTool = TavPresetItem::create<TavMoveTool>();
    std::shared_ptr<TavFreeTransformTool> transformTool = TavPresetItem::create<TavFreeTransformTool>();
};

TEST_F(LayerTransformTest, QuickTurnMovesPixelsExactlyAsOneStepAndBringsThePreviousToolBack)
{
    const auto layer = patterned();
    // The user's sampling is set to 3 so that two things can be told apart below: the turn commits
    // with 1, and the tool is back at 3 afterwards.
    transformTool->setInterpolationQuiet(3);
    // Closes the setup in a turn of its own, so that the step count taken next is settled before
    // the command runs.
    endTurn();
    const int before = undoSteps();
    ASSERT_TRUE(image->layers().editCanTransform());
    image->layers().editTransformRotate90Right();
    endTurn();

    // The block turns clockwise about its centre: pixel (x, y) lands on (18 - y, x).
    for (int i = 0; i < 6; ++i) {
        const TavPoint source(8 + i % 3, 8 + i / 3);
        EXPECT_EQ(colorAt(layer, TavPoint(18 - source.y, source.x)), kColors[i]) << i;
    }
    // Source columns 8 to 10 become rows 8 to 10, and source rows 8 and 9 become columns 10 and 9:
    // a 2 x 3 block with its corner at (9, 8).
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(9, 8, 2, 3));
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Rotate 90° Right");
    EXPECT_EQ(container()->activeTool(), moveTool);
    EXPECT_EQ(layer->committedInterpolations, QList<int>{1});
    EXPECT_EQ(transformTool->interpolation(), 3);
    EXPECT_TRUE(image->layers().specialTransforming());

    image->undoManager()->undo();
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(8, 8, 3, 2));
    EXPECT_EQ(colorAt(layer, {8, 8}), kColors[0]);
}

TEST_F(LayerTransformTest, MirrorsAndHalfTurnsKeepEveryPixel)
{
    // One command with its expected undo title and pixel mapping. The mapping is a plain function
    // pointer, which works because the lambdas in the table capture nothing.
    struct Case {
        void (TavImageLayers::*command)();
        QString title;
        // Where the pixel at (x, y) of the block lands.
        TavPoint (*lands)(TavPoint);
    };
    // The block covers columns 8 to 10 and rows 8 and 9, so a mirrored column is 8 + 10 - x = 18 -
    // x and a mirrored row is 8 + 9 - y = 17 - y. Pixel (8, 9) flipped horizontally lands on (10,
    // 9).
    const Case cases[] = {
        {&TavImageLayers::editTransformFlipHorizontal, "Flip Horizontal", [](TavPoint p) { return TavPoint(18 - p.x, p.y); }},
        {&TavImageLayers::editTransformFlipVertical, "Flip Vertical", [](TavPoint p) { return TavPoint(p.x, 17 - p.y); }},
        {&TavImageLayers::editTransformRotate180, "Rotate 180°", [](TavPoint p) { return TavPoint(18 - p.x, 17 - p.y); }},
        // Half-pixel corners round the same way: the turned block sits one pixel right.
        {&TavImageLayers::editTransformRotate90Left, "Rotate 90° Left", [](TavPoint p) { return TavPoint(p.y + 1, 18 - p.x); }},
    };
    const auto layer = patterned();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        (image->layers().*c.command)();
        endTurn();
        EXPECT_EQ(undoTitle(), c.title);
        for (int i = 0; i < 6; ++i) {
            const TavPoint source(8 + i % 3, 8 + i / 3);
            EXPECT_EQ(colorAt(layer, c.lands(source)), kColors[i]) << i;
        }
        // Brings the original block back, since each mapping is written for a block at (8, 8) and
        // the layer is shared by all cases.
        image->undoManager()->undo();
    }
}

TEST_F(LayerTransformTest, InsideAnOpenSessionATurnOnlyTurnsTheFrame)
{
    patterned();
    // Activating the tool by its class opens the session by hand; a turn then belongs to that
    // session and is neither committed nor followed by a change of tool.
    container()->setActiveToolWithClass(TavFreeTransformTool::kClassName);
    ASSERT_TRUE(image->isTransforming());
    EXPECT_EQ(transformTool->contentRectInDocumentSpace(), TavRect(8, 8, 3, 2));
    const int before = undoSteps();
    image->layers().editTransformRotate90Right();
    endTurn();
    EXPECT_EQ(undoSteps(), before);
    EXPECT_FALSE(image->layers().specialTransforming());
    EXPECT_EQ(container()->activeTool(), transformTool);
    const auto& corners = transformTool->corners();
    // The box from (8, 8) to (11, 10) turns about (9.5, 9). Its top-left corner goes to (10.5,
    // 7.5), which rounds to (11, 8); its bottom-right corner goes to (8.5, 10.5), which rounds to
    // (9, 11).
    EXPECT_EQ(corners[TavFreeTransformTool::kTopLeft], TavPoint(11, 8));
    EXPECT_EQ(corners[TavFreeTransformTool::kBottomRight], TavPoint(9, 11));
    // In a clockwise quarter turn with y down, the new x falls as the old y grows, hence -1 in the
    // first row's second column.
    EXPECT_EQ(image->sessions().currentPerspectiveTransform().m01, -1);
}

TEST_F(LayerTransformTest, TransformEditsATextLayersMatrixWithoutPerspective)
{
    const auto raster = layer("raster");
    const auto text = TavMerger::createWithImage<TavTextLayer>(image);
    attach(text, nullptr);
    QTransform matrix;
    matrix.translate(5, 7);
    text->setTransform(matrix);

    selectOnly({raster});
    EXPECT_TRUE(image->layers().perspectiveTransformAllowed());
    EXPECT_EQ(image->layers().mergerForDirectTransform(), nullptr);
    selectOnly({raster, text});
    // One text layer in the selection rules out perspective for all of it, and a direct transform
    // needs the text layer to be selected alone.
    EXPECT_FALSE(image->layers().perspectiveTransformAllowed());
    EXPECT_EQ(image->layers().mergerForDirectTransform(), nullptr);

    selectOnly({text});
    EXPECT_EQ(image->layers().mergerForDirectTransform(), text);
    image->layers().editTransform();
    EXPECT_EQ(container()->activeTool(), transformTool);
    EXPECT_TRUE(transformTool->directTransforming());
    EXPECT_FALSE(transformTool->perspectiveTransformAllowed());
    EXPECT_FALSE(transformTool->transformSelectionOnly());
    EXPECT_TRUE(text->transformDirect());
    const auto given = transformTool->activateData().value("transform").value<TavPerspectiveTransform>();
    // The translation sits in the third column: x in m02 and y in m12.
    EXPECT_EQ(given.m02, 5);
    EXPECT_EQ(given.m12, 7);
    EXPECT_TRUE(transformTool->activateData().contains("bounds"));
}

TEST_F(LayerTransformTest, ATurnedTextLayerStartsWithItsHandlesOnTheTurnedBoxAndNoPixelSnapping)
{
    const auto text = TavMerger::createWithImage<TavTextLayer>(image);
    attach(text, nullptr);
    QTransform matrix;
    // Qt applies the later call first, so the text is turned by 30 degrees about its own origin
    // and then moved to (40, 30).
    matrix.translate(40, 30);
    matrix.rotate(30);
    text->setTransform(matrix);
    selectOnly({text});

    image->layers().editTransform();
    ASSERT_EQ(container()->activeTool(), transformTool);
    const TavRect bounds = transformTool->activateData().value("bounds").value<TavRect>();
    ASSERT_FALSE(bounds.isEmpty());
    // The bounds are in the layer's own space, before its matrix. Mapping their four corners gives
    // the tilted box in the document.
    const QPointF expected[4] = {matrix.map(QPointF(bounds.minX(), bounds.minY())), matrix.map(QPointF(bounds.maxX(), bounds.minY())),
                                 matrix.map(QPointF(bounds.maxX(), bounds.maxY())), matrix.map(QPointF(bounds.minX(), bounds.maxY()))};
    const auto corners = transformTool->corners();
    // Each expected point may match any corner, so the check does not depend on the order in which
    // the tool numbers its handles.
    for (const QPointF& point : expected) {
        const bool onACorner = std::any_of(corners.begin(), corners.end(), [&](TavPoint c) {
            return std::abs(c.x - point.x()) < 1e-3 && std::abs(c.y - point.y()) < 1e-3;
        });
        EXPECT_TRUE(onACorner) << point.x() << ", " << point.y();
    }
    EXPECT_FALSE(transformTool->isSnappingToPixelsEnabled());
}

// A text layer's matrix handed to a transform that was then refused does not place the handles
// of the next layer's transform.
TEST_F(LayerTransformTest, ARefusedTextTransformLeavesNoMatrixForTheNextLayer)
{
    const auto raster = patterned();
    const auto text = TavMerger::createWithImage<TavTextLayer>(image);
    attach(text, nullptr);
    // The position lock is what makes the tool refuse the transform, after the command was given a
    // text layer with a matrix of its own.
    setQuiet(text, "lockPosition", 1);
    selectOnly({text});
    image->layers().editTransform();
    ASSERT_NE(container()->activeTool(), transformTool);

    selectOnly({raster});
    image->layers().editTransform();
    ASSERT_EQ(container()->activeTool(), transformTool);
    EXPECT_FALSE(transformTool->activateData().contains("transform"));
    EXPECT_FALSE(transformTool->directTransforming());
}

TEST_F(LayerTransformTest, LocksHiddenLayersAndEmptyGroupsDisableTransform)
{
    const auto plain = layer("plain");
    const auto positionLocked = layer("positionLocked");
    setQuiet(positionLocked, "lockPosition", 1);
    const auto lockedGroup = group("lockedGroup");
    // Gives the locked group some content, so that its refusal below comes from the lock and not
    // from being empty.
    layer("inner", lockedGroup);
    setQuiet(lockedGroup, "lockPixels", 1);
    const auto hidden = layer("hidden");
    setQuiet(hidden, "enabled", 0);
    const auto empty = group("empty");
    struct Case {
        const char* what;
        MergerList selected;
        bool canTransform;
    };
    // A lock on one selected layer blocks the whole selection, while a hidden layer is merely left
    // out: it blocks when it is alone and not when a visible one is beside it.
    const Case cases[] = {
        {"plain", {plain}, true},
        {"position locked", {plain, positionLocked}, false},
        {"pixels locked through the group", {lockedGroup}, false},
        {"all hidden", {hidden}, false},
        {"hidden beside a visible one", {hidden, plain}, true},
        {"nothing transformable", {empty}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectOnly(c.selected);
        EXPECT_EQ(image->layers().editCanTransform(), c.canTransform);
    }
    // The last case left only the empty group selected, so there is no content to take bounds
    // from.
    EXPECT_TRUE(image->layers().contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup().isNull());
}

TEST_F(LayerTransformTest, TheSelectionTurnsThroughTheSameTool)
{
    layer("raster");
    paint(image->selectable(), TavRect(8, 8, 4, 2), TavColor::white());
    const int before = undoSteps();
    image->select()->transformRotate90Right();
    endTurn();
    // The 4 x 2 area turns about (10, 9), a whole point, and becomes 2 x 4 at (9, 7) without any
    // rounding.
    EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), TavRect(9, 7, 2, 4));
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(container()->activeTool(), moveTool);
    EXPECT_FALSE(image->select()->isTransforming());
    EXPECT_TRUE(transformTool->transformSelectionOnly());
}

class MoveToolDragTest : public LayerTransformTest {
protected:
    // Sets just the location; the move tool's gestures below differ in nothing else.
    static std::shared_ptr<TavEvent> at(TavPoint location)
    {
        auto event = TavEvent::create();
        event->setLocation(location);
        return event;
    }
    // One gesture of the move tool through the points; each event a turn of its own.
    void gesture(const QList<TavPoint>& points, bool revoke = false)
    {
        // The first point begins the gesture, the others move it, and the last one is used again
        // to end or revoke it, so the ending adds no distance of its own.
        moveTool->beginWithEvent(at(points.first()));
        for (const TavPoint& point : points.mid(1)) {
            moveTool->moveWithEvent(at(point));
            endTurn();
        }
        if (revoke)
            EXPECT_TRUE(moveTool->revokeWithEvent(at(points.last())));
        else
            moveTool->endWithEvent(at(points.last()));
        endTurn();
    }
};

TEST_F(MoveToolDragTest, ConsecutiveDragsOfALayerMakeOneStepAndATakenBackDragMovesNothing)
{
    const auto layer = patterned();
    const int before = undoSteps();
    // A first drag taken back leaves nothing to undo.
    gesture({{0, 0}, {9, 9}}, true);
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(8, 8, 3, 2));
    EXPECT_EQ(undoSteps(), before);

    gesture({{20, 20}, {22, 21}, {25, 23}});
    gesture({{40, 40}, {41, 44}});
    // The drags add up to (5, 3) + (1, 4) = (6, 7), which takes the block from (8, 8) to (14, 15).
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(14, 15, 3, 2));
    EXPECT_FALSE(layer->isMoving());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Tools", "Move Layer"));

    gesture({{0, 0}, {9, 9}}, true);
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(14, 15, 3, 2));
    // A single undo takes back both drags, as they were joined into one step. The revoked drag
    // just before it has added nothing that would have to be undone first.
    image->undoManager()->undo();
    EXPECT_EQ(layer->contentBoundsInDocumentSpace(), TavRect(8, 8, 3, 2));
}

}  // namespace
