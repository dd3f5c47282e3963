#include "app/shell/TLMainWindow.h"

#include "app/canvas/TLCanvas2Controller.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TLGLDisplayView.h"
#include "app/canvas/TavCanvas.h"
#include "app/shell/TLNewDocumentStandIn.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/TemporarySettings.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TavApplicationInputFilter::installWithProximityHandler({});
        window = std::make_unique<TLMainWindow>(document);
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        tick(0.25);
    }
    void TearDown() override
    {
        window.reset();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
    }
    void tick(double seconds)
    {
        QCoreApplication::processEvents();
        clock->advance(seconds);
        QCoreApplication::processEvents();
    }
    QImage frame() const { return window->canvasController()->glDisplayView()->grabFramebuffer(); }
    TavPoint viewPointOf(const TavPoint& point) const { return document->activeCanvas()->convertPointFromDocumentSpaceToOpenGL(point); }
    static QRgb grey(int value) { return qRgb(value, value, value); }
    static bool near(QRgb got, QRgb expected)
    {
        return std::abs(qRed(got) - qRed(expected)) <= 1 && std::abs(qGreen(got) - qGreen(expected)) <= 1
               && std::abs(qBlue(got) - qBlue(expected)) <= 1;
    }
    QRgb pixelAt(const QImage& image, const TavPoint& p) const { return image.pixel(int(p.x), int(p.y)); }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TLNewDocumentStandIn> document = TLNewDocumentStandIn::createWithSize({1024, 768});
    std::unique_ptr<TLMainWindow> window;
};

TEST_F(MainWindowTest, ShowsTheNewDocumentFittedAndNavigates)
{
    EXPECT_EQ(document->activeImage()->size(), TavSize(1024, 768));
    TLCanvasView* view = window->canvasController()->canvasView();
    EXPECT_EQ(window->centralWidget(), view);
    QImage shot = frame();
    const auto expectPicture = [&](const QImage& image) {
        const TavPoint topLeft = viewPointOf({0, 0});
        const TavPoint bottomRight = viewPointOf({1024, 768});
        EXPECT_TRUE(near(pixelAt(image, viewPointOf({512, 384})), grey(255)));
        EXPECT_TRUE(near(pixelAt(image, {topLeft.x + 3, topLeft.y + 3}), grey(255)));
        const TavPoint insideBottomRight{bottomRight.x - 3, bottomRight.y - 3};
        if (image.rect().contains(int(insideBottomRight.x), int(insideBottomRight.y))) {
            EXPECT_TRUE(near(pixelAt(image, insideBottomRight), grey(255)));
        }
        if (topLeft.x > 6) {
            EXPECT_TRUE(near(pixelAt(image, {topLeft.x - 5, topLeft.y + 20}), grey(26)));
        }
    };
    expectPicture(shot);
    EXPECT_TRUE(near(shot.pixel(2, 2), grey(26)));

    // A two-finger scroll moves the picture.
    const TavPoint before = viewPointOf({0, 0});
    QWheelEvent wheel(QPointF(400, 300), view->mapToGlobal(QPointF(400, 300)), QPoint(60, 40), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(view, &wheel);
    tick(0.3);
    EXPECT_NE(viewPointOf({0, 0}), before);
    expectPicture(frame());

    // The pan tool, active while no painting tool exists, drags it.
    const TavPoint scrolled = viewPointOf({0, 0});
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseMove(view, QPoint(380, 290));
    QTest::mouseMove(view, QPoint(350, 280));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(350, 280));
    tick(0.3);
    const TavPoint panned = viewPointOf({0, 0});
    EXPECT_NEAR(panned.x - scrolled.x, -50, 1);
    EXPECT_NEAR(panned.y - scrolled.y, -20, 1);
    expectPicture(frame());
}

}  // namespace
