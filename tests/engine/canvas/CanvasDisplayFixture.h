#pragma once
// A shown canvas dock (rulers hidden) of an 800 x 600 canvas over an active document whose canvas shows what it
// shows of the picture (so that the display buffer's tiles are visible), on the virtual clock.
// Layers are added as plain-colour rectangles; grab() returns the display view's frame.

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/canvas/CanvasTestDocument.h"
#include "tests/support/TemporarySettings.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

// The canvas test document whose visible rect is what its canvas shows of the picture.
class DisplayTestDocument : public CanvasTestDocument {
public:
    TavRect activeDocumentVisibleRect() const override
    {
        return canvas->canvasRectInDocumentSpace().intersection(TavRect(TavPoint::zero(), image->size()));
    }
};

class CanvasDisplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
    }
    void TearDown() override
    {
        if (controller) controller->cleanup();
        controller.reset();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
    }

    // The document, then the dock: shown, ready, enabled; the view fitted to the picture.
    void showDocument(const TavSize& size, bool tickSource = true, std::shared_ptr<TavProcessingManager> manager = nullptr)
    {
        document->image = TavImage3::createWithSize(size);
        document->image->properties()->addRangedPropertyWithKey(QStringLiteral("resolution"), QStringLiteral("Resolution"), 1, 10000, 72, 1);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        controller = TLCanvas2Controller::createWithDocumentCenter(document->center, std::move(manager), tickSource);
        touch = TLCanvasTouchController::create();
        touch->setCanvasView(controller->canvasView());
        document->canvas->setCanvasTouchController(touch);
        controller->canvasView()->setTouchDelegate(touch);
        // The canvas view gets the whole 800 x 600 beside the dock's status bar.
        controller->hideRulers();
        controller->view()->resize(800, 600 + TLCanvasDockView::kStatusBarHeight);
        controller->view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->view()));
        clock->advance(0.25);
        QCoreApplication::processEvents();
        controller->setEnabled(true);
        document->canvas->scaleToFit();
    }
    std::shared_ptr<TavLayer3> addLayer(const TavRect& rect, const TavColor& color)
    {
        const auto& root = document->image->rootLayers();
        const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(document->image, rect, color, 5);
        root->attachMergerAtIndex(layer, root->numberOfMergers());
        document->image->invalidateGraph();
        return layer;
    }
    // Processes what is dirty (and the coarsest level, as the application does when it shows a
    // document) and shows it as a full refresh.
    void refreshFully()
    {
        TavProcessingManager::sharedInstance().processHighestMipmap();
        controller->syncFullRefresh();
        clock->advance(0.25);
    }
    QImage grab() { return controller->glDisplayView()->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888); }
    TavPoint viewPointOf(const TavPoint& documentPoint) const
    {
        return document->canvas->convertPointFromDocumentSpaceToOpenGL(documentPoint);
    }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<DisplayTestDocument> document = std::make_shared<DisplayTestDocument>();
    std::shared_ptr<TLCanvas2Controller> controller;
    std::shared_ptr<TLCanvasTouchController> touch;
};

// Colour channels of a pixel in 0..255.
struct Rgb {
    int r, g, b;
};
inline Rgb pixelAt(const QImage& image, double x, double y)
{
    const QColor c = image.pixelColor(int(x), int(y));
    return {c.red(), c.green(), c.blue()};
}
inline ::testing::AssertionResult near(const Rgb& got, const Rgb& expected, int tolerance)
{
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance && std::abs(got.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") expected (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ")";
}
