/*
 * Puts a given tool at the end of the canvas's event path and feeds it synthetic stylus samples.
 * The fixture's constructor links canvas, view and touch controller, installs the driver and
 * selects the tool in the shared tools container; send() then passes one tablet event at a time to
 * the view. The container and the driver are shared beyond the fixture, so its destructor has to
 * reset them. A stroke is a press, its moves and a release, sent in that order by the caller.
 */
#pragma once
// A canvas view wired the way the window wires it (document controller, view, touch controller,
// the tools' driver) with one tool active, for benchmarks that feed it pen samples. The
// destructor takes everything down again so the next benchmark starts clean.

#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "platform/TavNotificationCenter.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>

// Returns the same three objects on every call, so the canvas that the fixture wires up is the one
// found through the interface.
class PenBenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({1000, 800});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

class PenBenchCanvas {
public:
    explicit PenBenchCanvas(const std::shared_ptr<TavTool>& tool)
        : m_pen(QStringLiteral("bench pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3)
    {
        m_view.resize(800, 600);
        m_document->canvas->setCanvasView(&m_view);
        m_controller->setCanvasView(&m_view);
        m_document->canvas->setCanvasTouchController(m_controller);
        m_view.setTouchDelegate(m_controller);
        TavToolCanvasDriver::installShared();
        m_tools->setTools({tool});
        m_tools->setActiveTool(tool);
    }
    ~PenBenchCanvas()
    {
        // Runs the constructor's last three steps backwards, while the view and the controller,
        // being members, still exist.
        m_tools->setActiveTool(nullptr);
        m_tools->setTools({});
        TavCanvasToolDriver::install(nullptr);
    }
    // The canvas and the controller are given the address of m_view, which a copied fixture would
    // not relink to its own view.
    PenBenchCanvas(const PenBenchCanvas&) = delete;
    PenBenchCanvas& operator=(const PenBenchCanvas&) = delete;

    // A press and a move carry the tip; a release carries no button.
    void send(QEvent::Type type, QPointF at)
    {
        // Qt tells the button that caused an event from those held after it: a press is left/left,
        // a move none/left, a release left/none.
        const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, &m_pen, at, at, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
        // Delivery is synchronous: the event may live on the stack, and the handlers' time falls
        // inside the caller's timed loop.
        QCoreApplication::sendEvent(&m_view, &event);
    }

private:
    std::shared_ptr<PenBenchDocument> m_document = std::make_shared<PenBenchDocument>();
    // Initialised from m_document, so it must stay declared below it.
    BenchSharedDocumentController m_sharedDocument{m_document};
    TLCanvasView m_view;
    std::shared_ptr<TLCanvasTouchController> m_controller = TLCanvasTouchController::create();
    std::shared_ptr<TavToolsPresetContainer> m_tools = TavPresetManager::sharedInstance().toolsContainer();
    QPointingDevice m_pen;
};
