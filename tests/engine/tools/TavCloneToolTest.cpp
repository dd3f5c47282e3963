// Choosing a clone source, the offset between source and stroke, painting from the source and
// healing with it.

#include "tests/engine/tools/PaintingToolFixture.h"

#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavCloneTool.h"
#include "engine/tools/TavHealTool.h"
#include "engine/tools/TavToolSourceMarker.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

namespace {

// Checks cloning and healing on a picture of three plain colour bands, where the colour of a
// painted pixel tells which place it was copied from. An Option-click picks the source, the first
// stroke after it fixes the offset between source and stroke, and committedPicture() blits the
// stroke and returns the merged result. Healing adds a progress request on release whose
// completion must be run, which answerProgressRequests() takes care of. The info bar recorder
// lives as long as the fixture, so source messages can be read back at any point of a test.
constexpr PaintingToolTest::Pixel kCloneRed{255, 0, 0, 255};
constexpr PaintingToolTest::Pixel kCloneGreen{0, 255, 0, 255};
constexpr PaintingToolTest::Pixel kCloneBlue{0, 0, 255, 255};

// Three bands: red left of 100, green to 200, blue from there on.
QImage threeBandPicture()
{
    // Band borders lie at 100 and 200: column 99 is red, 100 green, 199 green and 200 blue. The
    // tests choose their sources and strokes by these numbers.
    QImage picture(400, 300, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixelColor(x, y, x < 100 ? Qt::red : x < 200 ? Qt::green : Qt::blue);
    return picture;
}

class CloneToolTest : public PaintingToolTest {
protected:
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        addPictureLayer(threeBandPicture());
    }
    void TearDown() override
    {
        // Let go while the base fixture is still standing, since the observer was registered under
        // this object.
        progressAnswer.reset();
        PaintingToolTest::TearDown();
    }
    // The picture after the stroke painted so far is committed.
    std::shared_ptr<TavStorage2> committedPicture() const
    {
        // Blits directly instead of going through the stroke host. The active drawable has to be a
        // stroke drawing, so call this while a clone or heal tool is active.
        std::dynamic_pointer_cast<TavStrokeDrawing>(document->image->sessions().activeDrawable())->doBlit();
        return document->image->renders().mergedRAMStorage(true);
    }
    // The source pixel the auxiliary drawable holds at a document point.
    Pixel auxPixelAt(const TavCloneTool& tool, TavPoint point) const
    {
        // The point is where the stroke paints, not where it copies from: with an offset of (200,
        // 0), asking for (252, 150) gives the source pixel from (52, 150).
        const auto pixels = TavToolSourceMarker::fullResolutionPixelsOf(*tool.auxDrawable());
        return pixel(pixels->getRAMStorageWithRect(TavRect(point.x, point.y, 1, 1)), 0, 0);
    }
    QString lastInfoText() const
    {
        // Gives an empty string both when no message has come and when the latest one has no text.
        return infoBar.received.empty() ? QString() : infoBar.received.back().objectDictionary().value(QStringLiteral("text")).toString();
    }
    // Answers progress requests as the application does: at once.
    void answerProgressRequests()
    {
        // The number is never read. The shared object merely identifies the observer to the
        // notification centre.
        progressAnswer = std::make_shared<int>(0);
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(progressAnswer),
            [](const TavNotification& n) {
                // A request without a completion yields an empty function, which is skipped.
                // Otherwise it runs inside the notification, so the work is finished when the
                // posting call returns and no event loop is needed.
                if (const auto completion = n.objectDictionary().value(QStringLiteral("completion")).value<TavProgressCompletion>())
                    completion();
            },
            TavShowProgressRequest);
    }

    RequestRecorder infoBar{TavInfoBarRequest};
    std::shared_ptr<int> progressAnswer;
};

TEST_F(CloneToolTest, ClickingBeforeChoosingASourceAlertsAndLeavesTheLayerAlone)
{
    struct Case {
        bool heal;
        const char* title;
    };
    for (const Case c : {Case{false, "Select Clone Source"}, Case{true, "Select Heal Source"}}) {
        SCOPED_TRACE(c.title);
        // Made anew for each tool, so the count of one alert below belongs to that tool alone.
        RequestRecorder alerts(TavShowAlertRequest);
        // Both branches need the same type, so the heal tool is handled through its base class,
        // the clone tool.
        const auto tool = c.heal ? std::static_pointer_cast<TavCloneTool>(activate<TavHealTool>(QStringLiteral("Heal")))
                                 : activate<TavCloneTool>(QStringLiteral("Clone"));
        stroke(*tool, TavPoint(250, 150), 20);
        ASSERT_EQ(alerts.received.size(), 1u);
        EXPECT_EQ(alerts.received[0].objectDictionary().value(QStringLiteral("title")).toString(), QLatin1String(c.title));
        EXPECT_TRUE(alerts.received[0].objectDictionary().value(QStringLiteral("description")).toString().startsWith("First you have to"));
        EXPECT_EQ(pixel(committedPicture(), 255, 150), kCloneBlue);
    }
}

TEST_F(CloneToolTest, TheFirstStrokeSetsTheOffsetFromTheSourceInWholePixels)
{
    const auto tool = activate<TavCloneTool>(QStringLiteral("Clone"));
    // Halves on both axes show how the message rounds: 10.5 and 20.5 are reported as 11 and 21.
    optionClick(*tool, TavPoint(10.5, 20.5));
    ASSERT_TRUE(tool->isSourceSelected());
    EXPECT_EQ(lastInfoText(), QStringLiteral("Source Point: 11,21"));
    ASSERT_TRUE(tool->sourceStorage());
    EXPECT_EQ(tool->sourceStorage()->size(), TavSize(400, 300));
    EXPECT_TRUE(tool->auxDrawable()->contentLoaded());

    // The distance from the source is (99.7, -0.1), and the offset becomes (100, 0). Subtracting
    // the reported 11,21 from a rounded 110,20 would give (99, -1) instead, so the message must
    // not be used to work out the offset.
    stroke(*tool, TavPoint(110.2, 20.4), 10);
    EXPECT_EQ(tool->sourceOrigin(), TavPoint(100, 0));
}

TEST_F(CloneToolTest, AlignedStrokesKeepTheFirstOffsetAndUnalignedOnesRestartAtTheSource)
{
    for (const bool aligned : {true, false}) {
        SCOPED_TRACE(aligned ? "aligned" : "not aligned");
        const auto tool = activate<TavCloneTool>(QStringLiteral("Clone"));
        tool->properties()->setIntegerForKey(aligned, QStringLiteral("aligned"));
        // The source at x = 50 is in the red band. The first stroke at (250, 100) sets the offset
        // to (200, 0) in both cases, and so paints red onto blue.
        optionClick(*tool, TavPoint(50, 100));
        stroke(*tool, TavPoint(250, 100), 10);
        EXPECT_EQ(pixel(committedPicture(), 250, 100), kCloneRed);
        // The second stroke starts 100 pixels further right: aligned, its source is 100 pixels
        // further right too.
        stroke(*tool, TavPoint(350, 200), 10);
        // Aligned, the offset stays (200, 0) and (350, 200) copies from (150, 200), which is
        // green. Unaligned, the offset is taken again as (350 - 50, 200 - 100) = (300, 100), and
        // the copy comes from the red source once more.
        EXPECT_EQ(pixel(committedPicture(), 350, 200), aligned ? kCloneGreen : kCloneRed);
        EXPECT_EQ(tool->sourceOrigin(), aligned ? TavPoint(200, 0) : TavPoint(300, 100));
    }
}

TEST_F(CloneToolTest, LettingGoOfOptionWhilePickingStillPicksAndPaintsNothing)
{
    const auto tool = activate<TavCloneTool>(QStringLiteral("Clone"));
    // A red source is chosen first so that a stroke painted by mistake would show: it would put
    // red on the green band, where the last check looks.
    optionClick(*tool, TavPoint(50, 100));
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    press(*tool, TavPoint(150, 100));
    drag(*tool, TavPoint(155, 100));
    // The key is released in mid-gesture, between two drags. The press has already decided that
    // this gesture picks a source, and the marker goes on following the pointer to 160.
    TavModifierFlags::setCurrentFlags(0);
    drag(*tool, TavPoint(160, 100));
    release(*tool, TavPoint(160, 100));
    EXPECT_EQ(tool->sourceMarker().location(), TavPoint(160, 100));
    EXPECT_EQ(lastInfoText(), QStringLiteral("Source Point: 160,100"));
    EXPECT_EQ(pixel(committedPicture(), 160, 100), kCloneGreen);
}

TEST_F(CloneToolTest, ANewSampleReloadsTheSourceAtOnceWithoutMarkingTheToolChanged)
{
    const auto tool = activate<TavCloneTool>(QStringLiteral("Clone"));
    optionClick(*tool, TavPoint(50, 100));
    const auto before = tool->sourceStorage();
    // Activating the tool and picking a source may have marked it changed, so the mark is cleared
    // to leave the sample option as the one possible cause.
    tool->resetChangedAfterLastLoadOrSave();
    RequestRecorder changes(TavPresetItemDidChange);
    tool->properties()->setIntegerForKey(2, QStringLiteral("sample"));
    // The old storage is still held in before, so its address cannot be reused and a different
    // pointer proves a new storage.
    EXPECT_NE(tool->sourceStorage(), before);
    EXPECT_EQ(pixel(tool->sourceStorage(), 150, 10), kCloneGreen);
    EXPECT_FALSE(tool->changedAfterLastLoadOrSave());
    ASSERT_FALSE(changes.received.empty());
    // Observers are still told about the option even though the tool does not count as changed.
    EXPECT_EQ(changes.received.back().objectDictionary().value(QStringLiteral("key")).toString(), QStringLiteral("sample"));
}

TEST_F(CloneToolTest, DeactivationForgetsTheSource)
{
    const auto tool = activate<TavCloneTool>(QStringLiteral("Clone"));
    optionClick(*tool, TavPoint(50, 100));
    tools()->setActiveTool(nullptr);
    EXPECT_FALSE(tool->isSourceSelected());
    EXPECT_FALSE(tool->sourceStorage());
}

TEST_F(CloneToolTest, HealingCommitsTheHealedCloneAndRefillsTheSourceBeforeTheNextStroke)
{
    // Has to be in place before the stroke, because the release asks for progress and healing goes
    // on in the completion.
    answerProgressRequests();
    RequestRecorder progress(TavShowProgressRequest);
    const auto tool = activate<TavHealTool>(QStringLiteral("Heal"));
    optionClick(*tool, TavPoint(50, 150));
    stroke(*tool, TavPoint(250, 150), 10);
    ASSERT_EQ(progress.received.size(), 1u);
    EXPECT_EQ(progress.received[0].objectDictionary().value(QStringLiteral("title")).toString(), QStringLiteral("Processing..."));

    // The red source took on the blue around the stroke, and the commit shows the healed pixels.
    const TavPoint painted(252, 150);
    EXPECT_NE(auxPixelAt(*tool, painted), kCloneRed);
    // Bounds of 128 are used instead of an exact colour: the healed pixel is a blend, and it need
    // only be clearly more blue than red.
    const Pixel committed = pixel(committedPicture(), painted.x, painted.y);
    EXPECT_LT(committed[0], 128);
    EXPECT_GT(committed[2], 128);

    // The next stroke starts from the source as it was chosen.
    press(*tool, TavPoint(250, 150));
    // One pixel of drag is enough to start the stroke and refill the source. The pixel is read
    // before the release, which would heal the source again.
    drag(*tool, TavPoint(251, 150));
    EXPECT_EQ(auxPixelAt(*tool, painted), kCloneRed);
    release(*tool, TavPoint(251, 150));
}

TEST_F(CloneToolTest, OptionNamesTheSourceUnderTheCursor)
{
    const auto tool = activate<TavHealTool>(QStringLiteral("Heal"));
    TavModifierFlags::setCurrentFlags(TavModifierFlags::kOption);
    tool->flagsChanged(TavModifierFlags::kOption);
    // No source has been picked at this point; holding Option is enough to get the label, and the
    // wording is the heal tool's own.
    EXPECT_EQ(tool->toolCursorLabel(), QStringLiteral("Select Heal Source"));
}

}  // namespace
