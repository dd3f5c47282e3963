// The liquify tool: its field and grid, dabs along strokes and from the repeat timer, symmetry,
// brush-size steps, undo of the field and activation.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/canvas/TavEvent.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavElastifyVectors.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavVirtualTimerService.h"

#include <vector>

namespace {

std::vector<uint8_t> texelsOf(TavStorage2& field)
{
    std::vector<uint8_t> bytes;
    // A field that cannot be locked gives an empty vector.
    if (!field.lockInRAMToRead()) return bytes;
    for (int y = 0; y < field.height(); ++y) {
        const uint8_t* row = field.data8() + size_t(y) * size_t(field.bytesPerRow());
        bytes.insert(bytes.end(), row, row + size_t(field.width()) * 4);
    }
    field.unlock();
    return bytes;
}

// Sets just the two snapped positions that a stroke is built from. Passing the same point twice
// stands for a pointer that does not move.
std::shared_ptr<TavEvent> eventAt(TavPoint location, TavPoint previous)
{
    auto event = TavEvent::create();
    event->setSnappedLocation(location);
    event->setPrevSnappedLocation(previous);
    return event;
}

}  // namespace

// Starts with the liquify tool active on virtual time, so the repeat timer fires only when a test
// advances the clock. The observer counts the canvas refreshes that the dabs ask for.
class ElastifyToolTest : public SessionTest {
protected:
    ElastifyToolTest()
    {
        // Installed before the tool is activated, so that the timers the tool starts come from
        // this service.
        TavTimerService::install(timers);
        container()->setActiveToolWithClass(TavElastifyTool::kClassName);
        document->center->addObserverSelectorNameObject(
            TavObjectRef(document), [this](const TavNotification&) { ++refreshes; }, TavCanvasRequests::TavCanvasRefreshRequest);
    }
    ~ElastifyToolTest() override
    {
        // The handler captures this fixture, so it goes first. The tool is then left while the
        // virtual timers are still in place, and they are taken out last.
        document->center->removeObserver(TavObjectRef(document));
        container()->setActiveTool(paintTool);
        TavTimerService::install(nullptr);
    }
    void setMode(int mode) { elastifyTool->properties()->setIntegerForKey(mode, QStringLiteral("mode")); }
    // The stored components of cell (x, y) of the working field, in cells.
    TavPoint vectorAt(int x, int y)
    {
        // The copy must stay in a named variable: Field below holds a bare pointer into it.
        const std::vector<uint8_t> texels = texelsOf(*elastifyTool->vectorsStorage());
        const int width = elastifyTool->vectorsStorage()->width();
        const TavElastifyVectors::Field field{texels.data(), size_t(width) * 4, width, elastifyTool->vectorsStorage()->height() / 2};
        const TavPoint v = field.storedAt(x, y);
        // Stored values are cells times the storing multiplier. With 1/16, a displacement of 2
        // cells is stored as 0.125, and the division turns it back into 2.
        const double storing = elastifyTool->vectorStoringMultiplier();
        return {v.x / storing, v.y / storing};
    }
    // The axis runs from (32, 0) to (32, 64), so a point at x is mirrored to 64 - x.
    void setSymmetryAboutTheMiddle()
    {
        const auto& p = image->properties();
        p->setBoolForKey(true, QStringLiteral("symmEnabled"));
        p->setFloatForKey(32, QStringLiteral("symmP1X"));
        p->setFloatForKey(0, QStringLiteral("symmP1Y"));
        p->setFloatForKey(32, QStringLiteral("symmP2X"));
        p->setFloatForKey(64, QStringLiteral("symmP2Y"));
    }

    // Member initialisers run before the constructor's body, so the service exists when the body
    // installs it.
    std::shared_ptr<TavVirtualTimerService> timers = TavVirtualTimerService::create();
    int refreshes = 0;
};

TEST_F(ElastifyToolTest, TheFieldFollowsTheImagesGridAndStartsAtZero)
{
    // 64 x 64 pixels: 16 x 16 cells of 4 pixels.
    EXPECT_EQ(elastifyTool->vectorsRect(), TavRect(0, 0, 16, 16));
    EXPECT_FLOAT_EQ(elastifyTool->pixelsPerVector(), 4);
    EXPECT_FLOAT_EQ(elastifyTool->vectorStoringMultiplier(), 1.0f / 16);
    ASSERT_TRUE(elastifyTool->vectorsStorage());
    EXPECT_EQ(elastifyTool->vectorsStorage()->size(), TavSize(16, 32));
    // The expected texel comes from the encoder, so the test makes no assumption about how zero
    // looks in bytes.
    const auto zero = TavElastifyVectors::encode(0);
    const std::vector<uint8_t> texels = texelsOf(*elastifyTool->vectorsStorage());
    for (size_t i = 0; i < texels.size(); i += 4) ASSERT_TRUE(std::equal(zero.begin(), zero.end(), texels.begin() + long(i))) << i / 4;
    // Activation starts in Smudge after Remove or Smooth, with the whole displacement.
    for (const int stored : {int(TavElastifyTool::kRemove), int(TavElastifyTool::kSmooth)}) {
        // The settings are changed while another tool is active, because it is activation that has
        // to replace them.
        container()->setActiveTool(paintTool);
        setMode(stored);
        elastifyTool->properties()->setFloatForKey(0.3f, QStringLiteral("multiplier"));
        container()->setActiveToolWithClass(TavElastifyTool::kClassName);
        EXPECT_EQ(elastifyTool->mode(), TavElastifyTool::kSmudge) << stored;
        EXPECT_FLOAT_EQ(elastifyTool->multiplier(), 1);
    }
}

TEST_F(ElastifyToolTest, TimedModesRepeatWhileHeldStillAndSmudgeNeedsMovement)
{
    setMode(TavElastifyTool::kGrow);
    elastifyTool->beginWithEvent(eventAt({32, 32}, {32, 32}));
    // The tiny excess keeps the 60th firing inside the second if the summed intervals come out a
    // rounding error above 1.
    timers->advance(1.0 + 1e-9);
    EXPECT_EQ(refreshes, 60);
    elastifyTool->endWithEvent(eventAt({32, 32}, {32, 32}));
    EXPECT_LT(vectorAt(9, 8).x, 0);  // grown: the cell right of the centre reads from nearer it
    EXPECT_TRUE(elastifyTool->canDone());

    refreshes = 0;
    setMode(TavElastifyTool::kSmudge);
    elastifyTool->beginWithEvent(eventAt({32, 32}, {32, 32}));
    // Both positions are the same, so Smudge gets no direction to push in and must not paint.
    elastifyTool->moveWithEvent(eventAt({32, 32}, {32, 32}));
    timers->advance(1.0);
    elastifyTool->endWithEvent(eventAt({32, 32}, {32, 32}));
    EXPECT_EQ(refreshes, 0);
    // Ending a stroke must leave no timer behind, or dabs would go on after the release.
    EXPECT_EQ(timers->pendingTimerCount(), 0);
}

TEST_F(ElastifyToolTest, ASegmentIsPaintedAsDabsHalfADabApart)
{
    // 0.5 of the 64-pixel canvas is 32 pixels: 8 cells. Dabs at 0, 4 and 8 pixels along the
    // 10 pixels from (20, 30): cells 5, 6 and 7 of row 7.
    setMode(TavElastifyTool::kGrow);
    // Brush sizes are kept per mode: size2 belongs to Grow, and the symmetry test uses size4 for
    // the twirl and size6 for Shift.
    elastifyTool->properties()->setFloatForKey(0.5f, QStringLiteral("size2"));
    elastifyTool->elastifyAtLocationPrevLocationPressureSymmetryDontRefresh({30, 30}, {20, 30}, 1, TavElastifyTool::kNoSymmetry, false);
    // One refresh for the whole segment, not one per dab.
    EXPECT_EQ(refreshes, 1);
    // Within the 4-cell radius of the first and the last dab only.
    const TavPoint untouched = vectorAt(15, 15);
    // The first dab is centred at 20 / 4 = 5 cells and reaches back to 1, so cell 0 is outside and
    // cell 1 inside. The last is at 28 / 4 = 7 and reaches 11, so cell 10 is inside and cell 11
    // outside.
    EXPECT_EQ(vectorAt(0, 7), untouched);
    EXPECT_NE(vectorAt(1, 7), untouched);
    EXPECT_NE(vectorAt(10, 7), untouched);
    EXPECT_EQ(vectorAt(11, 7), untouched);
}

TEST_F(ElastifyToolTest, TheMirroredSideTwirlsTheOtherWayAndShiftsTheSameWay)
{
    setSymmetryAboutTheMiddle();
    elastifyTool->properties()->setFloatForKey(0.25f, QStringLiteral("size4"));
    setMode(TavElastifyTool::kTwirlRight);
    // Held at (16, 32), mirrored at (48, 32): cells 4 and 12 of row 8; below each centre.
    elastifyTool->beginWithEvent(eventAt({16, 32}, {16, 32}));
    // One and a half intervals give exactly one firing, with half an interval to spare on either
    // side.
    timers->advance(TavElastifyTool::kTimerInterval * 1.5);
    elastifyTool->endWithEvent(eventAt({16, 32}, {16, 32}));
    EXPECT_GT(vectorAt(4, 9).x, 0);
    EXPECT_LT(vectorAt(12, 9).x, 0);

    // Clears the twirl, so that the signs checked next come from the shift alone.
    elastifyTool->reset();
    setMode(TavElastifyTool::kShift);
    elastifyTool->properties()->setFloatForKey(0.25f, QStringLiteral("size6"));
    elastifyTool->beginWithEvent(eventAt({14, 32}, {14, 32}));
    // The stroke runs right from 14 to 18 and its mirror image runs left from 50 to 46. Shift
    // displaces across the stroke, so following the mirrored direction as it is would turn the
    // sign of y.
    elastifyTool->moveWithEvent(eventAt({18, 32}, {14, 32}));
    elastifyTool->endWithEvent(eventAt({18, 32}, {18, 32}));
    EXPECT_GT(vectorAt(4, 8).y, 0);
    EXPECT_GT(vectorAt(11, 8).y, 0);
}

TEST_F(ElastifyToolTest, BracketsStepTheBrushSizeWithoutAltOrControl)
{
    struct Case {
        float size;
        int key;
        float stepped;
    };
    // A size between steps goes to the next step in the key's direction: 0.1234 becomes 0.14 or
    // 0.12. At 0.1 the step differs by direction, 0.02 up but 0.01 down.
    const Case cases[] = {
        {0.1234f, TavInputMapping::kKeyRightBracket, 0.14f}, {0.1234f, TavInputMapping::kKeyLeftBracket, 0.12f},
        {0.1f, TavInputMapping::kKeyRightBracket, 0.12f},    {0.1f, TavInputMapping::kKeyLeftBracket, 0.09f},
        {0.05f, TavInputMapping::kKeyRightBracket, 0.06f},   {0.6f, TavInputMapping::kKeyLeftBracket, 0.5f},
    };
    for (const Case& c : cases) {
        elastifyTool->properties()->setFloatForKey(c.size, elastifyTool->sizePropertyKeyForCurrentMode());
        EXPECT_TRUE(elastifyTool->keyDown(c.key));
        EXPECT_NEAR(elastifyTool->sizeForCurrentMode(), c.stepped, 1e-6) << c.size << " key " << c.key;
    }
    // With either modifier held, keyDown() returns false and leaves the key to other handlers.
    for (const uint64_t held : {TavModifierFlags::kOption, TavModifierFlags::kCommand}) {
        TavModifierFlags::setCurrentFlags(held);
        EXPECT_FALSE(elastifyTool->keyDown(TavInputMapping::kKeyRightBracket));
    }
    // The flags are global, so they must be cleared or later tests would see the modifier as held.
    TavModifierFlags::setCurrentFlags(0);
}

TEST_F(ElastifyToolTest, UndoAndRedoStepThroughStrokes)
{
    EXPECT_FALSE(elastifyTool->canDone());
    const auto stroke = [&](double x) {
        setMode(TavElastifyTool::kShrink);
        elastifyTool->beginWithEvent(eventAt({x, 32}, {x, 32}));
        // Three firings, with half an interval of margin.
        timers->advance(TavElastifyTool::kTimerInterval * 3.5);
        elastifyTool->endWithEvent(eventAt({x, 32}, {x, 32}));
        // Closes the stroke's undo step, so that the next stroke becomes a step of its own.
        endTurn();
        return texelsOf(*elastifyTool->vectorsStorage());
    };
    const std::vector<uint8_t> first = stroke(20);
    const std::vector<uint8_t> second = stroke(40);
    // Were the two fields equal, the undo and redo checks below would prove nothing.
    ASSERT_NE(first, second);
    elastifyTool->undo();
    EXPECT_EQ(texelsOf(*elastifyTool->vectorsStorage()), first);
    elastifyTool->redo();
    EXPECT_EQ(texelsOf(*elastifyTool->vectorsStorage()), second);

    // Once another tool is active the tool records no step anywhere.
    container()->setActiveTool(paintTool);
    const int steps = undoSteps();
    // The tool's temporary undo manager is gone with the session, and the step must not land in
    // the document's history instead.
    elastifyTool->addUndoStep();
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(elastifyTool->tempUndoManager());
}

TEST_F(ElastifyToolTest, TheStoredFieldComesBackWithItsMultiplier)
{
    elastifyTool->properties()->setFloatForKey(0.5f, QStringLiteral("multiplier"));
    elastifyTool->elastifyAtLocationStrengthSizeVectorMode({30, 30}, 1, 6, TavPoint(), TavElastifyTool::kGrow);
    const std::vector<uint8_t> painted = texelsOf(*elastifyTool->vectorsStorage());
    elastifyTool->storeVectors();
    // Empties the working field but must leave the stored one alone.
    elastifyTool->reset();
    // Moved away from 0.5, so that the 0.5 found at the end can only come from the stored field.
    elastifyTool->properties()->setFloatForKey(1, QStringLiteral("multiplier"));
    ASSERT_NE(texelsOf(*elastifyTool->vectorsStorage()), painted);
    ASSERT_TRUE(elastifyTool->canRestoreVectors());
    elastifyTool->restoreVectors();
    EXPECT_EQ(texelsOf(*elastifyTool->vectorsStorage()), painted);
    EXPECT_FLOAT_EQ(elastifyTool->multiplier(), 0.5f);
}
