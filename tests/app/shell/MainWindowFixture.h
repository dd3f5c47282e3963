#pragma once
// The main window of the application, loaded as at launch with a recording document host, on a
// virtual clock, shown and active, with one new document unless a test says otherwise.

#include "app/shell/TLMainWindow.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocumentImagePackage.h"
#include "app/shell/TLDocumentMenuViewController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLMainWindowHost.h"
#include "app/shell/TLMainWindowMenu.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"
#include "platform/TLSettings.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The recording host, with showing documents, the strip and the Window menu handed to the window
// as the application's host does.
class WindowHost : public doctest::RecordingHost {
public:
    void showDocument(const std::shared_ptr<TLDocument>& document) override
    {
        RecordingHost::showDocument(document);
        if (window) window->showDocument(document);
    }
    void reloadDocumentStrip() override
    {
        RecordingHost::reloadDocumentStrip();
        if (window) window->reloadDocumentStrip();
    }
    void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document) override
    {
        if (window) window->addDocumentToWindowMenu(document);
    }
    void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document) override
    {
        if (window) window->removeDocumentFromWindowMenu(document);
    }
    void closeMainWindow() override
    {
        RecordingHost::closeMainWindow();
        if (window) window->close();
    }
    TLMainWindow* window = nullptr;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TLSettings::setIntegerForKey(1024, TLSettingNewImageWidth);
        TLSettings::setIntegerForKey(768, TLSettingNewImageHeight);
        TLSettings::setIntegerForKey(kWhiteAndEmptyLayer, TLSettingNewImageBackground);
        TLDocumentHost::setShared(host);
        TavTimerService::install(clock);
        interface = TLMainInterface::load();
        window = &interface->mainWindow();
        // The recording host in place of the application's.
        TLDocumentHost::setShared(host);
        host->window = window;
        // A canvas area of 900 × 700 less the title strip, beside the tool bar, below the options bar
        // and left of the panels column with its gap.
        window->resize(900 + 41 + 252 + 4, 700 + 33);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The window's shortcuts answer only in the active window; Xvfb has no window manager to activate it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        tick(0.25);
        // The user's first New: the application makes no document by itself.
        if (startsWithDocument()) {
            controller->newDocument();
            tick(0.25);
        }
    }
    virtual bool startsWithDocument() const { return true; }
    void TearDown() override
    {
        host->window = nullptr;
        window = nullptr;
        interface.reset();
        for (const auto& document : controller->documents()) controller->removeDocument(document);
        controller->setActiveDocument(nullptr);
        TLDocumentHost::setShared(nullptr);
        TavTimerService::install(nullptr);
    }
    void tick(double seconds)
    {
        QCoreApplication::processEvents();
        clock->advance(seconds);
        QCoreApplication::processEvents();
    }
    // The virtual clock runs no event loop between ticks, so a processing pass of the picture
    // (after a new layer, say) advances a tile or so per tick; a press during a pass never reaches
    // the tool (it waits for the pass), so a test drags only once the picture is processed.
    void settle()
    {
        for (int ticks = 0; ticks < kMaxTicksToProcess && TavProcessingManager::sharedInstance().isProcessing(); ++ticks) tick(0.02);
        ASSERT_FALSE(TavProcessingManager::sharedInstance().isProcessing());
    }
    QImage frame() const { return window->canvasController()->glDisplayView()->grabFramebuffer(); }
    static constexpr int kMaxFramesToSettle = 30;
    static constexpr int kMaxTicksToProcess = 500;
    TavPoint viewPointOf(const TavPoint& point) const { return controller->activeCanvas()->convertPointFromDocumentSpaceToOpenGL(point); }
    static QRgb grey(int value) { return qRgb(value, value, value); }
    static bool near(QRgb got, QRgb expected)
    {
        return std::abs(qRed(got) - qRed(expected)) <= 1 && std::abs(qGreen(got) - qGreen(expected)) <= 1
               && std::abs(qBlue(got) - qBlue(expected)) <= 1;
    }
    QRgb pixelAt(const QImage& image, const TavPoint& p) const { return image.pixel(int(p.x), int(p.y)); }
    // A mouse drag in a straight line between two document points, a frame between samples.
    void dragAcross(const TavPoint& from, const TavPoint& to)
    {
        TLCanvasView* view = window->canvasController()->canvasView();
        const TavPoint start = viewPointOf(from);
        const TavPoint end = viewPointOf(to);
        const auto at = [](const TavPoint& p) { return QPoint(int(p.x), int(p.y)); };
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(start));
        constexpr int kSteps = 16;
        for (int i = 1; i <= kSteps; ++i) {
            QTest::mouseMove(view, at({start.x + (end.x - start.x) * i / kSteps, start.y + (end.y - start.y) * i / kSteps}));
            tick(0.02);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(end));
        tick(0.3);
    }
    static QList<QByteArray> layerBitmaps(const std::shared_ptr<TavImage3>& image)
    {
        QList<QByteArray> bitmaps;
        for (const auto& layer : TLDocumentImagePackage(image).pixelLayers()) bitmaps.append(layer->BMPData());
        return bitmaps;
    }

    // The new-image background of a white layer under an empty one.
    static constexpr int kWhiteAndEmptyLayer = 1;

    // Autosaves, drafts and the replacement journal go to this test's own data folder.
    ScopedDataHome dataHome;
    TemporarySettings settings;
    std::shared_ptr<WindowHost> host = std::make_shared<WindowHost>();
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TLDocumentController> controller = TLDocumentController::sharedDocumentController();
    std::unique_ptr<TLMainInterface> interface;
    TLMainWindow* window = nullptr;
};

// The main window with its menu bar, whose items the tests validate and trigger by action.
class MenuBarTest : public MainWindowTest {
protected:
    // A processing pass left running would hold back the next test's first press.
    void TearDown() override
    {
        settle();
        MainWindowTest::TearDown();
    }
    TLMacMenu& menu() const { return *window->macMenu(); }
    QAction& item(const QString& action) const
    {
        QAction* found = menu().itemForAction(action);
        EXPECT_TRUE(found) << action.toStdString();
        return *found;
    }
    bool validate(const QString& action) const { return menu().validateMenuItem(item(action)); }
    // Validation runs inside the item before its command, as for a shortcut.
    void trigger(const QString& action) const { item(action).trigger(); }
    std::shared_ptr<TavImage3> image() const { return controller->activeImage(); }
};

}  // namespace
