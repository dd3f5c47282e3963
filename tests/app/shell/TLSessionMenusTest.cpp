// The Adjustments, Filter, Selection and View menus and the windows the application controller
// hosts for the filters, adjustments and features they start, on the loaded main window.

#include "tests/app/shell/MainWindowFixture.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocument.h"
#include "ui/dialogs/TLAdjustmentController.h"
#include "ui/dialogs/TLFilterController.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLFeatureController.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLMenuCommands.h"
#include "app/shell/TLGridControllers.h"
#include "app/shell/TLGuidelinesController.h"
#include "app/shell/TLNewImageController.h"
#include "engine/image/TavImageSelect.h"
#include "platform/TLSettings.h"
#include "model/documentmodel/TavNewImage.h"
#include "app/shell/TLColorProfileControllers.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/filters/blur/TavBlurSimpleFilter.h"
#include "engine/filters/TavFilterCatalog.h"
#include "engine/adjustments/TavAdjustmentKind.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"
#include "engine/image/TavImageFeature.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavMerger.h"
#include "engine/tools/TavFilterTool.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLButton.h"
#include "ui/dock/TLFillToolControllers.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QSpinBox>
#include <QTranslator>

namespace {

// A feature that counts what its window asked of it.
class CountingFeature : public TavImageFeature {
public:
    explicit CountingFeature(QString className, QString controllerName)
        : m_className(std::move(className)), m_controllerName(std::move(controllerName))
    {
    }
    QString featureClassName() const override { return m_className; }
    QString controllerName() const override { return m_controllerName; }
    void process() override { ++processed; }
    void cancel() override { ++cancelled; }
    void reset() override {}

    // Static, because the registered factory creates the feature and the tests hold no pointer to
    // it. The counts therefore outlive a test, and SetUp sets them back to zero.
    static inline int processed = 0;
    static inline int cancelled = 0;

private:
    QString m_className;
    QString m_controllerName;
};

const QString kTestFeatureWindow = QStringLiteral("TLTestFeatureController");

// Menu texts as a translated table gives them, with the ellipsis of a command that opens a window.
class MenuTexts : public QTranslator {
public:
    // Answers for two texts of the "Menu" context. The null string returned otherwise tells Qt
    // that there is no translation, so the remaining texts stay as they are.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) != "Menu") return {};
        if (QByteArray(sourceText) == "GaussianBlur") return QStringLiteral("Gaussian Blur...");
        if (QByteArray(sourceText) == "ApplyLastFilter") return QStringLiteral("Repeat Filter");
        return {};
    }
};

// Drives the application controller through menu items on a loaded main window. The tests validate
// or trigger an action by name and then look at the image's session state, at the window the
// controller hosts and at what the modal runner recorded.
class SessionMenusTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        TLModalRunner::shared().takePresentations();
        CountingFeature::processed = CountingFeature::cancelled = 0;
        // The plain feature controller serves as the window of the counting feature. It is
        // registered under a name of its own and removed again in TearDown, because the registry
        // is static.
        TLWindowControllerRegistry::registerControllerName(kTestFeatureWindow,
                                                           [](QWidget* parent) { return std::make_unique<TLFeatureController>(parent); });
        // The tool comes from the shared preset manager, so a filter applied in an earlier test
        // could still be its last one. Apply Last Filter has to start out with nothing to repeat.
        filterTool()->setLastFilterClass(QString());
        QCoreApplication::installTranslator(&texts);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&texts);
        // A test that stopped at a failed ASSERT can leave its filter running. It is cancelled
        // here while the image and the main window still exist.
        if (image()->isFiltering()) image()->sessions().cancelFilter();
        TLWindowControllerRegistry::unregisterControllerName(kTestFeatureWindow);
        TLModalRunner::shared().takePresentations();
        MenuBarTest::TearDown();
    }
    static TLAppController& app() { return *TLAppController::sharedInstance(); }
    // Finds the tool by its type, so its place in the container does not matter.
    static std::shared_ptr<TavFilterTool> filterTool()
    {
        for (const auto& tool : TavPresetManager::sharedInstance().toolsContainer()->tools()) {
            if (auto filter = std::dynamic_pointer_cast<TavFilterTool>(tool)) return filter;
        }
        return nullptr;
    }
    void setLayerEnabled(bool enabled) const { image()->layers().layerTypeActiveLayer()->properties()->setIntegerForKey(enabled, QStringLiteral("enabled")); }
    void setSwitches(std::initializer_list<std::pair<const char*, bool>> switches) const
    {
        for (const auto& [key, on] : switches) image()->properties()->setBoolForKey(on, QString::fromLatin1(key));
    }
    // The alert shown since the last call, as title and text.
    static QStringList alertShown()
    {
        const auto shown = TLModalRunner::shared().takePresentations();
        // Any count but one becomes a text such as "0 presentations". The comparison then fails
        // with the count in its message, and front() is not called on an empty list.
        if (shown.size() != 1) return {QStringLiteral("%1 presentations").arg(shown.size())};
        return {shown.front().text, shown.front().informativeText};
    }
    // Checks a window that floats over the main window without blocking it. The ASSERT leaves only
    // this helper, so a null session is reported but the calling test continues.
    static void expectAboveMainWindow(const QDialog* session, const TLMainWindow* mainWindow)
    {
        ASSERT_TRUE(session);
        EXPECT_EQ(session->parentWidget(), mainWindow);
        EXPECT_EQ(session->windowType(), Qt::Tool);
        EXPECT_EQ(session->windowModality(), Qt::NonModal);
        EXPECT_TRUE(session->isVisible());
    }

    MenuTexts texts;
};

TEST_F(SessionMenusTest, TheMenuRowsPassTheirClassNamesAndAHiddenLayerDisablesAllButNewAdjustmentLayers)
{
    // The order of these names is free, as they are compared as sets.
    const QStringList quickClasses{"TavBriConAdjustment",          "TavHueSaturationAdjustment",     "TavInvertAdjustment",
                                   "TavVibranceAdjustment",        "TavPosterizeAdjustment",         "TavGradientMapAdjustment",
                                   "TavShadowsHighlightsAdjustment", "TavTemperatureTintAdjustment", "TavExposureGammaAdjustment",
                                   "TavColorBalanceAdjustment",    "TavSelectiveColorAdjustment",    "TavSelectiveHSLAdjustment",
                                   "TavBlackAndWhiteAdjustment",   "TavLevelsAdjustment",            "TavCurvesAdjustment",
                                   "TavThresholdAdjustment",       "TavColorToTransparencyAdjustment", "TavAutoContrastAdjustment",
                                   "TavAutoLevelsAdjustment",      "TavAutoSaturationAdjustment",    "TavAutoLightnessAdjustment"};
    const QStringList quickOnly{"TavColorToTransparencyAdjustment", "TavAutoContrastAdjustment", "TavAutoLevelsAdjustment",
                                "TavAutoSaturationAdjustment", "TavAutoLightnessAdjustment"};
    QStringList quick;
    QStringList layers;
    for (const TavAdjustmentIdentity* row : TavAdjustmentCatalog::menuRows()) {
        const QString className = QString::fromLatin1(row->className);
        quick.append(className);
        const QString quickAction = menu_commands::quickAdjustmentAction(*row);
        EXPECT_TRUE(menu().itemForAction(quickAction)) << quickAction.toStdString();
        // Dropping the leading "Tav" and the ten letters of "Adjustment" turns
        // TavHueSaturationAdjustment into HueSaturation, hence adjustHueSaturation. BriCon is the
        // one shortened name and is spelled out, giving adjustBrightnessContrast.
        EXPECT_EQ(quickAction, "adjust" + className.mid(3).chopped(10).replace("BriCon", "BrightnessContrast"));
        const QString layerAction = menu_commands::adjustmentLayerAction(*row);
        // An empty action marks a kind that exists only as a quick adjustment; the loop over
        // quickOnly below checks which ones these are.
        if (layerAction.isEmpty()) continue;
        layers.append(className);
        // adjustHueSaturation becomes newHueSaturationAdjustmentLayer. The replacement is case
        // sensitive, and the capital A of the suffix is added after it anyway.
        EXPECT_EQ(layerAction, QString(quickAction).replace("adjust", "new") + "AdjustmentLayer");
        EXPECT_TRUE(menu().itemForAction(layerAction)) << layerAction.toStdString();
    }
    EXPECT_EQ(QSet<QString>(quick.begin(), quick.end()), QSet<QString>(quickClasses.begin(), quickClasses.end()));
    // The sets would hide a class listed twice, so the count is checked too: 21 rows, of which 5
    // are quick only and 16 also make layers.
    EXPECT_EQ(quick.size(), 21);
    EXPECT_EQ(layers.size(), 16);
    for (const QString& className : quickOnly) EXPECT_FALSE(layers.contains(className)) << className.toStdString();

    QStringList filterClasses;
    for (const TavFilterIdentity* row : TavFilterCatalog::menuRows()) {
        filterClasses.append(QString::fromLatin1(row->className));
        const QString action = QString::fromLatin1(row->menu.action);
        ASSERT_TRUE(menu().itemForAction(action)) << row->menu.action;
        // "filterGaussianBlurClicked" starts "TavGaussianBlurFilter"; the three named otherwise are pinned below.
        const QString stem = action.mid(6).chopped(7);
        // These four stems are left out of the naming rule; their classes are looked up by full
        // name after the loop.
        if (!QStringList{"SimpleSharpen", "Blur", "Perlin", "Patternize"}.contains(stem)) {
            EXPECT_EQ(row->className, "Tav" + stem + "Filter");
        }
    }
    EXPECT_EQ(filterClasses.size(), 39);
    // Equal to the number of rows, so no class appears twice.
    EXPECT_EQ(QSet<QString>(filterClasses.begin(), filterClasses.end()).size(), 39);
    for (const char* className : {"TavSharpenSimpleFilter", "TavBlurSimpleFilter", "TavPerlinFilter", "TavPatternizeFilter"})
        EXPECT_TRUE(filterClasses.contains(QString::fromLatin1(className))) << className;

    // Takes two flags because the groups part ways on a hidden layer: filters and quick
    // adjustments change that layer's pixels, while a new adjustment layer is added beside it.
    const auto expectEnabled = [this](bool filtersAndQuick, bool newLayers) {
        // A filter whose class has not registered yet is never offered.
        for (const TavFilterIdentity* row : TavFilterCatalog::menuRows()) {
            const bool registered = bool(TavLayerFilters::factoryForName(QString::fromLatin1(row->className)));
            EXPECT_EQ(validate(QString::fromLatin1(row->menu.action)), filtersAndQuick && registered) << row->menu.action;
        }
        for (const TavAdjustmentIdentity* row : TavAdjustmentCatalog::menuRows()) {
            EXPECT_EQ(validate(menu_commands::quickAdjustmentAction(*row)), filtersAndQuick) << row->className;
            if (const QString layerAction = menu_commands::adjustmentLayerAction(*row); !layerAction.isEmpty()) {
                EXPECT_EQ(validate(layerAction), newLayers) << row->className;
            }
        }
    };
    expectEnabled(true, true);
    // No adjustment layer has been made yet, so there is none to edit.
    EXPECT_FALSE(validate(QStringLiteral("editAdjustmentLayer")));
    setLayerEnabled(false);
    expectEnabled(false, true);
}

// Items whose window (or filter) does not exist yet would show nothing: each is disabled, its
// shortcut with it, and lights up as soon as what it opens registers.
TEST_F(SessionMenusTest, AnItemIsEnabledOnlyOnceWhatItOpensHasRegistered)
{
    // The table names this class, which does not exist.
    const QString pattern = QStringLiteral("TavPatternizeFilter");
    // The rest relies on this name having no factory. Should the class be registered one day, the
    // test stops here and needs another name.
    ASSERT_FALSE(TavLayerFilters::factoryForName(pattern)) << "a stand-in is needed for a filter still to come";
    EXPECT_FALSE(validate(QStringLiteral("filterPatternizeClicked")));
    EXPECT_TRUE(validate(QStringLiteral("filterGaussianBlurClicked")));
    // Any working factory will do, as validation asks only whether the name has one. The item
    // follows at once, without the menu being rebuilt.
    TavLayerFilters::registerFilter(pattern, TavLayerFilters::factoryForName(QStringLiteral("TavGaussianBlurFilter")));
    EXPECT_TRUE(validate(QStringLiteral("filterPatternizeClicked")));
    // Registering an empty factory takes the name back out, which also restores the state for
    // later tests.
    TavLayerFilters::registerFilter(pattern, {});
    EXPECT_FALSE(validate(QStringLiteral("filterPatternizeClicked")));

    // A window still to come disables its item until it registers: the match window stands in for
    // one while it is away.
    const QString match = QStringLiteral("imageMatchProfile");
    const QString matchWindow = QStringLiteral("TLMatchColorProfileViewController");
    EXPECT_TRUE(validate(match));
    TLWindowControllerRegistry::unregisterControllerName(matchWindow);
    EXPECT_FALSE(validate(match));
    // The plain controller is enough here: the item depends on the name being registered, not on
    // the kind of window behind it.
    TLWindowControllerRegistry::registerControllerName(matchWindow, [](QWidget* parent) { return std::make_unique<TLFeatureController>(parent); });
    EXPECT_TRUE(validate(match));
    TLWindowControllerRegistry::unregisterControllerName(matchWindow);
    EXPECT_FALSE(validate(match));
    // The real window goes back in. The registry outlives this test, and others open the match
    // window through it.
    TLWindowControllerRegistry::registerControllerName(matchWindow, [](QWidget* parent) { return std::make_unique<TLMatchColorProfileViewController>(parent); });

    // The resize windows are registered: their shortcuts show them.
    for (const char* resize : {"imageResizeImage", "imageResizeCanvas"}) {
        SCOPED_TRACE(resize);
        const QString action = QString::fromLatin1(resize);
        EXPECT_TRUE(validate(action));
        // Sends the keys to the window instead of triggering the action, so the shortcut itself is
        // tested. Taking the presentations in each round keeps the count at one.
        QTest::keySequence(window, item(action).shortcut());
        EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1);
    }

    // Fill hands the canvas to the fill tool, whose options bar is its window: the item follows
    // the bar's registration.
    const QString fillBar = QStringLiteral("TLFillToolController");
    EXPECT_TRUE(validate(QStringLiteral("fill")));
    TLToolOptionsRegistry::unregisterClassName(fillBar);
    EXPECT_FALSE(validate(QStringLiteral("fill")));
    // Puts the fill tool's own options bar back, so the registry ends as it was found.
    TLToolOptionsRegistry::registerClassName<TLFillToolController>(fillBar);
    EXPECT_TRUE(validate(QStringLiteral("fill")));
}

TEST_F(SessionMenusTest, FiltersOpenTheirWindowAboveTheMainWindowAndTheLastRepeatsWithoutOne)
{
    // Before any filter Apply Last Filter carries its own text and is disabled.
    EXPECT_FALSE(validate(TLMacMenu::kApplyLastFilterAction));
    // The text comes from the test's translator, because no filter has been applied yet whose name
    // the item could carry.
    EXPECT_EQ(item(TLMacMenu::kApplyLastFilterAction).text(), "Repeat Filter");

    setLayerEnabled(false);
    // Called directly, since the disabled menu item would not let the request through. The
    // controller has to refuse on its own and say why.
    app().startFilter(QStringLiteral("TavGaussianBlurFilter"));
    EXPECT_EQ(alertShown(), (QStringList{"Filter", "Cannot apply filter on this layer"}));
    EXPECT_FALSE(image()->isFiltering());
    setLayerEnabled(true);

    trigger(QStringLiteral("filterGaussianBlurClicked"));
    ASSERT_TRUE(image()->isFiltering());
    expectAboveMainWindow(app().filterController(), window);
    EXPECT_EQ(app().filterController()->objectName(), "TLGaussianBlurFilterController");
    // Ends the session from the image's side, not by a button of the window. The window has to
    // notice and go away.
    image()->sessions().cancelFilter();
    EXPECT_FALSE(app().filterController());

    // Applied, the filter names the item; repeated, it runs again as one step without a window.
    trigger(QStringLiteral("filterGaussianBlurClicked"));
    ASSERT_TRUE(image()->isFiltering());
    dynamic_cast<TLFilterController&>(*app().filterController()).applyButton()->click();
    // The filter finishes over several turns of the event loop. The limit of 1000 turns of 0.01
    // makes a filter that hangs fail the ASSERT below instead of blocking the run.
    for (int turn = 0; turn < 1000 && image()->isFiltering(); ++turn) tick(0.01);
    ASSERT_FALSE(image()->isFiltering());
    EXPECT_FALSE(app().filterController());
    EXPECT_TRUE(validate(TLMacMenu::kApplyLastFilterAction));
    // The translated menu text is "Gaussian Blur...". The ellipsis announces a window, and
    // repeating opens none, so it is dropped.
    EXPECT_EQ(item(TLMacMenu::kApplyLastFilterAction).text(), "Gaussian Blur");

    // Counted after the first application, so the one step expected below belongs to the
    // repetition.
    const int steps = image()->undoManager()->undoStepCount();
    trigger(TLMacMenu::kApplyLastFilterAction);
    for (int turn = 0; turn < 1000 && image()->isFiltering(); ++turn) tick(0.01);
    EXPECT_FALSE(app().filterController());
    EXPECT_EQ(image()->undoManager()->undoStepCount(), steps + 1);
}

// A filter with neither window nor preview that asks for a progress sheet: the blur of the menu
// with a sheet of its own.
class SheetedBlurFilter : public TavBlurSimpleFilter {
public:
    static Ptr newEmpty() { return Ptr(new SheetedBlurFilter); }
    // Without this override an empty copy would be the plain blur, which lacks the request for a
    // sheet.
    Ptr makeEmpty() const override { return newEmpty(); }
    // This value travels into the progress request, where the test finds it again as progressType
    // 1.
    int applyPopup() const override { return 1; }
};

TEST_F(SessionMenusTest, AFilterWithoutPreviewRunsUnderAProcessingSheetAndOpensNoWindow)
{
    // A function's static is initialised once per process, so running the test again does not
    // register the class a second time.
    static const bool registered = TavFilterable::registerFilterClass<SheetedBlurFilter>(QStringLiteral("TavSheetedBlurFilter"));
    ASSERT_TRUE(registered);
    // Has to exist before the filter starts, or the request would be sent with nobody recording
    // it.
    RequestRecorder progress(TavShowProgressRequest);
    app().startFilter(QStringLiteral("TavSheetedBlurFilter"));
    for (int turn = 0; turn < 1000 && image()->isFiltering(); ++turn) tick(0.01);
    EXPECT_FALSE(image()->isFiltering());
    // Exactly one request for the whole run. The ASSERT also protects the front() below.
    ASSERT_EQ(progress.received.size(), 1u);
    const QVariantMap request = progress.received.front().objectDictionary();
    EXPECT_EQ(request.value("title").toString(), QString());
    EXPECT_EQ(request.value("description").toString(), QStringLiteral("Processing..."));
    EXPECT_EQ(request.value("progressType").toInt(), 1);
    // The end of the filter took the sheet down; no window was opened.
    EXPECT_FALSE(app().isPresentingProgressSheets());
    EXPECT_FALSE(app().filterController());
}

TEST_F(SessionMenusTest, FeatureWindowsRunAsModalSheetsOrStayFreeUntilTheFeatureEnds)
{
    struct Case {
        const char* action;
        bool apply;
    };
    // One sheet is ended by its done button and the other by cancel, so both ways out are seen to
    // end the feature.
    for (const Case c : {Case{"gridSettings", true}, Case{"guidelinesSettings", false}}) {
        SCOPED_TRACE(c.action);
        TLFeatureController* shown = nullptr;
        // Runs inside trigger(), while the sheet is up. It may therefore capture locals by
        // reference, and it is the only moment at which the modal state can be observed.
        TLModalRunner::shared().scriptAnswer([&](QDialog& dialog) {
            shown = dynamic_cast<TLFeatureController*>(&dialog);
            ASSERT_TRUE(shown);
            EXPECT_TRUE(c.apply ? dynamic_cast<TLGridController*>(shown) != nullptr : dynamic_cast<TLGuidelinesController*>(shown) != nullptr);
            EXPECT_TRUE(image()->isFeaturing());
            EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
            EXPECT_EQ(dialog.parentWidget(), window);
            (c.apply ? shown->doneButton() : shown->cancelButton())->click();
        });
        trigger(QString::fromLatin1(c.action));
        // Tells only whether the answer ran and found a feature window. The pointer is not
        // followed, because the window may be gone once the sheet has ended.
        EXPECT_TRUE(shown);
        EXPECT_FALSE(image()->isFeaturing());
        EXPECT_FALSE(app().featureController());
    }
    // One sheet for each of the two cases, taken here so that the next part starts from an empty
    // record.
    EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 2);

    // The perspective grid's settings: neither a sheet nor modal.
    setSwitches({{"showHelpers", true}, {"showPerspectiveGrid", false}});
    EXPECT_FALSE(validate(QStringLiteral("perspectiveGridSettings")));
    setSwitches({{"showPerspectiveGrid", true}});
    ASSERT_TRUE(validate(QStringLiteral("perspectiveGridSettings")));
    trigger(QStringLiteral("perspectiveGridSettings"));
    // The window is open, yet the modal runner saw nothing: it was shown directly and trigger()
    // returned with the feature still running.
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
    ASSERT_TRUE(image()->isFeaturing());
    QDialog* free = app().featureController();
    ASSERT_TRUE(dynamic_cast<TLPerspectiveGridController*>(free));
    EXPECT_TRUE(free->isVisible());
    EXPECT_EQ(free->windowModality(), Qt::NonModal);
    // Ends the feature through the session, as the window has not been asked to close. It must
    // close all the same.
    image()->sessions().endFeature();
    EXPECT_FALSE(app().featureController());

    // An unknown class opens nothing and fails nothing.
    app().startFeatureAsSheetModal(QStringLiteral("TavNoSuchFeature"), true, true);
    EXPECT_FALSE(image()->isFeaturing());
    // A feature whose window no one registered ends at once, modal or not: nothing else could
    // end it, and the busy document would refuse every session after it. The match window is
    // taken away for it.
    const QString matchWindow = TLMatchColorProfileViewController::kControllerName;
    TLWindowControllerRegistry::unregisterControllerName(matchWindow);
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal);
        app().startFeatureAsSheetModal(QStringLiteral("TavMatchColorProfileFeature"), modal, modal);
        EXPECT_FALSE(image()->isFeaturing());
        EXPECT_FALSE(app().featureController());
        EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
    }
    // The window was only borrowed from the registry, so its real factory is registered again for
    // the tests that follow.
    TLWindowControllerRegistry::registerControllerName(matchWindow, [](QWidget* parent) { return std::make_unique<TLMatchColorProfileViewController>(parent); });
}

TEST_F(SessionMenusTest, AdjustmentWindowsOpenAboveTheMainWindowAndRefusalsSayWhy)
{
    // Counts layers, groups and adjustments together, so the new adjustment layer shows up as plus
    // one and its removal by undo as the old number.
    const int layers = int(image()->layers().allLayersAndGroupsAndAdjustments().size());
    trigger(QStringLiteral("newBrightnessContrastAdjustmentLayer"));
    EXPECT_EQ(int(image()->layers().allLayersAndGroupsAndAdjustments().size()), layers + 1);
    ASSERT_TRUE(image()->isLayerAdjusting());
    expectAboveMainWindow(app().adjustmentController(), window);
    EXPECT_EQ(app().adjustmentController()->objectName(), "TLBrightnessContrastAdjustmentController");
    EXPECT_EQ(app().adjustmentController()->windowTitle(), "Brightness/Contrast");
    // Undo grouping by event must still be on while the window is open; a session that left it off
    // would change how later edits are grouped.
    EXPECT_TRUE(image()->undoManager()->groupsByEvent());

    auto& layerWindow = dynamic_cast<TLAdjustmentController&>(*app().adjustmentController());
    // A clipping mask concerns an adjustment that is a layer of its own. The window of a quick
    // adjustment, further down, has no such button.
    EXPECT_TRUE(layerWindow.clippingMaskButton());
    layerWindow.applyButton()->click();
    EXPECT_FALSE(image()->isLayerAdjusting());
    EXPECT_FALSE(app().adjustmentController());
    EXPECT_TRUE(validate(QStringLiteral("editAdjustmentLayer")));
    // One undo is enough to remove the layer, so creating it and applying its settings count as a
    // single step.
    image()->undoManager()->undo();
    EXPECT_EQ(int(image()->layers().allLayersAndGroupsAndAdjustments().size()), layers);

    // A quick adjustment on the active layer's pixels.
    trigger(QStringLiteral("adjustHueSaturation"));
    ASSERT_TRUE(image()->isQuickAdjusting());
    expectAboveMainWindow(app().adjustmentController(), window);
    EXPECT_EQ(app().adjustmentController()->windowTitle(), "Hue/Saturation");
    auto& quickWindow = dynamic_cast<TLAdjustmentController&>(*app().adjustmentController());
    EXPECT_FALSE(quickWindow.clippingMaskButton());
    quickWindow.cancelButton()->click();
    EXPECT_FALSE(image()->isQuickAdjusting());
    EXPECT_FALSE(app().adjustmentController());

    // The undo took the adjustment layer away, so there is nothing to edit and the controller has
    // to refuse with an alert.
    app().startEditingAdjustmentLayer(false);
    EXPECT_EQ(alertShown(), (QStringList{"Adjustment Layer", "Cannot start editing adjustment layer"}));
    setLayerEnabled(false);
    // The layer is hidden now, which disables the menu item. The direct call shows that the
    // controller refuses by itself too.
    app().startQuickAdjustment(QStringLiteral("TavHueSaturationAdjustment"));
    EXPECT_EQ(alertShown(), (QStringList{"Adjust Layer", "Cannot adjust this layer layer"}));
    EXPECT_FALSE(app().adjustmentController());
}

TEST_F(SessionMenusTest, ViewSwitchesFollowTheirMastersAndCommandsActOnTheCanvas)
{
    const QStringList helpers{"showGuidelines", "showGrid", "showPixelGrid", "showPerspectiveGrid"};
    const QStringList snaps{"snapToGuidelines", "snapToGrid", "snapToImageBounds", "snapToImageCenter", "snapToLayerBounds", "snapToLayerCenter"};
    // Every switch the checks depend on is set explicitly, so the result does not hang on the
    // defaults of a new image.
    setSwitches({{"showHelpers", true}, {"showGuidelines", true}, {"showGrid", true}, {"showPixelGrid", false}, {"showPerspectiveGrid", false},
                 {"snap", true}, {"perspectiveGridAssist", true}});
    for (const QString& action : helpers) EXPECT_TRUE(validate(action)) << action.toStdString();
    EXPECT_TRUE(item("showGuidelines").isChecked());
    EXPECT_FALSE(item("showPixelGrid").isChecked());

    // Turning the master off disables the four items but leaves their own values alone. Their
    // check marks therefore stay, and the former view returns when the master is turned on again.
    setSwitches({{"showHelpers", false}});
    for (const QString& action : helpers) EXPECT_FALSE(validate(action)) << action.toStdString();
    EXPECT_TRUE(item("showGuidelines").isChecked());
    EXPECT_TRUE(item("showGrid").isChecked());
    EXPECT_FALSE(item("showPixelGrid").isChecked());
    EXPECT_TRUE(validate("showHelpers"));

    // Snapping: the master switch, then the perspective assist while the perspective grid is drawn.
    for (const QString& action : snaps) EXPECT_TRUE(validate(action)) << action.toStdString();
    // Snapping is on and the assist switch is set, but no perspective grid is drawn, so there is
    // nothing to assist with.
    EXPECT_FALSE(validate("perspectiveGridAssist"));
    // A visible perspective grid reverses the picture: the assist becomes available, while the
    // ordinary grid and the six other snap targets are disabled.
    setSwitches({{"showHelpers", true}, {"showPerspectiveGrid", true}});
    EXPECT_FALSE(validate("showGrid"));
    EXPECT_TRUE(validate("perspectiveGridAssist"));
    for (const QString& action : snaps) EXPECT_FALSE(validate(action)) << action.toStdString();
    // With snapping off even the assist goes, although its grid is still drawn. The master switch
    // itself must stay enabled, or snapping could not be turned on again.
    setSwitches({{"snap", false}});
    for (const QString& action : snaps) EXPECT_FALSE(validate(action)) << action.toStdString();
    EXPECT_FALSE(validate("perspectiveGridAssist"));
    EXPECT_TRUE(validate("snap"));

    // Helpers were switched on a few lines earlier, so one trigger has to leave them off.
    trigger("showHelpers");
    EXPECT_FALSE(image()->properties()->boolForKey("showHelpers"));

    // The zoom commands and the rulers have their keys.
    const std::pair<const char*, QKeySequence> keys[] = {{"zoomIn", QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                                                         {"zoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                                                         {"zoomToFit", QKeySequence(Qt::CTRL | Qt::Key_0)},
                                                         {"zoom100", QKeySequence(Qt::CTRL | Qt::Key_1)},
                                                         {"showRulers", QKeySequence(Qt::CTRL | Qt::Key_R)}};
    for (const auto& [action, key] : keys) EXPECT_EQ(item(action).shortcut(), key) << action;

    const auto canvas = controller->activeCanvas();
    // Moves the zoom away first, so that the return to exactly 1.0 is the work of the second
    // command.
    trigger("zoomIn");
    trigger("zoom100");
    EXPECT_EQ(canvas->canvasZoom(), 1.0f);

    // The lock lives in the settings and not in the image, so its start value is read and the test
    // expects the opposite, whichever it was.
    const bool locked = TLSettings::boolForKey(TLSettingViewLockZoomKey);
    trigger("lockZoom");
    EXPECT_NE(TLSettings::boolForKey(TLSettingViewLockZoomKey), locked);
    EXPECT_TRUE(validate("lockZoom"));
    EXPECT_EQ(item("lockZoom").isChecked(), !locked);

    // The rulers item shows and hides the active canvas's rulers, its check mark following them.
    const auto canvasDock = controller->activeDocument()->controller();
    ASSERT_TRUE(canvasDock);
    // Two rounds cover hiding and showing from either start and leave the rulers as they were
    // found.
    for (int round = 0; round < 2; ++round) {
        const bool shown = !canvasDock->rulersHidden();
        EXPECT_TRUE(validate("showRulers"));
        EXPECT_EQ(item("showRulers").isChecked(), shown);
        trigger("showRulers");
        // Hidden now equals shown before: each trigger has to flip the state.
        EXPECT_EQ(canvasDock->rulersHidden(), shown);
    }

    ASSERT_FALSE(canvas->mirror());
    trigger("mirror");
    EXPECT_TRUE(image()->properties()->boolForKey("mirrorView"));
    // The property set's report mirrors the canvas.
    EXPECT_TRUE(canvas->mirror());
    trigger("mirror");
    EXPECT_FALSE(canvas->mirror());

    const bool panels = app().isPanelsBarVisible();
    trigger("showPanelsBar");
    EXPECT_NE(app().isPanelsBarVisible(), panels);
    // The panels belong to the application, which the tests share, so the second trigger brings
    // them back.
    trigger("showPanelsBar");
}

TEST_F(SessionMenusTest, NewImageRunsAsAModalSheetAndMakesTheDocumentOfItsSize)
{
    const int documents = int(controller->documents().size());
    // The answer fills in the form while the sheet is up, in place of the user, and confirms it
    // with 320 x 200.
    TLModalRunner::shared().scriptAnswer([&](QDialog& dialog) {
        auto& form = dynamic_cast<TLNewImageController&>(dialog);
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog.parentWidget(), window);
        form.newImage()->properties()->setFloatForKey(320, "width");
        form.newImage()->properties()->setFloatForKey(200, "height");
        form.applyClicked();
    });
    EXPECT_TRUE(app().showNewImageController());
    // Gives the event loop time to finish what the closed sheet leaves behind; the search for a
    // remaining form below relies on it.
    tick(0.25);
    EXPECT_EQ(int(controller->documents().size()), documents + 1);
    EXPECT_EQ(image()->size(), TavSize(320, 200));
    EXPECT_TRUE(window->findChildren<TLNewImageController*>().isEmpty());
    // The next sheet starts from what was made.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingNewImageWidth), 320);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingNewImageHeight), 200);

    // The sheet counts as shown even when it is rejected, so the result is true again while the
    // number of documents stays the same.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(app().showNewImageController());
    EXPECT_EQ(int(controller->documents().size()), documents + 1);
}

}  // namespace

TEST_F(SessionMenusTest, SelectionMenuFollowsTheSelectionAndItsDisplayMode)
{
    const QStringList needSelection{QStringLiteral("deselect"), QStringLiteral("selectInvert"), QStringLiteral("expandSelection"),
                                    QStringLiteral("hardEdgesSelection"), QStringLiteral("selectTransform")};
    // The five actions need a selection and are checked together after each change of it.
    const auto expectSelectionItems = [&](bool enabled) {
        for (const QString& action : needSelection) EXPECT_EQ(validate(action), enabled) << action.toStdString();
    };
    EXPECT_TRUE(validate(QStringLiteral("selectAll")));
    expectSelectionItems(false);
    // Nothing has been selected so far, so there is no earlier selection to bring back.
    EXPECT_FALSE(validate(QStringLiteral("reselect")));

    trigger(QStringLiteral("selectAll"));
    ASSERT_TRUE(image()->select()->hasSelection());
    expectSelectionItems(true);
    trigger(QStringLiteral("deselect"));
    EXPECT_FALSE(image()->select()->hasSelection());
    expectSelectionItems(false);
    // Deselecting has stored the selection. This is an ASSERT because the trigger below would do
    // nothing on a disabled item.
    ASSERT_TRUE(validate(QStringLiteral("reselect")));
    trigger(QStringLiteral("reselect"));
    EXPECT_TRUE(image()->select()->hasSelection());
    // A stored selection does not enable Reselect while something is selected.
    EXPECT_FALSE(validate(QStringLiteral("reselect")));

    // Quick Mask and None toggle back to the marching ants; the marks follow the mode.
    const auto checked = [&](const char* action) {
        validate(QString::fromLatin1(action));
        return item(QString::fromLatin1(action)).isChecked();
    };
    // The first trigger enters the mode and the second, on the same item, leaves it. Each round
    // ends with marching ants, so the next begins from the same state.
    for (const char* toggle : {"selectionQuickMask", "selectionNone"}) {
        trigger(QString::fromLatin1(toggle));
        EXPECT_TRUE(checked(toggle)) << toggle;
        EXPECT_FALSE(checked("selectionMarchingAnts")) << toggle;
        trigger(QString::fromLatin1(toggle));
        EXPECT_TRUE(checked("selectionMarchingAnts")) << toggle;
    }

    // Layer transparency needs a selected layer; the merged picture does not.
    image()->layers().deselectLayers();
    EXPECT_FALSE(validate(QStringLiteral("alphaToSelectionNew")));
    EXPECT_TRUE(validate(QStringLiteral("mergedAlphaToSelectionNew")));

    // The modify commands ask their radius in a modal sheet.
    TavImageFeature::registerFeatureClass(QStringLiteral("TavExpandSelectionFeature"), [](const std::shared_ptr<TavImage3>&) {
        return std::make_shared<CountingFeature>(QStringLiteral("TavExpandSelectionFeature"), kTestFeatureWindow);
    });
    // Becomes true only inside the answer, so it also proves that a sheet was presented at all.
    bool sheet = false;
    TLModalRunner::shared().scriptAnswer([&](QDialog& dialog) {
        sheet = dialog.windowModality() == Qt::WindowModal && dialog.parentWidget() == window;
        if (auto* shown = dynamic_cast<TLFeatureController*>(&dialog)) shown->cancelClicked();
    });
    trigger(QStringLiteral("expandSelection"));
    EXPECT_TRUE(sheet);
    // The window has to pass the cancel on once: zero would leave the feature unaware, and two
    // would mean it was ended twice.
    EXPECT_EQ(CountingFeature::cancelled, 1);
    TLModalRunner::shared().takePresentations();
}
