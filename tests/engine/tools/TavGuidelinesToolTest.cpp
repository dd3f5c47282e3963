// The guides tool driven through the canvas view, its touch controller and the tools' canvas
// driver, on a 64 x 64 document in a 200 x 150 view (document y grows downwards as Qt's does):
// picking, dragging with undo, clicking and switching tools.

#include "engine/tools/TavGuidelinesTool.h"

#include "app/canvas/TLCanvasTouchController.h"
#include "app/canvas/TLCanvasView.h"
#include "app/canvas/TavCanvas.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/tools/TavViewTools.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/engine/image/LayerTreeFixture.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace {

class GuidesToolDocument : public TavDocumentControllerInterface {
public:
    explicit GuidesToolDocument(std::shared_ptr<TavImage3> image) : m_image(std::move(image)) {}
    std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }

    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();

private:
    std::shared_ptr<TavImage3> m_image;
};

class GuidesToolTest : public LayerTreeTest {
protected:
    static constexpr double kViewWidth = 200;
    static constexpr double kViewHeight = 150;

    GuidesToolTest()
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
        for (const char* key : {"showHelpers", "showGuidelines"}) image->properties()->setBoolForKey(true, QString::fromLatin1(key));
        container()->setTools({tool, pan});
        container()->setActiveTool(tool);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), view.mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(&view, &enter);
        endTurn();
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    ~GuidesToolTest() override
    {
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavCanvasToolDriver::install(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
        TavTimerService::install(nullptr);
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }

    // Document points at the zoom map onto the view's widget points from its top-left corner.
    void setZoom(double zoom)
    {
        const QTransform documentToView(zoom, 0, 0, -zoom, 0, kViewHeight);
        document->canvas->setCanvasTransformDOC(documentToView);
        document->canvas->setCanvasTransform(documentToView);
    }
    void mouse(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
        clock->advance(0.01);
    }
    void drag(QPointF from, const QList<QPointF>& through)
    {
        mouse(QEvent::MouseButtonPress, from);
        for (const QPointF& point : through) mouse(QEvent::MouseMove, point);
        mouse(QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last());
        endTurn();
    }
    void click(QPointF at) { drag(at, {}); }
    std::shared_ptr<TavGuidelines> guides() const { return std::dynamic_pointer_cast<TavGuidelines>(image->guides()); }
    std::shared_ptr<TavGuideline> addGuide(int direction, double location) const
    {
        return guides()->addGuidelineAtLocationWithDirectionInEmptySpace(location, direction, false);
    }
    double onlyLocation() const { return guides()->staticGuidelines().value(0) ? guides()->staticGuidelines()[0]->location() : -1; }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create(5000);
    std::shared_ptr<GuidesToolDocument> document = std::make_shared<GuidesToolDocument>(image);
    std::shared_ptr<TavGuidelinesTool> tool = TavPresetItem::create<TavGuidelinesTool>();
    std::shared_ptr<TavPanTool> pan = TavPresetItem::create<TavPanTool>();
    TLCanvasView view;
    std::shared_ptr<TLCanvasTouchController> controller = TLCanvasTouchController::create();
};

TEST_F(GuidesToolTest, Answers)
{
    EXPECT_EQ(container()->toolByType(8)->itemClass().name(), "TavGuidelinesTool");
    EXPECT_EQ(tool->iconName(), "ToolGuidelines");
    EXPECT_EQ(tool->controllerName(), "TLGuidelinesToolController");
    EXPECT_EQ(tool->toolpack(), 8);
    EXPECT_EQ(tool->drawableMode(), 1);
    EXPECT_EQ(tool->requiredLayerMode(), TavTool::kAnyLayer);
    EXPECT_FALSE(tool->needsBrush());
    EXPECT_FALSE(tool->needsColor());
    EXPECT_TRUE(tool->receiveBeginEventWithoutMoving());
}

// 19 screen points away a press picks the guide, 21 away it deselects every guide.
TEST_F(GuidesToolTest, APressPicksAGuideWithinTwentyScreenPoints)
{
    for (const double zoom : {1.0, 2.0}) {
        setZoom(zoom);
        guides()->deleteAllGuidelines();
        addGuide(TavGuideline::kHorizontal, 30);
        const double guideY = 30 * zoom;
        click({100, guideY + 19});
        ASSERT_TRUE(guides()->selectedGuideline()) << zoom;
        EXPECT_EQ(guides()->selectedGuideline()->location(), 30);
        click({100, guideY + 21});
        EXPECT_FALSE(guides()->isAnyGuidelineSelected()) << zoom;
    }
    image->properties()->setBoolForKey(false, "showGuidelines");
    click({100, 60});
    EXPECT_FALSE(guides()->isAnyGuidelineSelected());
}

TEST_F(GuidesToolTest, ADragMovesTheGuideOnWholePixelsAsOneStep)
{
    addGuide(TavGuideline::kHorizontal, 100);
    endTurn();
    const int before = undoSteps();
    drag({50, 100}, {{52, 105}, {55.4, 112.6}});
    EXPECT_EQ(onlyLocation(), 113);
    EXPECT_FALSE(guides()->isAnyGuidelineSelected());
    EXPECT_FALSE(guides()->isMoving());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Guidelines");
    image->undoManager()->undo();
    EXPECT_EQ(onlyLocation(), 100);
    image->undoManager()->redo();
    EXPECT_EQ(onlyLocation(), 113);

    // Back where it began: still one step.
    drag({50, 113}, {{50, 130}, {50, 113}});
    EXPECT_EQ(onlyLocation(), 113);
    EXPECT_EQ(undoSteps(), before + 2);
}

TEST_F(GuidesToolTest, AClickSelectsWithoutAStepUntilTheToolChanges)
{
    addGuide(TavGuideline::kVertical, 40);
    endTurn();
    const int before = undoSteps();
    click({41, 60});
    ASSERT_TRUE(guides()->isAnyGuidelineSelected());
    EXPECT_FALSE(guides()->isMoving());
    EXPECT_EQ(undoSteps(), before);
    container()->setActiveTool(pan);
    EXPECT_FALSE(guides()->isAnyGuidelineSelected());
}

}  // namespace
