// What a user sees after a marquee drag on a shown canvas: a dot handle on each corner of the new
// rectangle. The frame is kept in the run's temporary folder for a person to look at.

#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavSelectRectTool.h"

#include <QDir>

namespace {

class MarqueeScreenTest : public CanvasDisplayFixture {
protected:
    void TearDown() override
    {
        TavPresetManager::sharedInstance().toolsContainer()->setActiveTool(nullptr);
        CanvasDisplayFixture::TearDown();
    }
    // A mouse sample at a document point, in the canvas view's widget coordinates.
    TavInputEvent mouseAt(int type, TavPoint documentPoint) const
    {
        const TavPoint view = document->canvas->convertPointFromDocumentSpace(documentPoint);
        TavInputEvent event;
        event.type = type;
        event.position = TavPoint(view.x, controller->canvasView()->height() - view.y);
        event.clickCount = 1;
        event.pressure = 1;
        event.buttonMask = type == TavInputEvent::kLeftMouseUp ? 0u : 1u;
        return event;
    }
};

}  // namespace

TEST_F(MarqueeScreenTest, ADotHandleSitsOnEachCornerOfTheDraggedRectangle)
{
    showDocument({1000, 800});
    addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    document->canvas->scaleTo(1);
    refreshFully();
    const auto tool = TavPresetItem::create<TavSelectRectTool>();
    TavPresetManager::sharedInstance().toolsContainer()->setActiveTool(tool);

    const TavRect box(420, 350, 160, 100);
    QWidget* canvasView = controller->canvasView();
    tool->mouseDownInCanvasTime(mouseAt(TavInputEvent::kLeftMouseDown, box.origin), canvasView, clock->now());
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {500, 400}), canvasView);
    tool->mouseDraggedInCanvas(mouseAt(TavInputEvent::kLeftMouseDragged, {box.maxX(), box.maxY()}), canvasView);
    tool->mouseUpInCanvas(mouseAt(TavInputEvent::kLeftMouseUp, {box.maxX(), box.maxY()}), canvasView);
    QCoreApplication::processEvents();
    refreshFully();

    const QImage shot = controller->view()->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    if (const QByteArray folder = qgetenv("TAVLORA_TMPDIR"); !folder.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("marquee.png")));
    const QPoint viewOrigin = controller->glDisplayView()->mapTo(controller->view(), QPoint(0, 0));
    // A document point in the shot (y down).
    const auto shotAt = [&](TavPoint documentPoint, double dx, double dy) {
        const TavPoint view = viewPointOf(documentPoint);
        return pixelAt(shot, viewOrigin.x() + view.x + dx, viewOrigin.y() + controller->glDisplayView()->height() - view.y + dy);
    };

    // Black and white dashes along the top and the left edges, away from the handles. The dots sit
    // on the pixel edge: one of the two pixels beside it carries them.
    const auto dashes = [&](TavPoint from, TavPoint step) {
        int black = 0, white = 0;
        for (int i = 20; i < 80; ++i) {
            const TavPoint at(from.x + i * step.x, from.y + i * step.y);
            const int darkest = std::min(shotAt(at, -step.y, -step.x).r, shotAt(at, 0, 0).r);
            black += darkest < 40;
            white += darkest > 215;
        }
        return black > 10 && white > 10;
    };
    EXPECT_TRUE(dashes(box.origin, {1, 0})) << "top edge";
    EXPECT_TRUE(dashes(box.origin, {0, 1})) << "left edge";

    // A dot handle's dark ring just outside each corner, on the white picture; none beside an edge.
    const auto ringOutside = [&](TavPoint documentPoint, double dx, double dy) {
        int darkest = 255;
        for (int d = 2; d <= 5; ++d) darkest = std::min(darkest, shotAt(documentPoint, dx * d, dy * d).r);
        return darkest < 80;
    };
    EXPECT_TRUE(ringOutside({box.minX(), box.minY()}, -1, -1));
    EXPECT_TRUE(ringOutside({box.maxX(), box.minY()}, 1, -1));
    EXPECT_TRUE(ringOutside({box.minX(), box.maxY()}, -1, 1));
    EXPECT_TRUE(ringOutside({box.maxX(), box.maxY()}, 1, 1));
    EXPECT_FALSE(ringOutside({box.midX(), box.minY()}, 0, -1));
}
