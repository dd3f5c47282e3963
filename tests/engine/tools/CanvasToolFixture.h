#pragma once
// A 64 x 64 document shown in a 200 x 150 canvas view through its touch controller and the
// tools' canvas driver, so that a tool test sends the view mouse events as a user would. At
// zoom 1 document points equal the view's widget points (document y grows downwards as Qt's
// does). The pan tool sits beside the tool under test in the tools library.

#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/tools/TavViewTools.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/image/LayerTreeFixture.h"

#include <QEnterEvent>
#include <QMouseEvent>

// The active document with its canvas; the document's undo manager is a tool's temporary one
// while the tool uses one.
class CanvasToolDocument : public TavDocumentControllerInterface {
public:
    explicit CanvasToolDocument(std::shared_ptr<TavImage3> image) : m_image(std::move(image)) {}
    std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
    bool activeDocumentIsUsingTempUndoManager() const override { return temporary != nullptr; }
    void activeDocumentStartUsingTempUndoManager(const std::shared_ptr<TavUndoManager>& manager) override { temporary = manager; }
    void activeDocumentEndUsingTempUndoManager() override { temporary = nullptr; }
    // What Edit > Undo undoes.
    TavUndoManager& undoManager() const { return temporary ? *temporary : *m_image->undoManager(); }

    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavUndoManager> temporary;

private:
    std::shared_ptr<TavImage3> m_image;
};

class CanvasToolTest : public LayerTreeTest {
protected:
    static constexpr double kViewWidth = 200;
    static constexpr double kViewHeight = 150;

    CanvasToolTest()
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TavApplicationInputFilter::installWithProximityHandler({});
        TavDocumentControllerInterface::setSharedDocumentController(document);
        view.resize(int(kViewWidth), int(kViewHeight));
        document->canvas->setCanvasView(&view);
        controller->setCanvasView(&view);
        document->canvas->setCanvasTouchController(controller);
        view.setTouchDelegate(controller);
        TavToolCanvasDriver::installShared();
        setZoom(1);
    }
    ~CanvasToolTest() override
    {
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavCanvasToolDriver::install(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
        TavModifierFlags::setCurrentFlags(0);
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // Makes the tool the active one, with the pointer inside the view.
    void activate(const std::shared_ptr<TavTool>& tool)
    {
        container()->setTools({tool, pan});
        container()->setActiveTool(tool);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), view.mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(&view, &enter);
        endTurn();
        TavProcessingManager::sharedInstance().resetAllGestures();
    }

    // Document points at the zoom map onto the view's widget points from its top-left corner.
    void setZoom(double zoom)
    {
        const QTransform documentToView(zoom, 0, 0, -zoom, 0, kViewHeight);
        document->canvas->setCanvasTransformDOC(documentToView);
        document->canvas->setCanvasTransform(documentToView);
    }
    void setSwitch(const char* key, bool on) { image->properties()->setBoolForKey(on, QString::fromLatin1(key)); }
    void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
        clock->advance(0.01);
    }
    // A press, drags through the points and a release at the last.
    void drag(QPointF from, const QList<QPointF>& through, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, from, modifiers);
        for (const QPointF& point : through) mouse(QEvent::MouseMove, point, modifiers);
        mouse(QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), modifiers);
        endTurn();
    }
    void click(QPointF at) { drag(at, {}); }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(5000);
    std::shared_ptr<CanvasToolDocument> document = std::make_shared<CanvasToolDocument>(image);
    std::shared_ptr<TavPanTool> pan = TavPresetItem::create<TavPanTool>();
    TLCanvasView view;
    std::shared_ptr<TLCanvasTouchController> controller = TLCanvasTouchController::create();
};
