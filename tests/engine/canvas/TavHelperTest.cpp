#include "engine/canvas/TavCGViewHelper.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavCrossHelper.h"
#include "engine/canvas/TavDotHelper.h"
#include "engine/canvas/TavDotTextMoveHelper.h"
#include "engine/canvas/TavDotTextWidthHelper.h"
#include "engine/canvas/TavEmptyHelper.h"
#include "engine/canvas/TavPivotHelper.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/canvas/CanvasTestDocument.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// An outline helper that counts its drawing passes; the crop shade's kind when delayed.
class CountingOutlineHelper : public TavCGViewHelper {
public:
    static std::shared_ptr<CountingOutlineHelper> create(bool delayed)
    {
        auto helper = initialized(std::shared_ptr<CountingOutlineHelper>(new CountingOutlineHelper()));
        helper->m_delayed = delayed;
        return helper;
    }
    bool useDelayedRedraw() const override { return m_delayed; }
    void drawHelperWithRect(const TavRect&, QPainter& painter) override
    {
        ++draws;
        painter.fillRect(QRectF(10, 10, 20, 20), Qt::red);
    }
    int draws = 0;

private:
    CountingOutlineHelper() = default;
    bool m_delayed = false;
};

// A shown canvas view of 800 x 600 points over an active document, on the virtual clock; document
// points go to view points by the zoom alone.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavTimerService::install(clock);
        document->canvas->setCanvasView(&view);
        view.resize(kViewWidth, kViewHeight);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        zoomTo(1);
    }
    void TearDown() override
    {
        document->canvas->setCanvasView(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
    }
    // Posts the transform change, as the touch controller does.
    void zoomTo(double zoom)
    {
        document->canvas->setCanvasTransformDOC(QTransform::fromScale(zoom, zoom));
        document->canvas->setCanvasTransform(QTransform::fromScale(zoom, zoom));
    }
    template<class Helper>
    std::shared_ptr<Helper> shown(std::shared_ptr<Helper> helper)
    {
        helper->setCanvas(document->canvas);
        helper->show();
        return helper;
    }
    static void paintPending()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<CanvasTestDocument> document = CanvasTestDocument::install();
    QWidget view;
};

TEST_F(HelperTest, HandleLocationsSnapToPixelsAndKeepTheUnsnappedOne)
{
    const auto dot = shown(TavDotHelper::create());
    dot->setSnapToPixels(true);
    dot->setLocationInDocumentSpace({10.5, -3.5});
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(11, -4));
    EXPECT_EQ(dot->unsnappedLocationInDocumentSpace(), TavPoint(10.5, -3.5));
    // Not snapping to guides: no distance on either axis, after every kind of move.
    const TavPoint none(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    EXPECT_EQ(dot->snappingDistance(), none);
    dot->setLocationInViewSpace({40.2, 70.9});
    EXPECT_EQ(dot->snappingDistance(), none);
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(40, 71));
    EXPECT_EQ(dot->description(), QStringLiteral("ImageHelper TavDotHelper 40.000000,71.000000"));
}

TEST_F(HelperTest, HandleKindsAnswerTheTouchTestAndMovabilityByKind)
{
    struct Case {
        const char* kind;
        std::shared_ptr<TavImageHelper> helper;
        bool touchedWithinRadius;
        bool movableWhenSet;
        bool showsAnImage;
    };
    const Case cases[] = {
        {"dot", TavDotHelper::create(), true, true, true},
        {"pivot", TavPivotHelper::create(), true, true, true},
        {"cross", TavCrossHelper::create(), false, true, true},
        {"empty", TavEmptyHelper::create(), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        shown(c.helper);
        EXPECT_FALSE(c.helper->movable());
        c.helper->setMovable(true);
        EXPECT_EQ(c.helper->movable(), c.movableWhenSet);
        c.helper->setLocationInViewSpace({200, 100});
        EXPECT_EQ(c.helper->touchRadius(), 6);
        EXPECT_EQ(c.helper->isTouchedAtScreenLocation({205.9, 100}), c.touchedWithinRadius);
        EXPECT_FALSE(c.helper->isTouchedAtScreenLocation({206, 100}));
        EXPECT_FALSE(c.helper->isTouchedAtScreenLocation({200, 94}));
        EXPECT_EQ(!c.helper->imageFrame().isEmpty(), c.showsAnImage);
        // Every handle's image sits in the middle of its 32-point square.
        EXPECT_EQ(c.helper->hotspot(), TavPoint(16, 16));
    }
}

TEST_F(HelperTest, TextBoxHandlesAnswerOnlyOnTheirHalfOutsideTheBox)
{
    // The move handle sits on the box's top edge (view space grows upwards), the width handle on
    // its right edge; each answers from its centre line outwards, strictly within its radius.
    const auto move = shown(TavDotTextMoveHelper::create());
    const auto width = shown(TavDotTextWidthHelper::create());
    move->setLocationInViewSpace({200, 100});
    width->setLocationInViewSpace({200, 100});
    EXPECT_EQ(move->touchRadius(), 16);
    EXPECT_EQ(width->touchRadius(), 12);
    EXPECT_FALSE(move->imageFrame().isEmpty());
    EXPECT_FALSE(width->imageFrame().isEmpty());
    struct Case {
        TavPoint at;
        bool move;
        bool width;
    };
    const Case cases[] = {
        {{200, 100}, true, true},     // the centre lies on both centre lines
        {{200, 99.9}, false, true},   // just inside the box below the top edge
        {{199.9, 100}, true, false},  // just inside the box left of the right edge
        {{200, 115.9}, true, false},  // beyond the width handle's radius
        {{200, 116}, false, false},   // exactly the move handle's radius
        {{211.9, 100}, true, true},
        {{212, 100}, true, false},    // exactly the width handle's radius
        {{188, 100}, true, false},
        {{200, 88.1}, false, true},
        {{200, 88}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(move->isTouchedAtScreenLocation(c.at), c.move);
        EXPECT_EQ(width->isTouchedAtScreenLocation(c.at), c.width);
    }
}

TEST_F(HelperTest, HandleWidgetIsCentredOnWholeViewPointsInsideTheCanvasView)
{
    const auto dot = shown(TavDotHelper::create());
    dot->setLocationInViewSpace({100.4, 50.6});
    EXPECT_EQ(dot->frame(), TavRect(84, 35, 32, 32));
    ASSERT_EQ(dot->view()->parentWidget(), &view);
    EXPECT_TRUE(dot->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // View space runs upward from the bottom; the widget's own space downward from the top.
    EXPECT_EQ(dot->view()->geometry(), QRect(84, kViewHeight - 35 - 32, 32, 32));
    // A location that is not a number puts the square at the origin.
    dot->setLocationInViewSpace({std::numeric_limits<double>::quiet_NaN(), 10});
    EXPECT_EQ(dot->frame().origin.x, 0);
}

TEST_F(HelperTest, HandleKeepsItsDocumentLocationAcrossZoomsAndItsWidgetFollows)
{
    const auto dot = shown(TavDotHelper::create());
    const auto pixelDot = shown(TavDotHelper::create());
    pixelDot->setSnapToPixels(true);
    dot->setLocationInDocumentSpace({10.3, 20.7});
    pixelDot->setLocationInDocumentSpace({10.3, 20.7});
    const QRect before = dot->view()->geometry();
    for (const double zoom : {2.0, 0.37, 3.1, 1.0 / 3, 2.0}) zoomTo(zoom);
    EXPECT_EQ(dot->locationInDocumentSpace(), TavPoint(10.3, 20.7));
    EXPECT_EQ(pixelDot->locationInDocumentSpace(), TavPoint(10, 21));
    EXPECT_EQ(dot->locationInViewSpace(), TavPoint(20.6, 41.4));
    // Rounded to (21, 41), the 32-point square starts 16 points before.
    EXPECT_EQ(dot->frame().origin, TavPoint(5, 25));
    EXPECT_NE(dot->view()->geometry(), before);
}

TEST_F(HelperTest, TransparentHandleStaysInPlaceAndIsStillTouched)
{
    const auto dot = shown(TavDotHelper::create());
    dot->setLocationInViewSpace({300, 300});
    dot->alphaHide();
    EXPECT_EQ(dot->alpha(), 0);
    EXPECT_TRUE(dot->isShown());
    EXPECT_TRUE(dot->isTouchedAtScreenLocation({302, 301}));
    dot->alphaShow();
    EXPECT_EQ(dot->alpha(), 1);
}

TEST_F(HelperTest, ShowAndHideMoveTheWidgetInAndOutOfTheCanvasViewOnce)
{
    const auto dot = TavDotHelper::create();
    EXPECT_EQ(dot->description(), QStringLiteral("ImageHelper TavDotHelper 0.000000,0.000000"));
    // Before show, hide does nothing.
    dot->hide();
    EXPECT_FALSE(dot->isShown());
    // Without a canvas the helper is shown into nothing.
    dot->show();
    EXPECT_FALSE(dot->isShown());
    shown(dot);
    EXPECT_TRUE(dot->isShown());
    EXPECT_TRUE(dot->view()->isVisible());
    dot->hide();
    dot->hide();
    EXPECT_FALSE(dot->isShown());
    EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
    dot->show();
    EXPECT_EQ(view.findChildren<QWidget*>().size(), 1);
}

TEST_F(HelperTest, ReleasedHelperHearsNothingMoreAndItsWidgetIsGone)
{
    const int observersBefore = TavNotificationCenter::defaultCenter()->observerCount();
    auto outline = shown(CountingOutlineHelper::create(false));
    auto dot = shown(TavDotHelper::create());
    EXPECT_EQ(TavNotificationCenter::defaultCenter()->observerCount(), observersBefore + 2);
    EXPECT_EQ(outline->cgView()->geometry(), QRect(0, 0, kViewWidth, kViewHeight));
    EXPECT_EQ(outline->description(), QStringLiteral("Helper CountingOutlineHelper"));
    outline.reset();
    dot.reset();
    EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(TavNotificationCenter::defaultCenter()->observerCount(), observersBefore);
    zoomTo(2);
    paintPending();
}

TEST_F(HelperTest, DelayedRedrawErasesAtTheFirstChangeAndDrawsOnceAfterTheLast)
{
    const auto shade = shown(CountingOutlineHelper::create(true));
    paintPending();
    const int drawsBefore = shade->draws;
    ASSERT_GE(drawsBefore, 1);
    auto* cgView = static_cast<TavCGViewHelperView*>(shade->cgView());
    for (int i = 0; i < 5; ++i) {
        zoomTo(1 + 0.1 * i);
        // Only the first change erases; the later ones only push the redraw back.
        EXPECT_EQ(cgView->clearRect(), i == 0);
        paintPending();
        EXPECT_FALSE(cgView->clearRect());
        clock->advance(0.05);
    }
    paintPending();
    EXPECT_EQ(shade->draws, drawsBefore);
    clock->advance(0.049);
    paintPending();
    EXPECT_EQ(shade->draws, drawsBefore);
    clock->advance(0.002);
    paintPending();
    EXPECT_EQ(shade->draws, drawsBefore + 1);
    EXPECT_FALSE(shade->hasPendingRedraw());
}

TEST_F(HelperTest, HiddenOutlineKeepsItsWidgetButDrawsNothingUntilRedrawnVisible)
{
    const auto outline = shown(CountingOutlineHelper::create(false));
    paintPending();
    const int drawsBefore = outline->draws;
    outline->setHidden(true);
    outline->redraw();
    paintPending();
    EXPECT_EQ(outline->draws, drawsBefore);
    EXPECT_TRUE(outline->isShown());
    outline->setHidden(false);
    outline->redraw();
    paintPending();
    EXPECT_GT(outline->draws, drawsBefore);
    // An undelayed outline redraws with every transform change.
    const int drawsAfter = outline->draws;
    zoomTo(1.5);
    paintPending();
    EXPECT_GT(outline->draws, drawsAfter);
}

TEST_F(HelperTest, OutlineDrawsInViewSpaceOverItsCanvasView)
{
    const auto outline = shown(CountingOutlineHelper::create(false));
    paintPending();
    const QImage picture = view.grab().toImage();
    // The red square of view space (10, 10)-(30, 30) sits at the bottom left of the widget.
    EXPECT_EQ(picture.pixelColor(20, kViewHeight - 20), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(20, 20), QColor(Qt::red));
}

}  // namespace
