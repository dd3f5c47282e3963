#pragma once
// A shown canvas for watching a tool as a user does: mouse samples at document points as the
// canvas view delivers them, and shots of the whole view read back at document points. The shots
// are kept in the run's temporary folder for a person to look at.

#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "platform/TavInputEvent.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"

#include <QDir>

class ToolScreenFixture : public CanvasDisplayFixture {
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
    // The whole view as a user sees it, kept under the name in the run's temporary folder.
    void takeShot(const QString& name)
    {
        QCoreApplication::processEvents();
        refreshFully();
        shot = controller->view()->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
        if (const QByteArray folder = qgetenv("TAVLORA_TMPDIR"); !folder.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }
    // The shot's pixel at a document point, moved by (dx, dy) view pixels (y down); the point is
    // placed as the mouse samples place it.
    Rgb shotAt(TavPoint documentPoint, double dx = 0, double dy = 0) const
    {
        QWidget* canvasView = controller->canvasView();
        const QPoint viewOrigin = canvasView->mapTo(controller->view(), QPoint(0, 0));
        const TavPoint view = document->canvas->convertPointFromDocumentSpace(documentPoint);
        return pixelAt(shot, viewOrigin.x() + view.x + dx, viewOrigin.y() + canvasView->height() - view.y + dy);
    }

    QImage shot;
};
