// The generic filter window: opened for every filter window class, bound by key to the running
// filter's parameters, its buttons and their guard while a filter applies, its frame in the
// settings; and a gaussian blur as a user runs it, from the menu command to undo.

#include "app/shell/TLAppController.h"
#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavElastifyTool.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavMoveTool.h"
#include "platform/TLSettings.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"
#include "tests/engine/image/LayerTreeFixture.h"
#include "tests/support/RequestRecorder.h"
#include "ui/dialogs/TLFilterController.h"

#include <QSignalSpy>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Menu texts with the ellipsis a window's command carries.
class MenuTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) == "Menu" && QByteArray(sourceText) == "GaussianBlur") return QStringLiteral("Gaussian Blur...");
        return {};
    }
};

class FilterWindowTest : public LayerTreeTest {
protected:
    // Large enough for several tiles.
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 600;

    FilterWindowTest()
    {
        image = TavImage3::createWithSize({kWidth, kHeight});
        document->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(document);
        container()->setTools({moveTool, filterTool, elastifyTool});
        container()->setActiveTool(moveTool);
        TLAppController::sharedInstance();
        raster = layer(QStringLiteral("Photo"), nullptr, TavColor(0, 0, 0, 0), TavRect(0, 0, kWidth, kHeight));
        paintPhotograph();
        image->layers().activateMerger(raster);
        endTurn();
    }
    ~FilterWindowTest() override
    {
        if (image->isFiltering()) image->sessions().cancelFilter();
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }

    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    std::shared_ptr<TavTiledBuffer> tiles() const { return raster->contentNode()->mipmapBuffer()->bufferInLevel(1); }
    QByteArray layerBytes() const { return tiles()->BMPDataInRect(TavRect(0, 0, kWidth, kHeight)); }
    // Stripes of colour with hard edges, as detailed as a photograph for a blur.
    void paintPhotograph()
    {
        constexpr uint8_t colours[4][4] = {{230, 50, 25, 255}, {25, 150, 230, 255}, {240, 230, 50, 255}, {50, 50, 64, 255}};
        for (const auto& tile : tiles()->allStorages()) {
            ASSERT_TRUE(tile->lockInRAMToWrite());
            const int left = int(tile->rectInDocumentSpace().origin.x);
            const int width = int(tile->size().width);
            for (int row = 0; row < int(tile->size().height); ++row)
                for (int column = 0; column < width; ++column)
                    std::memcpy(tile->data8() + (size_t(row) * width + column) * 4, colours[((left + column) / 20) % 4], 4);
            tile->unlock();
        }
        raster->changed();
    }
    // Starts the filter from the menu and opens the window the application controller names.
    std::unique_ptr<TLFilterController> openFilter(const QString& className)
    {
        TLAppController::sharedInstance()->startFilter(className);
        return TLFilterController::createWithNameTool(TLAppController::sharedInstance()->openWindowName(), filterTool);
    }
    std::shared_ptr<TavFilterable> runningFilter() const { return std::dynamic_pointer_cast<TavFilterable>(image->sessions().activeFilterable()); }
    // Runs the event loop until the filter session has ended.
    void finishSession() const
    {
        for (int turn = 0; turn < 1000 && image->isFiltering(); ++turn) QCoreApplication::processEvents();
    }
    static QDoubleSpinBox* spinOf(QWidget* control) { return control->findChild<QDoubleSpinBox*>(); }
    static QSlider* sliderOf(QWidget* control) { return control->findChild<QSlider*>(); }

    std::shared_ptr<TavMoveTool> moveTool = TavPresetItem::create<TavMoveTool>();
    std::shared_ptr<TavFilterTool> filterTool = TavPresetItem::create<TavFilterTool>();
    std::shared_ptr<TavElastifyTool> elastifyTool = TavPresetItem::create<TavElastifyTool>();
    std::shared_ptr<ActiveDocumentStandIn> document = std::make_shared<ActiveDocumentStandIn>();
    std::shared_ptr<TavLayer3> raster;
};

TEST_F(FilterWindowTest, EveryFilterWindowClassOpensAFormBoundToTheFiltersKeys)
{
    const auto window = openFilter("TavGaussianBlurFilter");
    EXPECT_EQ(TLAppController::sharedInstance()->openWindowName(), "TLGaussianBlurFilterController");
    ASSERT_TRUE(window);
    EXPECT_EQ(TLFilterController::filterControllerNames().size(), 34);
    for (const QString& name : TLFilterController::filterControllerNames()) {
        const auto form = TLFilterController::createWithNameTool(name, filterTool);
        ASSERT_TRUE(form) << name.toStdString();
        EXPECT_EQ(form->boundProperties(), runningFilter()->properties()) << name.toStdString();
        EXPECT_TRUE(form->controlForKey("radius")) << name.toStdString();
    }
    EXPECT_FALSE(TLFilterController::createWithNameTool("TLNoSuchController", filterTool));

    // Numbers get a slider and a spin box with the unit and decimals; option lists a combo box.
    const auto* spin = spinOf(window->controlForKey("radius"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->decimals(), 1);
    EXPECT_DOUBLE_EQ(spin->minimum(), 0.1);
    EXPECT_DOUBLE_EQ(spin->maximum(), 500);
    EXPECT_DOUBLE_EQ(spin->value(), 20);
    EXPECT_TRUE(spin->suffix().endsWith("px"));
    const auto* edges = qobject_cast<QComboBox*>(window->controlForKey("edgeMode"));
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->count(), 4);
    EXPECT_EQ(edges->currentText(), "Clamp");
    EXPECT_FALSE(window->controlForKey("iosKeyboardUnit"));
}

TEST_F(FilterWindowTest, ControlsAndResetFollowTheParameters)
{
    const auto window = openFilter("TavSurfaceBlurFilter");
    ASSERT_TRUE(window);
    const auto properties = runningFilter()->properties();
    spinOf(window->controlForKey("radius"))->setValue(40);
    EXPECT_EQ(properties->integerForKey("radius"), 40);
    qobject_cast<QComboBox*>(window->controlForKey("edgeMode"))->setCurrentIndex(2);
    EXPECT_EQ(properties->integerForKey("edgeMode"), 3);
    properties->setFloatForKey(99, "threshold");
    EXPECT_DOUBLE_EQ(spinOf(window->controlForKey("threshold"))->value(), 99);
    EXPECT_EQ(sliderOf(window->controlForKey("threshold"))->value(), std::lround((99.0 - 2) / (255 - 2) * 1000));

    window->resetClicked();
    EXPECT_EQ(properties->integerForKey("radius"), 15);
    EXPECT_EQ(properties->integerForKey("threshold"), 50);
    EXPECT_EQ(properties->integerForKey("edgeMode"), 2);
    EXPECT_DOUBLE_EQ(spinOf(window->controlForKey("radius"))->value(), 15);
    EXPECT_EQ(qobject_cast<QComboBox*>(window->controlForKey("edgeMode"))->currentText(), "Clamp");
}

TEST_F(FilterWindowTest, HoldingShowHidesThePreview)
{
    const auto window = openFilter("TavBoxBlurFilter");
    ASSERT_TRUE(window);
    const auto node = runningFilter()->firstFilterNode();
    const auto blur = node->operation();
    window->showButton()->pressed();
    EXPECT_EQ(node->operation()->className(), "TavPassthroughOperation");
    EXPECT_EQ(node->operationBak(), blur);
    window->showButton()->released();
    EXPECT_EQ(node->operation(), blur);
    EXPECT_FALSE(node->operationBak());
}

TEST_F(FilterWindowTest, CancelLeavesTheLayerAsItWas)
{
    const QByteArray before = layerBytes();
    const int steps = undoSteps();
    const auto window = openFilter("TavMedianFilter");
    ASSERT_TRUE(window);
    window->show();
    spinOf(window->controlForKey("radius"))->setValue(6);
    QSignalSpy finished(&*window, &QDialog::finished);
    window->cancelButton()->click();
    EXPECT_EQ(finished.count(), 1) << "the window ends once";
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(container()->activeTool(), moveTool);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(layerBytes(), before);
}

TEST_F(FilterWindowTest, ButtonsDoNothingForAnotherToolOrWhileApplying)
{
    const auto window = openFilter("TavGaussianBlurFilter");
    ASSERT_TRUE(window);
    window->show();
    // A window bound to a tool that is not the active one.
    const auto stranger = TLFilterController::createWithNameTool("TLGaussianBlurFilterController", TavPresetItem::create<TavFilterTool>());
    stranger->cancelClicked();
    stranger->applyClicked();
    EXPECT_TRUE(image->isFiltering());
    EXPECT_FALSE(image->sessions().isApplyingFilter());

    const int steps = undoSteps();
    runningFilter()->properties()->setFloatForKey(5, "radius");
    window->applyButton()->click();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_TRUE(image->sessions().isApplyingFilter());
    // Nothing stops or repeats an apply under way.
    window->cancelClicked();
    window->applyClicked();
    window->resetClicked();
    // The tiles still to come keep the values of those already drawn.
    spinOf(window->controlForKey("radius"))->setValue(9);
    window->close();
    EXPECT_TRUE(image->isFiltering());
    EXPECT_FLOAT_EQ(runningFilter()->properties()->floatForKey("radius"), 5);
    finishSession();
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(FilterWindowTest, TheFrameIsKeptUnderFilterWindow)
{
    {
        const auto window = openFilter("TavMedianFilter");
        window->show();
        window->resize(420, 260);
        window->move(40, 30);
        window->cancelClicked();
    }
    EXPECT_FALSE(TLSettings::objectForKey("Filter Window").toByteArray().isEmpty());
    const auto reopened = openFilter("TavMedianFilter");
    EXPECT_EQ(reopened->size(), QSize(420, 260));
}

TEST_F(FilterWindowTest, LastFilterTitles)
{
    struct Case {
        const char* className;
        const char* title;
    };
    for (const Case c : {Case{"TavFastDenoiseFilter", "Denoise"}, Case{"TavDenoiseFilter", "Uknown Filter"}, Case{"TavElastifyTool", "Elastify"},
                         Case{"TavBlurSimpleFilter", "Blur"}}) {
        filterTool->setLastFilterClass(c.className);
        EXPECT_EQ(filterTool->lastFilterName(), c.title) << c.className;
    }
    // The menu item drops the ellipsis of the command's text.
    MenuTexts texts;
    QCoreApplication::installTranslator(&texts);
    filterTool->setLastFilterClass("TavGaussianBlurFilter");
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "Gaussian Blur");
    QCoreApplication::removeTranslator(&texts);
}

// Filters > Gaussian Blur... as a user runs it: the preview follows the slider, Apply shows the
// progress bar advancing over the tiles and blurs the layer as one step, and Undo brings the
// original bytes back.
TEST_F(FilterWindowTest, GaussianBlurOfAPhotograph)
{
    const QByteArray original = layerBytes();
    const TavPoint kStripeEdge(200.5, 100.5);
    const TavColor sharp = TavImageGeometry::sampleColorInMergerAtPoint(raster, kStripeEdge).value();
    const int steps = undoSteps();
    const auto window = openFilter("TavGaussianBlurFilter");
    ASSERT_TRUE(window);
    window->show();
    // The window and its undo step carry the filter's name from the string tables, not its key.
    EXPECT_EQ(window->windowTitle(), "Gaussian Blur...");
    const auto filter = runningFilter();
    EXPECT_FALSE(filter->applying());

    std::vector<bool> redraws;
    const auto token = std::make_shared<int>(0);
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification& n) { redraws.push_back(n.objectDictionary().value("synchronously").toBool()); },
        TavCanvasRequests::TavCanvasRefreshRequest);
    QSlider* slider = sliderOf(window->controlForKey("radius"));
    slider->setValue(slider->value() + 40);
    slider->setValue(slider->value() - 40);
    document->center->removeObserver(TavObjectRef(token));
    ASSERT_EQ(redraws.size(), 2u);
    EXPECT_TRUE(redraws.front());   // the preview redraws at once
    spinOf(window->controlForKey("radius"))->setValue(20);
    // The preview is the cheap one.
    EXPECT_EQ(filter->filterOperation()->processingPhases(), 3);

    RequestRecorder progress(QStringLiteral("TLProgressUpdate"));
    window->applyButton()->click();
    finishSession();
    ASSERT_FALSE(image->isFiltering());
    const size_t tileCount = tiles()->allStorages().size();
    ASSERT_GT(tileCount, 1u);
    ASSERT_EQ(progress.received.size(), tileCount);
    for (size_t i = 0; i < tileCount; ++i) EXPECT_DOUBLE_EQ(progress.received[i].objectValue().toDouble(), double(i) / double(tileCount));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Gaussian Blur...");
    EXPECT_NE(layerBytes(), original);
    // At a stripe's edge the blur mixes in the neighbours' colours.
    const TavColor blurred = TavImageGeometry::sampleColorInMergerAtPoint(raster, kStripeEdge).value();
    EXPECT_GT(std::abs(blurred.r - sharp.r) + std::abs(blurred.g - sharp.g) + std::abs(blurred.b - sharp.b), 0.2);
    EXPECT_NEAR(blurred.a, 1, 1e-3);

    image->undoManager()->undo();
    EXPECT_EQ(layerBytes(), original);
}

}  // namespace
