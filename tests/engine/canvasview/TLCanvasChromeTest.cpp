// The canvas dock's chrome: its labels' texts, the overlay scrollers, the rulers' marks and the
// guides dragged out of them, the pointer markers and the brush-size preview.
#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "engine/canvasview/TLMousePointerView.h"
#include "engine/canvasview/TLRoundMarker.h"
#include "engine/canvasview/TLStatusBarView.h"
#include "engine/canvasview/TLRulerView.h"
#include "engine/canvasview/TLScrollerView.h"
#include "engine/features/TavGuidelines.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavNullTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

#include <cmath>

namespace {

// Zoom is rounded to whole percents and the angle to whole degrees. An angle that rounds to 0 is
// left out, so -0.4 shows nothing and -0.6 shows -1. Angles are brought into the range from -180
// up to but not including 180: 180 reads -180, -190 reads 170, and a full turn disappears.
TEST(CanvasDockLabels, ZoomAngleAndSizeTexts)
{
    // The controller takes radians; the cases are easier to read in degrees.
    const auto degrees = [](double d) { return float(d * M_PI / 180); };
    struct Case {
        float zoom;
        float angle;
        const char* text;
    };
    for (const Case& c : {Case{1.005f, 0, "101%"}, Case{0.994f, 0, "99%"}, Case{1, degrees(-0.4), "100%"},
                          Case{1, degrees(-0.6), "100%  -1\u00B0"}, Case{2, degrees(180), "200%  -180\u00B0"},
                          Case{0.5f, degrees(-190), "50%  170\u00B0"}, Case{1, degrees(360), "100%"}})
        EXPECT_EQ(TLCanvas2Controller::zoomTextForZoomAngle(c.zoom, c.angle), QString::fromUtf8(c.text)) << c.zoom << " " << c.angle;
    EXPECT_EQ(TLCanvas2Controller::sizeTextForWidthHeightResolution(4000, 3000, 72), QStringLiteral("4000 x 3000px @ 72 ppi"));
}

// --- Overlay scrollers ----------------------------------------------------------------------------

class ScrollerTest : public ::testing::Test {
protected:
    // The virtual clock goes in before a test builds its scroller, so that the fade-out is timed
    // by it, and comes out again afterwards so that no other test runs on it.
    void SetUp() override { TavTimerService::install(clock); }
    void TearDown() override { TavTimerService::install(nullptr); }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
};

// A knob of 100 on a track of 500 leaves 400 points of travel, so the middle value puts its top at
// 200. Across the track it is 9 wide with 3 points free on each side of the 15.
TEST_F(ScrollerTest, VerticalValuesRunFromTheBottomAndClampToTheTrack)
{
    TLScrollerView scroller;
    scroller.resize(15, 500);
    // A new scroller is vertical with its knob in the middle.
    EXPECT_EQ(scroller.scrollerOrientation(), TLScrollerView::kVertical);
    EXPECT_FLOAT_EQ(scroller.floatValue(), 0.5f);
    EXPECT_EQ(scroller.rectFroKnob(), QRectF(3, 200, 9, 100));

    // On a vertical scroller the setter counts from the top and the getter from the bottom: 0.25
    // puts the knob a quarter down and reads back as 0.75. A value read and set again would
    // therefore flip the knob.
    scroller.setFloatValue(0.25f);
    EXPECT_FLOAT_EQ(scroller.floatValue(), 0.75f);
    EXPECT_EQ(scroller.rectFroKnob().top(), 0.25 * 400);

    struct Case {
        int orientation;
        float set;
        QRectF knob;
    };
    // Values below 0 and above 1 stop at the ends of the travel, 0 and 400, in both orientations.
    for (const Case& c : {Case{TLScrollerView::kVertical, -1, {3, 0, 9, 100}}, Case{TLScrollerView::kVertical, 7, {3, 400, 9, 100}},
                          Case{TLScrollerView::kHorizontal, -1, {0, 3, 100, 9}}, Case{TLScrollerView::kHorizontal, 2, {400, 3, 100, 9}}}) {
        // The long side has to follow the orientation, as the travel is measured along it.
        scroller.resize(c.orientation == TLScrollerView::kVertical ? QSize(15, 500) : QSize(500, 15));
        scroller.setScrollerOrientation(c.orientation);
        scroller.setFloatValue(c.set);
        EXPECT_EQ(scroller.rectFroKnob(), c.knob) << c.orientation << " " << c.set;
    }
}

TEST_F(ScrollerTest, StaysVisibleTwoSecondsAfterTheLastChange)
{
    TLScrollerView scroller;
    scroller.setFloatValue(0.2f);
    clock->advance(1.5);
    // Restarts the two seconds. Counted from the first change they would end at 2.0 s; the check
    // at 3.49 s still finds the scroller visible, and the one at 3.51 s finds it gone.
    scroller.setFloatValue(0.3f);
    clock->advance(1.99);
    EXPECT_EQ(scroller.alphaValue(), 1);
    clock->advance(0.02);
    EXPECT_EQ(scroller.alphaValue(), 0);
}

// Counts the calls, so that a test can tell a move of the knob from a mere hover.
class DelegateRecorder : public TLScrollerViewDelegate {
public:
    void mouseDidMovedScroller() override { ++moved; }
    void mouseDidEnteredScroller() override { ++entered; }
    int moved = 0;
    int entered = 0;
};

TEST_F(ScrollerTest, KnobJumpsToThePointerAndADragOutsideStillCounts)
{
    const auto delegate = std::make_shared<DelegateRecorder>();
    TLScrollerView scroller;
    scroller.setDelegate(delegate);
    scroller.resize(15, 500);
    scroller.show();
    // The press alone moves the knob: 100 of 500 is 0.2 from the top, which the getter reports as
    // 0.8 from the bottom.
    QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(7, 100));
    // A pointer 100 points below the top puts the knob a fifth down the track.
    EXPECT_FLOAT_EQ(scroller.floatValue(), 0.8f);
    // Built by hand so that it carries a held left button and a position outside the widget, as a
    // real drag past the end would. y 600 is beyond the 500 of the track and stops at the bottom,
    // value 0.
    QMouseEvent drag(QEvent::MouseMove, QPointF(40, 600), scroller.mapToGlobal(QPointF(40, 600)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&scroller, &drag);
    EXPECT_FLOAT_EQ(scroller.floatValue(), 0.0f);
    // While the drag lasts, the pointer counts as being on the scroller wherever it is. After the
    // release the same point no longer does.
    EXPECT_TRUE(scroller.mouseEntered(scroller.mapToGlobal(QPointF(40, 600))));
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, QPoint(40, 600));
    EXPECT_FALSE(scroller.mouseEntered(scroller.mapToGlobal(QPointF(40, 600))));
    // One call for the press and one for the drag; the release adds none.
    EXPECT_EQ(delegate->moved, 2);

    // Faded, the scroller lets the pointer through to the canvas until a hover over it.
    clock->advance(3);
    ASSERT_EQ(scroller.alphaValue(), 0);
    EXPECT_TRUE(scroller.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Positions go in as global ones. This one lies outside the scroller, so it stays faded and
    // the delegate hears nothing.
    scroller.mouseMoved(scroller.mapToGlobal(QPointF(40, 600)));
    EXPECT_EQ(delegate->entered, 0);
    // Over the scroller the hover is reported once, the scroller becomes visible and it takes
    // mouse events again.
    scroller.mouseMoved(scroller.mapToGlobal(QPointF(7, 300)));
    EXPECT_EQ(delegate->entered, 1);
    EXPECT_EQ(scroller.alphaValue(), 1);
    EXPECT_FALSE(scroller.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// --- Plain chrome views ---------------------------------------------------------------------------

Rgb shownPixel(QWidget& widget, int x, int y) { return pixelAt(widget.grab().toImage(), x, y); }

TEST(CanvasChromeViews, ThemeColoursOfTheBarAndMarker)
{
    TLStatusBarView bar;
    bar.resize(100, 21);
    EXPECT_TRUE(near(shownPixel(bar, 50, 10), {51, 51, 51}, 1));

    // An orange ring 5 points wide around a white disc.
    TLRoundMarker marker;
    marker.resize(30, 30);
    EXPECT_TRUE(near(shownPixel(marker, 15, 15), {255, 255, 255}, 1));
    // x 2 lies within the 5 points of the ring at the left edge, half way down, while the sample
    // before it was taken at the centre of the disc.
    EXPECT_TRUE(near(shownPixel(marker, 2, 15), {230, 115, 0}, 1));
}

// The pointer is given in the dock's coordinates and the line is kept in the marker's own. The
// marker starts at x 18, so a pointer at 100 puts the line at 82.
TEST(CanvasChromeViews, PointerMarkerDrawsWhereThePointerIs)
{
    QWidget dock;
    dock.resize(400, 300);
    // The dock is the Qt parent and deletes the marker, so the test does not.
    auto* marker = new TLMousePointerView(&dock);
    marker->setGeometry(18, 0, 382, 18);
    marker->updatePointerPosition({100, 5});
    EXPECT_EQ(marker->lineOffset(), 82);
    // The second round follows an update with an unchanged position, which must leave the line
    // where it was.
    for (int redraw = 0; redraw < 2; ++redraw) {
        const QImage shot = marker->grab().toImage();
        EXPECT_TRUE(near(pixelAt(shot, 82, 9), {204, 204, 204}, 1)) << redraw;
        EXPECT_EQ(QColor(shot.pixel(90, 9)).alpha() == 255 ? pixelAt(shot, 90, 9).r : 0, 0) << redraw;
        marker->updatePointerPosition({100, 5});
    }
    // Turning the marker recomputes the offset from the pointer position it already has. It now
    // uses y, which is 5 here because the marker starts at the dock's top.
    marker->setPointerOrientation(TLMousePointerView::kHorizontalLine);
    EXPECT_EQ(marker->lineOffset(), 5);
}

// --- Rulers ---------------------------------------------------------------------------------------

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override { TLSettings::registerDefaults(); }
    void TearDown() override { TavDocumentControllerInterface::setSharedDocumentController(nullptr); }

    // Picks the marks of one kind by their inset, the free space before the mark begins: 0 for a
    // labelled mark across the whole ruler, 10 for a mid mark, 13 for a plain one. On a ruler 18
    // points thick that leaves 18, 8 and 5 points of line.
    static QList<double> positions(const QList<TLRulerView::Mark>& marks, int inset)
    {
        QList<double> found;
        for (const auto& mark : marks)
            if (mark.inset == inset) found.append(mark.position);
        return found;
    }

    // Members are built in the order they are declared, so the temporary settings are in place
    // before the document and the ruler, and go last.
    TemporarySettings settings;
    std::shared_ptr<CanvasTestDocument> document = CanvasTestDocument::install(TavSize(4000, 3000));
    TLRulerView ruler{TLRulersView::Side::Top};
};

TEST_F(RulerTest, MarkLayoutByUnitAndScale)
{
    struct Case {
        qint64 unit;
        float scale;
        float markDistance;
        int marksToMidMark;
        int marksBetweenLabels;
    };
    // The distance between labels is the mark distance times the marks between labels. At scale 5
    // an inch is 360 points, and 16 marks of 22.5 fill it. For centimetres, 2.835 points are a
    // millimetre at 72 ppi, so there is a mark every 5 mm and, after ten of them, a label every 5
    // cm.
    const Case cases[] = {
        // Pixels at 100 %: a mark every 10 pixels, a mid mark every 50, a label every 100.
        {TLRulerView::kPixels, 1, 10, 5, 10},
        // Inches at 72 ppi: 8 marks an inch, the mid mark at half an inch, a label an inch.
        {TLRulerView::kInches, 1, 9, 4, 8},
        {TLRulerView::kInches, 5, 22.5f, 8, 16},
        {TLRulerView::kCentimetres, 1, 2.835f * 5, 5, 10},
        // Pixels 40 points wide: a label every other mark.
        {TLRulerView::kPixels, 40, 40, 1, 2},
        // Pixels 60 points wide: marks every 15 points, labels every 60.
        {TLRulerView::kPixels, 60, 15, 2, 4},
        // Another unit counts a pixel a unit by the general rule, not the pixel thresholds.
        {7, 1, 50, 2, 2},
    };
    for (const Case& c : cases) {
        // The unit has to be chosen first, as the mark values are computed for the unit in force.
        ruler.changeDisplayUnit(c.unit);
        ruler.computeMarkValuesForScale(c.scale);
        EXPECT_FLOAT_EQ(ruler.markDistance(), c.markDistance) << c.unit << " " << c.scale;
        EXPECT_EQ(ruler.marksToMidMark(), c.marksToMidMark) << c.unit << " " << c.scale;
        EXPECT_EQ(ruler.marksBetweenLabels(), c.marksBetweenLabels) << c.unit << " " << c.scale;
    }
}

TEST_F(RulerTest, MarksAndLabelsCountFromThePictureOrigin)
{
    ruler.changeDisplayUnit(TLRulerView::kPixels);
    ruler.computeMarkValuesForScale(1);
    // A range from 0 to 300 with the picture's origin at 100. Labelled marks stand every 100
    // points from the origin in both directions, each on the middle of its pixel, hence the .5.
    const auto marks = ruler.marksInRange(0, 300, 100);
    EXPECT_EQ(positions(marks, 0), QList<double>({0.5, 100.5, 200.5}));
    EXPECT_EQ(positions(marks, 10), QList<double>({50.5, 150.5, 250.5}));
    // A mark every 10 points makes 30 between 0 and 300. Less three labelled ones and three mid
    // marks, 24 are left. No mark is laid out at 300 itself, although a label is.
    EXPECT_EQ(positions(marks, 13).size(), 24);
    QStringList texts;
    for (const auto& label : ruler.labelsInRange(0, 300, 100)) texts.append(label.text);
    // Both sides of the origin count up; the last label stands at the range's end.
    EXPECT_EQ(texts, QStringList({"100", "0", "100", "200"}));

    // Pixels spanning more than 50 points: only the labelled marks.
    ruler.computeMarkValuesForScale(60);
    for (const auto& mark : ruler.marksInRange(0, 600, 0)) EXPECT_EQ(mark.inset, 0) << mark.position;
    // 600 points at 60 points a pixel make ten labelled marks. The marks every 15 points in
    // between are left out.
    EXPECT_EQ(ruler.marksInRange(0, 600, 0).size(), 10);

    // Inches at 72 ppi: labels in whole inches.
    ruler.changeDisplayUnit(TLRulerView::kInches);
    ruler.computeMarkValuesForScale(1);
    texts.clear();
    // An inch is 72 points here, so the labels fall at 0, 72 and 144; the next one, at 216, is
    // beyond the range of 150.
    for (const auto& label : ruler.labelsInRange(0, 150, 0)) texts.append(label.text);
    EXPECT_EQ(texts, QStringList({"0", "1", "2"}));
}

TEST_F(RulerTest, AnEmptyScaleLaysOutNothing)
{
    // A canvas of no size would otherwise never leave the spacing loops.
    ruler.computeMarkValuesForScale(0);
    EXPECT_TRUE(ruler.marksInRange(0, 300, 0).isEmpty());
    EXPECT_TRUE(ruler.labelsInRange(0, 300, 0).isEmpty());
}

TEST_F(RulerTest, UnitMenuChangesBothRulersAndTheSetting)
{
    // A second ruler alive at the same time: neither is told of the change directly, both must
    // learn of it from the settings.
    TLRulerView left{TLRulersView::Side::Left};
    const auto units = TLSettings::sharedInstance().properties()->propertyForKey(QStringLiteral("units"));
    ASSERT_TRUE(units);
    // Setting the menu's property has to do all the work: move both rulers to the new unit and
    // store it under the setting's key.
    units->setValue(TLRulerView::kMillimetres);
    EXPECT_EQ(ruler.unit(), TLRulerView::kMillimetres);
    EXPECT_EQ(left.unit(), TLRulerView::kMillimetres);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingRulerUnitKey), TLRulerView::kMillimetres);
    // The settings object is shared, so the unit goes back to pixels.
    units->setValue(TLRulerView::kPixels);
}

// --- The dock with its rulers ---------------------------------------------------------------------

class CanvasChromeTest : public CanvasDisplayFixture {
protected:
    // Builds a dock with its rulers on show and turns on both switches that the guides depend on.
    // The observer collects the info bar requests of the whole application, so a test that reads
    // them by index has to know what came before or clear the list.
    void SetUp() override
    {
        CanvasDisplayFixture::SetUp();
        showDocument(TavSize(4000, 3000));
        controller->showRulers();
        document->image->properties()->setBoolForKey(true, QStringLiteral("showHelpers"));
        document->image->properties()->setBoolForKey(true, QStringLiteral("showGuidelines"));
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) { infoBars.append(n.objectDictionary()); }, TavInfoBarRequest);
    }
    // The observer's callback writes into this fixture, so it is removed before anything else is
    // taken down.
    void TearDown() override
    {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token));
        CanvasDisplayFixture::TearDown();
    }
    // Null if the helper is of another kind, so a test asserts it before use.
    std::shared_ptr<TavGuidelines> guides() const { return std::dynamic_pointer_cast<TavGuidelines>(document->image->helpers().guides()); }
    int undoSteps() const { return document->image->undoManager()->undoStepCount(); }
    // A drag out of a ruler from the point to the release point, in the ruler's coordinates.
    void dragOutOf(TLRulersView& ruler, QPointF from, QList<QPointF> moves)
    {
        ruler.mouseDown(from);
        for (const QPointF& to : moves) ruler.mouseDragged(to);
        ruler.mouseUp(moves.last());
    }

    QList<QVariantMap> infoBars;

private:
    // Serves only as an identity for adding and removing the observer; the number in it is not
    // used.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

TEST_F(CanvasChromeTest, AGuideDroppedOnTheCanvasIsOneStepElseItLeavesNoTrace)
{
    ASSERT_TRUE(guides());
    TLRulerView& top = *controller->topRuler();
    const int steps = undoSteps();
    // Released back over the ruler: removed, no step.
    dragOutOf(top, {300, 5}, {{300, 80}, {300, 120}, {300, 5}});
    EXPECT_TRUE(guides()->staticGuidelines().isEmpty());
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_FALSE(guides()->isAdding());
    // The last request carries nothing, which takes the position text away again.
    EXPECT_TRUE(infoBars.last().isEmpty());

    // Cleared so that the index used below counts from the start of this drag.
    infoBars.clear();
    dragOutOf(top, {300, 5}, {{300, 80}, {300, 120}});
    ASSERT_EQ(guides()->staticGuidelines().size(), 1);
    const auto guide = guides()->staticGuidelines()[0];
    EXPECT_EQ(guide->direction(), TavGuideline::kHorizontal);
    EXPECT_EQ(undoSteps(), steps + 1);
    // At the pointer's last position: 120 - 18 points down the canvas view.
    const double expected = document->canvas->convertPointToDocumentSpace(
                                                {0, double(controller->glDisplayView()->height()) - (120 - TLRulerView::kThickness)})
                                .y;
    EXPECT_NEAR(guide->location(), expected, 1);
    // The second entry belongs to the second move, so its text has to show the very place where
    // the guide was left.
    EXPECT_EQ(infoBars[1].value("text").toString(), QString::asprintf("Y:%.2f", guide->location()));
    EXPECT_FALSE(infoBars[1].value("autohide").toBool());
    // Guides must attract again once the drag is over.
    EXPECT_FALSE(document->image->helpers().isSnappingToGuidelinesDisabled());

    // The left ruler makes vertical guides.
    dragOutOf(*controller->leftRuler(), {5, 300}, {{100, 300}, {120, 300}});
    ASSERT_EQ(guides()->staticGuidelines().size(), 2);
    EXPECT_EQ(guides()->staticGuidelines()[1]->direction(), TavGuideline::kVertical);
    // The list now holds the requests of both drags, so the entry is counted from the end: the one
    // before the last carries the text.
    EXPECT_EQ(infoBars[infoBars.size() - 2].value("text").toString(), QString::asprintf("X:%.2f", guides()->staticGuidelines()[1]->location()));
}

TEST_F(CanvasChromeTest, NoGuideWhenTheSettingIsOffOrGuidesAreHidden)
{
    // The same drag made a guide in the test above, so only the setting can stop it here.
    TLSettings::setBoolForKey(false, TLSettingDragGuidesFromRulersKey);
    dragOutOf(*controller->topRuler(), {300, 5}, {{300, 120}});
    EXPECT_TRUE(guides()->staticGuidelines().isEmpty());
    // Turned on again before the second half, so that hidden guides are the only reason left for
    // getting none.
    TLSettings::setBoolForKey(true, TLSettingDragGuidesFromRulersKey);

    document->image->properties()->setBoolForKey(false, QStringLiteral("showGuidelines"));
    dragOutOf(*controller->topRuler(), {300, 5}, {{300, 120}});
    EXPECT_TRUE(guides()->staticGuidelines().isEmpty());
    // A refused drag must not show a position text either.
    for (const QVariantMap& request : infoBars) EXPECT_FALSE(request.contains("text"));
}

TEST_F(CanvasChromeTest, HiddenRulersTakeTheMarkersAndGiveTheCanvasTheEdges)
{
    // The dock is 800 by 600. With rulers, the canvas and the scrollers give up this much at the
    // top and left.
    const int t = TLCanvasDockView::kRulerThickness;
    EXPECT_EQ(controller->canvasView()->geometry(), QRect(t, t, 800 - t, 600 - t));
    EXPECT_EQ(controller->verticalScroller()->y(), t);
    EXPECT_EQ(controller->horizontalScroller()->x(), t);
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingRulersVisibleKey));

    // The pointer on the canvas: both markers follow it, kept on their rulers.
    touch->setMouseOnCanvas(true);
    const QWidget* dock = controller->view();
    controller->updateMousePointers(dock->mapToGlobal(QPointF(200, 150)));
    // Each marker begins where its ruler does, after the corner, so the ruler's thickness is taken
    // off the dock position: 200 - t along the top and 150 - t down the left.
    EXPECT_TRUE(controller->topMousePointer()->isVisible());
    EXPECT_EQ(controller->topMousePointer()->lineOffset(), 200 - t);
    EXPECT_EQ(controller->leftMousePointer()->lineOffset(), 150 - t);
    // A pointer in the corner would come out negative, 5 less the thickness, and is held at 0.
    controller->updateMousePointers(dock->mapToGlobal(QPointF(5, 5)));
    EXPECT_EQ(controller->topMousePointer()->lineOffset(), 0);
    EXPECT_EQ(controller->leftMousePointer()->lineOffset(), 0);

    // Hiding the rulers also stores the choice in the settings, as showing them did, and gives the
    // edges back to the canvas and the scrollers.
    controller->hideRulers();
    EXPECT_TRUE(controller->rulersHidden());
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingRulersVisibleKey));
    EXPECT_EQ(controller->canvasView()->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(controller->verticalScroller()->y(), 0);
    EXPECT_EQ(controller->horizontalScroller()->x(), 0);
    // The same position as before must not bring the markers back now.
    controller->updateMousePointers(dock->mapToGlobal(QPointF(200, 150)));
    EXPECT_FALSE(controller->topMousePointer()->isVisible());
    EXPECT_FALSE(controller->leftMousePointer()->isVisible());
    EXPECT_FALSE(controller->unitView()->isVisible());
}

TEST_F(CanvasChromeTest, MarksStandOnTheEdgeNextToThePicture)
{
    // At 100 % in pixels the marks are 10 points apart with a label every 100, which the sample
    // positions below rely on.
    touch->scaleTo(1);
    touch->navigation().offsetTo({0, 0});
    TLRulerView& top = *controller->topRuler();
    const int origin = int(std::floor(top.pictureOrigin()));
    // Leaves room on both sides of the origin, so that the mark 10 points further on lies inside
    // the ruler.
    ASSERT_GT(origin, 20);
    ASSERT_LT(origin, top.width() - 20);
    const QImage shot = top.grab().toImage();
    const Rgb mark{128, 128, 128};
    const Rgb ground{51, 51, 51};
    // The labelled mark at the picture's origin crosses the ruler; a plain one 10 pixels on rises
    // 5 points from the lower edge.
    EXPECT_TRUE(near(pixelAt(shot, origin, 1), mark, 1));
    EXPECT_TRUE(near(pixelAt(shot, origin, 16), mark, 1));
    // A plain mark covers the last 5 of the 18 points, from y 13 down: y 15 is on it, and y 5
    // shows the ground.
    EXPECT_TRUE(near(pixelAt(shot, origin + 10, 15), mark, 1));
    EXPECT_TRUE(near(pixelAt(shot, origin + 10, 5), ground, 1));
    // The left ruler's plain marks stand on its right edge.
    TLRulerView& left = *controller->leftRuler();
    const int leftOrigin = int(std::floor(left.pictureOrigin()));
    const QImage leftShot = left.grab().toImage();
    EXPECT_TRUE(near(pixelAt(leftShot, 15, leftOrigin + 10), mark, 1));
    EXPECT_TRUE(near(pixelAt(leftShot, 5, leftOrigin + 10), ground, 1));
}

TEST_F(CanvasChromeTest, ARotatedCanvasKeepsEvenMarksAtItsLargestAxisScale)
{
    touch->scaleTo(1);
    // 30 degrees: the cosine, about 0.866, is larger than the sine, 0.5, so a pixel takes 0.866
    // points on the ruler.
    touch->navigation().rotateTo(float(M_PI / 6));
    TLRulerView& top = *controller->topRuler();
    top.computeMarkValues();
    // The larger of cos 30 and sin 30 at 100 %.
    EXPECT_NEAR(top.unitDistance(), std::cos(M_PI / 6), 1e-3);
    const auto marks = top.marksInRange(0, 300, 0);
    // At least two gaps are needed before they can be compared.
    ASSERT_GE(marks.size(), 3);
    const double step = marks[1].position - marks[0].position;
    // Each gap is held against the first one, with a tolerance of one point.
    for (qsizetype i = 1; i < marks.size(); ++i) EXPECT_NEAR(marks[i].position - marks[i - 1].position, step, 1) << i;
}

TEST_F(CanvasChromeTest, ScrollersFollowTheVisibleCentreAndMoveThePicture)
{
    // The whole picture in view: the scrollers fade out.
    controller->updateScrollValueFromLocation();
    EXPECT_EQ(controller->verticalScroller()->alphaValue(), 0);

    // At 100 % the picture of 4000 by 3000 is far larger than the dock of 800 by 600, so there is
    // something to scroll.
    touch->scaleTo(1);
    touch->navigation().offsetTo({0.25, 0.75});
    controller->updateScrollValueFromLocation();
    EXPECT_NEAR(controller->horizontalScroller()->floatValue(), 0.25, 0.01);
    // Stored from the bottom: a centre three quarters down reads 0.25.
    EXPECT_NEAR(controller->verticalScroller()->floatValue(), 0.25, 0.01);
    EXPECT_EQ(controller->verticalScroller()->alphaValue(), 1);

    // Faded again; a pointer over the right edge of the canvas brings both back.
    clock->advance(3);
    ASSERT_EQ(controller->verticalScroller()->alphaValue(), 0);
    TLScrollerView& vertical = *controller->verticalScroller();
    // The pointer is over the vertical scroller alone, yet the horizontal one has to come back
    // with it.
    controller->pointerMovedOverCanvas(vertical.mapToGlobal(QPointF(7, 100)));
    EXPECT_EQ(vertical.alphaValue(), 1);
    EXPECT_EQ(controller->horizontalScroller()->alphaValue(), 1);

    // 0.5 is the same from either end, so the vertical scroller's flip between setter and getter
    // plays no part here.
    controller->horizontalScroller()->setFloatValue(0.5f);
    controller->verticalScroller()->setFloatValue(0.5f);
    // The opposite direction to the first half: the scroller values move the picture. Half way
    // along both has to bring the middle of 4000 by 3000 to the centre of the view, at 2000 and
    // 1500.
    controller->locationFromScrollValue();
    const TavRect visible = touch->navigation().getVisibleCanvasFrame();
    const TavPoint centre = document->canvas->convertPointToDocumentSpace({visible.midX(), visible.midY()});
    EXPECT_NEAR(centre.x, 2000, 1);
    EXPECT_NEAR(centre.y, 1500, 1);
}

TEST_F(CanvasChromeTest, APictureWithoutWidthGivesFiniteScrollerValues)
{
    // A centre divided by a width of 0 would be infinite or not a number, and such a value would
    // carry on into the knob's position.
    document->image->setSize(TavSize(0, 3000));
    touch->scaleTo(1);
    controller->updateScrollValueFromLocation();
    EXPECT_TRUE(std::isfinite(controller->horizontalScroller()->floatValue()));
    EXPECT_TRUE(std::isfinite(controller->verticalScroller()->floatValue()));
}

// A paint tool whose brush circle is a fixed picture and whose hint is given.
class PreviewDriver : public TavToolCanvasDriver {
public:
    QString descriptionAttributedString(const Tool&) const override { return hint; }
    bool needsBrush(const Tool&) const override { return brush; }
    // The pixels are left unset: the tests look only at the picture's size and at whether there is
    // one.
    TavBitmapImage circleCursorImage(const Tool&) const override { return TavBitmapImage(QImage(circle, QImage::Format_RGBA8888)); }
    void prepare(const Tool&) override { ++prepared; }
    bool brush = true;
    QSize circle{60, 60};
    int prepared = 0;
    QString hint;
};

TEST_F(CanvasChromeTest, InfoLabelShowsTheToolsHintUntilANoticeReplacesIt)
{
    const auto driver = std::make_shared<PreviewDriver>();
    driver->hint = QStringLiteral("<b>⌥</b> or Long Click to use Eyedropper.  <b>[</b> to decrease brush size.");
    // The tools' own texts carry the modifier glyphs; the label names the keys as the desktop does.
    const QString shown = QStringLiteral("<b>Alt</b> or Long Click to use Eyedropper.  <b>[</b> to decrease brush size.");
    // The driver has to be installed before the notification below, since the label's text is
    // fetched from it then.
    TavCanvasToolDriver::install(driver);
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = TavPresetItem::create<TavNullTool>();
    tools->setTools({tool});
    tools->setActiveTool(tool);
    // Setting the active tool is followed by the notification, on the default centre, that makes
    // the controller fetch the hint.
    TavNotificationCenter::defaultCenter()->postNotificationName(TLCanvas2Controller::TavActiveToolDidChange);
    QLabel& info = *controller->infoLabel();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.text(), shown);
    // A hint is shown as rich text so that its bold keys work. A notice is plain text, so tags in
    // it, as in the one below, appear as they are written.
    EXPECT_EQ(info.textFormat(), Qt::RichText);

    controller->setInfoText(QStringLiteral("<b>Undo Paint</b>"));
    EXPECT_EQ(info.textFormat(), Qt::PlainText);
    // Brings the hint back after a notice, along with its text format.
    controller->updateToolDescription();
    EXPECT_EQ(info.text(), shown);

    // Without an active tool there is no hint, and the label is hidden, not left empty.
    tools->setActiveTool(nullptr);
    controller->updateToolDescription();
    EXPECT_FALSE(info.isVisible());
    // The tools container and the driver are shared, so both are put back to nothing for the tests
    // that follow.
    tools->setTools({});
    TavCanvasToolDriver::install(nullptr);
}

TEST_F(CanvasChromeTest, BrushPreviewNearTheTopOrCentredWhenTall)
{
    const double height = controller->view()->height();
    // The frame is centred on x: 100.5 less half of 60 is 70.5, rounded to 71. The top stays 20
    // points below the dock's edge.
    EXPECT_EQ(TLCanvas2Controller::brushPreviewFrameForSizeXInHeight({60, 60}, 100.5, height), QRect(71, 20, 60, 60));
    // Taller than the view less 40 points: centred.
    EXPECT_EQ(TLCanvas2Controller::brushPreviewFrameForSizeXInHeight({60, height - 30}, 100, height), QRect(70, 15, 60, int(height) - 30));

    const auto driver = std::make_shared<PreviewDriver>();
    TavCanvasToolDriver::install(driver);
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    ASSERT_TRUE(tools);
    const auto tool = TavPresetItem::create<TavNullTool>();
    tools->setTools({tool});
    tools->setActiveTool(tool);
    controller->showBrushPreviewAtX(300);
    controller->updateBrushPreview();
    ASSERT_TRUE(controller->brushPreviewImageView());
    // 300 less half of the 60 points of the circle gives 270, by the same rule as the frame
    // computed above.
    EXPECT_EQ(controller->brushPreviewImageView()->geometry(), QRect(270, 20, 60, 60));
    // A second show replaces the first preview.
    const QPointer<QLabel> first = controller->brushPreviewImageView();
    controller->showBrushPreviewAtX(400);
    EXPECT_FALSE(first);
    controller->hideBrushPreview();
    EXPECT_FALSE(controller->brushPreviewImageView());
    // Two shows but one updateBrushPreview() led to a single prepare.
    EXPECT_EQ(driver->prepared, 1);

    // A tool without a brush shows none.
    driver->brush = false;
    controller->showBrushPreviewAtX(300);
    controller->updateBrushPreview();
    // The label is still made for such a tool; it just has no picture in it.
    EXPECT_TRUE(controller->brushPreviewImageView()->pixmap().isNull());
    controller->hideBrushPreview();
    tools->setActiveTool(nullptr);
    tools->setTools({});
    TavCanvasToolDriver::install(nullptr);
}

}  // namespace

namespace {

TEST_F(CanvasChromeTest, AControllerWhoseDockViewWentKeepsItsHandsOff)
{
    // The dock's view can be deleted from outside while the controller lives on and still receives
    // notifications. Each one posted here would normally touch a label or a ruler of that view.
    delete controller->view();
    const auto center = TavNotificationCenter::defaultCenter();
    center->postNotificationName(TavCanvas::TavCanvasTransformDidChange);
    center->postNotificationName(TLCanvas2Controller::TavImageParametersDidChange);
    center->postNotificationName(TLCanvas2Controller::TavActiveToolDidChange);
    controller->showBrushPreviewAtX(10);
    // With no view to hold it, no preview label is made.
    EXPECT_FALSE(controller->brushPreviewImageView());
}

}  // namespace
