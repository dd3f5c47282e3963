// The magic wand tool on a document shown one to one: it acts once, where the button is
// released, with the combine mode of the gesture's keys, and refuses reference sampling without
// reference layers.

#include "tests/engine/tools/PaintingToolFixture.h"

#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavSelectMagicWandTool.h"
#include "platform/TavLocalization.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavUndoManager.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

namespace {

// Each gesture presses, drags and releases the wand over a picture split into a red and a blue
// half, and the tests then read the bounds of the selection and the number of undo steps. The
// setup empties the undo history last, so those counts start at zero. The modifier keys are global
// state, which a gesture sets before the press and clears after the release.
class MagicWandToolTest : public PaintingToolTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, since the lines after it use the document and the
        // tools.
        PaintingToolTest::SetUp();
        addPictureLayer(redBluePicture(200));
        wand = TavPresetItem::create<TavSelectMagicWandTool>();
        tools()->setActiveTool(wand);
        // Adding the picture layer may leave steps behind, so the history is cleared after
        // everything else is in place.
        document->image->undoManager()->removeAllActions();
    }
    void gesture(TavPoint from, TavPoint to, uint64_t flags = 0)
    {
        TavModifierFlags::setCurrentFlags(flags);
        press(*wand, from);
        drag(*wand, to);
        release(*wand, to);
        TavModifierFlags::setCurrentFlags(0);
        // Pending events are delivered before the caller looks, so work the release put off until
        // later is included in the results.
        QCoreApplication::processEvents();
    }
    TavRect selectedBounds() const { return document->image->selectable()->contentBoundsInDocumentSpace(); }
    int undoSteps() const { return document->image->undoManager()->undoStepCount(); }

    std::shared_ptr<TavSelectMagicWandTool> wand;
};

}  // namespace

TEST_F(MagicWandToolTest, AnswersAndOptions)
{
    EXPECT_EQ(wand->type(), 25);
    EXPECT_EQ(wand->toolpack(), 6);
    EXPECT_EQ(wand->controllerName(), "TLSelectMagicWandToolController");
    EXPECT_EQ(wand->iconName(), "ToolSelectMagicWand");
    const auto& props = *wand->properties();
    EXPECT_EQ(props.integerForKey(QStringLiteral("tolerance")), 0);
    EXPECT_EQ(props.integerForKey(QStringLiteral("sample")), 1);
    EXPECT_EQ(props.integerForKey(QStringLiteral("bucketFillMode")), 1);
    // The selection test below replaces this default with 1 before it compares exact bounds.
    EXPECT_EQ(props.integerForKey(QStringLiteral("edge")), 2);
}

TEST_F(MagicWandToolTest, ActsOnceWhereTheButtonIsReleasedWithTheGesturesCombineMode)
{
    wand->properties()->setIntegerForKey(1, QStringLiteral("edge"));
    // Pressed on red, released on blue: the blue half, as one step.
    gesture({20, 20}, {300, 20});
    // The halves meet at x = 200, so the release at x = 300 falls on blue and the bounds run from
    // 200 to 400. Had the press at x = 20 counted, red would be included and there could be a
    // second step.
    EXPECT_EQ(selectedBounds(), TavRect(200, 0, 200, 300));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(details::undoTitle(*document->image->undoManager()), TavLocalization::tr("Tools", "Magic Wand"));

    // Shift adds the red half.
    gesture({20, 20}, {20, 20}, TavModifierFlags::kShift);
    // The blue half was already selected, so adding red from 0 to 200 makes the bounds span the
    // full width of 400. A replacement would have ended at 200.
    EXPECT_EQ(selectedBounds(), TavRect(0, 0, 400, 300));
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(MagicWandToolTest, ReferenceSamplingWithoutReferenceLayersOnlyAlerts)
{
    // The recorder is in place before the gesture so that it catches the alert.
    RequestRecorder alerts(TavShowAlertRequest);
    wand->properties()->setIntegerForKey(3, QStringLiteral("sample"));
    gesture({20, 20}, {20, 20});
    // This check stops the test on failure because the next line reads the first entry.
    ASSERT_EQ(alerts.received.size(), 1u);
    EXPECT_EQ(alerts.received[0].objectDictionary().value(QStringLiteral("title")).toString(), QStringLiteral("Select Reference Layer"));
    // The refusal leaves no trace: no undo step and no selection.
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_FALSE(document->image->layers().hasSelection());
}
