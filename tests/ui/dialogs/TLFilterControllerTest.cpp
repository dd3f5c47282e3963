// The filter and adjustment windows: opened for every window class, bound by key to the running
// tool's parameters, the strip and its buttons with their guards while a filter applies or a
// refresh runs, the clipping-mask button, the frame in the settings, the wind and lighting groups;
// and a gaussian blur as a user runs it, from the menu command to undo.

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
#include "tests/support/WindowManagerOnDisplay.h"
#include "tests/ui/controls/ReadableBoxes.h"
#include "engine/adjustments/TavAdjustment2.h"
#include "engine/filters/blur/TavGaussianBlurFilter.h"
#include "engine/tools/TavAdjustmentTool.h"
#include "engine/tools/TavQuickAdjustmentTool.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonWideBox.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLSliderTextFieldWideBox.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLDarkGrayView.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/dialogs/TLAdjustmentController.h"
#include "ui/dialogs/TLDialogStrip.h"
#include "ui/dialogs/TLFilterController.h"
#include "ui/dialogs/TLCurvesAdjustmentController.h"
#include "ui/dialogs/TLHueSaturationAdjustmentController.h"
#include "ui/dialogs/TLLevelsAdjustmentController.h"
#include "ui/controls/TLCurveEditorView.h"
#include "ui/controls/TLCurveWithHistogramBox.h"
#include "ui/controls/TLHistogramBox.h"
#include "ui/controls/TLStretchedImageView.h"
#include "ui/dialogs/TLLightingFilterController.h"
#include "model/documentmodel/TLDocumentController.h"
#include "ui/dialogs/TLWindFilterController.h"
#include "ui/dialogs/TLWindowController.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Menu texts with the ellipsis a window's command carries.
class MenuTexts : public QTranslator {
public:
    // Answers for one text only. The empty string returned for the rest is a null QString, on
    // which Qt asks the next translator and at last falls back to the source text, so installing
    // this changes no other caption.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) == "Menu" && QByteArray(sourceText) == "GaussianBlur") return QStringLiteral("Gaussian Blur...");
        return {};
    }
};

// A gaussian blur that cannot preview while it is edited.
class BlindBlurFilter : public TavGaussianBlurFilter {
public:
    static Ptr newEmpty() { return Ptr(new BlindBlurFilter); }
    // Creates the derived class, so an instance made through a base pointer also reports that it
    // has no editing preview.
    Ptr makeEmpty() const override { return newEmpty(); }
    bool hasEditingPreview() const override { return false; }
};

// The wind and lighting filters' selector keys on a tool of their own, for their windows.
class SelectorTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    // Hands out the public member itself: a value a test sets through selectorTool->parameters
    // reaches the window bound to this tool without any copying back.
    const std::shared_ptr<TavProperties>& properties() const override { return parameters; }

    // Starts without any keys; openSelectorWindow fills it for the window under test.
    std::shared_ptr<TavProperties> parameters = TavProperties::properties();

protected:
    // Keeps construction behind TavPresetItem::create, which is how the fixture makes its tools.
    SelectorTool() = default;
};

// Counts the paint events a view gets while it lives.
class PaintCounter : public QObject {
public:
    // The counter is no child of the view: it lives as long as the test's variable, and Qt drops
    // the event filter when it is destroyed. The int is held by reference and must outlive the
    // counter.
    PaintCounter(QWidget* view, int& paints) : m_paints(paints) { view->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++m_paints;
        // False passes the event on, so the view still paints and is only watched.
        return false;
    }

private:
    int& m_paints;
};

// The rectangle of a view in its window's main view, measured from the bottom left.
TavRect partRect(const QWidget& view, const QWidget& mainView)
{
    // mapTo needs mainView to be an ancestor of the view, as it is for each part of a window
    // measured here.
    const QRect inMain(view.mapTo(&mainView, QPoint(0, 0)), view.size());
    // Qt measures y downwards from the top, the expected rectangles upwards from the bottom. In a
    // main view 200 high, a button at y 174 with height 16 gives 200 - 174 - 16 = 10.
    return TavRect(inMain.x(), mainView.height() - inMain.y() - inMain.height(), inMain.width(), inMain.height());
}

}  // namespace

// The registration stands at file scope, so the unnamed namespace is closed before it and reopened
// after it. SelectorTool can still be named here, as members of an unnamed namespace are visible
// in the rest of the file.
TAV_REGISTER_PRESET_ITEM_CLASS(SelectorTool, false)

namespace {

// A document with one painted layer, the tools in the shared container and the move tool active.
// The container, the settings and the document controller are shared by the whole process, so the
// constructor sets them up and the destructor puts them back for the next test. Each test gets a
// new fixture and with it new tools and a new image.
class FilterWindowTest : public LayerTreeTest {
protected:
    // Large enough for several tiles.
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 600;

    FilterWindowTest()
    {
        // A frame saved by an earlier test's window would otherwise place and shape the first
        // window of this one.
        TLSettings::removeObjectForKey(TLFilterController::kFrameSettingsKey);
        image = TavImage3::createWithSize({kWidth, kHeight});
        document->image = image;
        // The application's document controller installs itself when first asked for, as a colour
        // well does: made before the stand-in, it cannot take the stand-in's place mid-test.
        TLDocumentController::sharedDocumentController();
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // The sessions run through these tools: the windows are made over filterTool,
        // adjustmentTool or quickAdjustmentTool. selectorTool is left out, so a window over it is
        // never the active tool's window.
        container()->setTools({moveTool, filterTool, elastifyTool, adjustmentTool, quickAdjustmentTool});
        // The tool to return to: the cancel test expects it to be active again once the filter has
        // ended.
        container()->setActiveTool(moveTool);
        TLAppController::sharedInstance();
        // The layer begins transparent and covers the whole image; paintPhotograph writes into its
        // tiles, so raster has to be set first.
        raster = layer(QStringLiteral("Photo"), nullptr, TavColor(0, 0, 0, 0), TavRect(0, 0, kWidth, kHeight));
        paintPhotograph();
        image->layers().activateMerger(raster);
        endTurn();
    }
    ~FilterWindowTest() override
    {
        // Several tests finish with their session still open, and a failed ASSERT leaves a test
        // early. Whatever still runs is ended here, while the tools and the document controller
        // are in place.
        if (image->isFiltering()) image->sessions().cancelFilter();
        if (image->isQuickAdjusting()) image->sessions().endQuickAdjustment();
        if (image->isLayerAdjusting()) image->sessions().endLayerAdjustment();
        // The active tool is let go before the list that holds it is emptied, and the document is
        // withdrawn last.
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }

    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    static std::shared_ptr<TavTool> activeTool() { return std::dynamic_pointer_cast<TavTool>(container()->activeTool()); }
    // Level 1 of the mipmap is the one the tests paint, compare and count tiles of.
    std::shared_ptr<TavTiledBuffer> tiles() const { return raster->contentNode()->mipmapBuffer()->bufferInLevel(1); }
    // A copy of the pixels of the full image area, taken before and after an action to show that
    // the layer is unchanged, changed or restored to the byte.
    QByteArray layerBytes() const { return tiles()->BMPDataInRect(TavRect(0, 0, kWidth, kHeight)); }
    // Stripes of colour with hard edges, as detailed as a photograph for a blur.
    void paintPhotograph()
    {
        // Four opaque colours, 4 bytes each, repeated every 80 pixels in stripes 20 wide.
        constexpr uint8_t colours[4][4] = {{230, 50, 25, 255}, {25, 150, 230, 255}, {240, 230, 50, 255}, {50, 50, 64, 255}};
        for (const auto& tile : tiles()->allStorages()) {
            // A failure leaves only this function, but since it is called from the fixture's
            // constructor, GoogleTest then skips the test body as well.
            ASSERT_TRUE(tile->lockInRAMToWrite());
            // The tile's left edge in the document is added to the column below, so stripes run on
            // across tile borders. At x 199 the index is 199 / 20 % 4 = 1, at x 200 it is 2: a
            // stripe begins at 200.
            const int left = int(tile->rectInDocumentSpace().origin.x);
            const int width = int(tile->size().width);
            // Rows lie back to back with no padding: a pixel is at (row * width + column) * 4
            // bytes.
            for (int row = 0; row < int(tile->size().height); ++row)
                for (int column = 0; column < width; ++column)
                    std::memcpy(tile->data8() + (size_t(row) * width + column) * 4, colours[((left + column) / 20) % 4], 4);
            tile->unlock();
        }
        // Announced once, after the last tile is written and unlocked.
        raster->changed();
    }
    // Starts the filter from the menu and opens the window the application controller names.
    std::unique_ptr<TLFilterController> openFilter(const QString& className)
    {
        // The start must come first: the window name read on the next line is the one chosen for
        // this filter. The result can be null, so callers check it before use.
        TLAppController::sharedInstance()->startFilter(className);
        return TLFilterController::createWithNameTool(TLAppController::sharedInstance()->openWindowName(), filterTool);
    }
    // Starts the quick adjustment and opens the window its tool names.
    std::unique_ptr<TLFilterController> openQuickAdjustment(const QString& className)
    {
        // As with a filter, the session is started first, and only then is the tool asked which
        // window belongs to the adjustment.
        image->sessions().startQuickAdjustmentWithClass(className);
        return TLFilterController::createWithNameTool(quickAdjustmentTool->controllerName(), quickAdjustmentTool);
    }
    // Null when no session runs or when the active object is not a filter, as the cast passes a
    // null on.
    std::shared_ptr<TavFilterable> runningFilter() const { return std::dynamic_pointer_cast<TavFilterable>(image->sessions().activeFilterable()); }
    // Runs the event loop until the filter session has ended.
    void finishSession() const
    {
        // An apply goes on in the event loop after the click has returned. The limit of 1000 turns
        // lets a filter that never ends fail the caller's next check instead of hanging the test.
        for (int turn = 0; turn < 1000 && image->isFiltering(); ++turn) QCoreApplication::processEvents();
    }
    static TLTextField* fieldOf(TLControlBox* box)
    {
        // Null for a box of another kind and for a null box alike, so a missing row can be caught
        // by one ASSERT on the field.
        auto* slider = dynamic_cast<TLSliderTextFieldWideBox*>(box);
        return slider ? slider->textField() : nullptr;
    }
    static TLPopUpButton2* popUpOf(TLControlBox* box)
    {
        auto* popUp = dynamic_cast<TLPopUpButtonWideBox*>(box);
        return popUp ? popUp->popupButton() : nullptr;
    }
    // A window over a tool with the given selector keys (integers unless named as switches).
    std::unique_ptr<TLFilterController> openSelectorWindow(const QString& controllerName, const QStringList& keys, const QStringList& switches = {})
    {
        // Number rows get an increment step of 1, switches get none. The properties are added to
        // the fixture's one selectorTool and before the window is made over it; a test calls this
        // once.
        for (const QString& key : keys) selectorTool->parameters->addRangedPropertyWithKey(key, key, 0, 10, 1, 1)->setIncrementStep(1);
        for (const QString& key : switches) selectorTool->parameters->addRangedPropertyWithKey(key, key, 0, 1, 0, 1);
        return TLFilterController::createWithNameTool(controllerName, selectorTool);
    }

    // Member initialisers run before the constructor's body, which is why it can hand these tools
    // to the container.
    std::shared_ptr<TavMoveTool> moveTool = TavPresetItem::create<TavMoveTool>();
    std::shared_ptr<TavFilterTool> filterTool = TavPresetItem::create<TavFilterTool>();
    std::shared_ptr<TavElastifyTool> elastifyTool = TavPresetItem::create<TavElastifyTool>();
    std::shared_ptr<TavAdjustmentTool> adjustmentTool = TavPresetItem::create<TavAdjustmentTool>();
    std::shared_ptr<TavQuickAdjustmentTool> quickAdjustmentTool = TavPresetItem::create<TavQuickAdjustmentTool>();
    std::shared_ptr<SelectorTool> selectorTool = TavPresetItem::create<SelectorTool>();
    // Installed as the shared document controller for the length of a test. Its notification
    // centre carries the canvas refresh requests that the blur test listens to.
    std::shared_ptr<ActiveDocumentStandIn> document = std::make_shared<ActiveDocumentStandIn>();
    // Set in the constructor's body by layer(), the only layer the fixture adds.
    std::shared_ptr<TavLayer3> raster;
};

// One running gaussian blur serves all the window classes: the form takes its keys from the
// running filter's properties, whatever class name is asked for, so every one of them must show a
// radius row.
TEST_F(FilterWindowTest, EveryFilterWindowClassOpensAFormBoundToTheFiltersKeys)
{
    const auto window = openFilter("TavGaussianBlurFilter");
    EXPECT_EQ(TLAppController::sharedInstance()->openWindowName(), "TLGaussianBlurFilterController");
    ASSERT_TRUE(window);
    window->show();
    // Fixes the number of classes, so adding or dropping one has to be repeated here; the loop
    // alone would not notice a class missing from the list.
    EXPECT_EQ(TLFilterController::filterControllerNames().size(), 34);
    for (const QString& name : TLFilterController::filterControllerNames()) {
        const auto form = TLFilterController::createWithNameTool(name, filterTool);
        ASSERT_TRUE(form) << name.toStdString();
        EXPECT_EQ(form->objectName(), name);
        EXPECT_EQ(form->boundProperties(), runningFilter()->properties()) << name.toStdString();
        // ASSERT, because the next line uses the field.
        ASSERT_TRUE(fieldOf(form->controlForKey("radius"))) << name.toStdString();
        EXPECT_EQ(fieldOf(form->controlForKey("radius"))->boundProperty(), runningFilter()->properties()->propertyForKey("radius"));
    }
    // An unknown name gives null, not a plain window.
    EXPECT_FALSE(TLFilterController::createWithNameTool("TLNoSuchController", filterTool));

    // Numbers get a slider box named by the key, option lists a pop-up box; the rows keep the
    // declaration order, and the first field has the focus.
    auto* radius = window->controlForKey("radius");
    EXPECT_EQ(radius->propertyName(), "radius");
    // Only the start of the text is compared, which leaves room for a unit or decimals after the
    // number.
    EXPECT_TRUE(fieldOf(radius)->text().startsWith("20")) << fieldOf(radius)->text().toStdString();
    EXPECT_EQ(window->focusWidget(), fieldOf(radius));
    auto* edges = popUpOf(window->controlForKey("edgeMode"));
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->numberOfItems(), 4);
    EXPECT_EQ(edges->selectedItem()->text(), "Clamp");
    EXPECT_LT(radius->y(), window->controlForKey("edgeMode")->y());
    // A null result: this key gets no row in the window.
    EXPECT_FALSE(window->controlForKey("iosKeyboardUnit"));
}

TEST_F(FilterWindowTest, EveryAdjustmentWindowClassOpensAFormBoundToItsParameters)
{
    const QStringList kinds{"TavBlackAndWhiteAdjustment", "TavBriConAdjustment", "TavColorBalanceAdjustment", "TavColorToTransparencyAdjustment",
                            "TavCurvesAdjustment", "TavExposureGammaAdjustment", "TavGradientMapAdjustment", "TavHueSaturationAdjustment",
                            "TavLevelsAdjustment", "TavPosterizeAdjustment", "TavSelectiveColorAdjustment", "TavSelectiveHSLAdjustment",
                            "TavShadowsHighlightsAdjustment", "TavTemperatureTintAdjustment", "TavThresholdAdjustment", "TavVibranceAdjustment"};
    // Collects the window names actually opened, to be held against the full list at the end.
    QStringList opened;
    for (const QString& kind : kinds) {
        const auto window = openQuickAdjustment(kind);
        ASSERT_TRUE(image->isQuickAdjusting()) << kind.toStdString();
        ASSERT_TRUE(window) << kind.toStdString();
        opened.append(window->objectName());
        // The cast to a reference throws when the window is not an adjustment window, which
        // GoogleTest reports as a failure of this test.
        const auto adjustment = dynamic_cast<TLAdjustmentController&>(*window).adjustment();
        ASSERT_TRUE(adjustment);
        EXPECT_EQ(window->boundProperties(), adjustment->properties()) << kind.toStdString();
        for (const TavAdjustmentParameter& row : adjustment->parameterRows())
            EXPECT_EQ(window->controlForKey(row.key)->propertyName(), row.key) << kind.toStdString();
        // One session at a time: it is closed before the next kind starts.
        image->sessions().endQuickAdjustment();
    }
    // Both lists are sorted because only their contents matter. Equal lists mean that the 16 kinds
    // open every adjustment window class; two kinds sharing one window would leave a name doubled
    // and another missing.
    opened.sort();
    QStringList names = TLAdjustmentController::adjustmentControllerNames();
    names.sort();
    EXPECT_EQ(opened, names);
}

// The captions that more than one row shown in the window carries, each once.
std::string sharedCaptions(const QWidget& window)
{
    // Every caption met goes into seen, and from its second appearance into shared, but once only:
    // "Radius" on three rows is listed a single time.
    QStringList seen;
    QStringList shared;
    // The boxes declare no meta-object of their own: found by their C++ type.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        const auto* box = dynamic_cast<const TLControlBox*>(child);
        // isVisibleTo tells whether the row would show with its window, so rows on pages that a
        // selector has hidden may repeat a caption. Boxes without a label have nothing to compare.
        if (!box || !box->isVisibleTo(&window) || !box->label()) continue;
        const QString caption = box->label()->stringValue();
        if (caption.isEmpty()) continue;
        if (seen.contains(caption) && !shared.contains(caption)) shared << caption;
        seen << caption;
    }
    // Returned as text, so a comparison with "" prints the repeated captions when it fails.
    return shared.join(QStringLiteral(", ")).toStdString();
}

// Every filter window the Filter menu opens, and every adjustment window, over its own filter or
// adjustment: each row's caption is a human title from the string tables that no other row shown
// carries, and every caption, field and pop-up is as wide as its widest content (Twirl's centre
// of 800 px, a blur's 500 px).
TEST_F(FilterWindowTest, EveryFilterWindowsRowsShowHumanCaptionsAndWholeNumbers)
{
    // The list is read at run time, so a filter added to it is covered without a change here.
    for (const QVariantMap& row : TavFilterable::getAllDicts()) {
        const QString className = row.value(QStringLiteral("uniqId")).toString();
        // The list also holds classes that may be unavailable; these are passed over.
        if (!TavFilterable::isFilterClassAvailable(className)) continue;
        // Adds the class name to any failure in this round of the loop, as the checks below do not
        // name it.
        SCOPED_TRACE(className.toStdString());
        const auto window = openFilter(className);
        // A class without a window may still have begun a session, which has to end before the
        // next class starts.
        if (!window) {
            if (image->isFiltering()) image->sessions().cancelFilter();
            continue;
        }
        window->show();
        // The helper names the offending parts, so the expected value is an empty string.
        EXPECT_EQ(readableboxes::unreadableParts(*window), "");
        EXPECT_EQ(sharedCaptions(*window), "");
        window->close();
        // Closing the window normally ends the filter; this covers a session that outlived it.
        if (image->isFiltering()) image->sessions().cancelFilter();
    }
}

TEST_F(FilterWindowTest, EveryAdjustmentWindowsRowsShowHumanCaptionsAndWholeNumbers)
{
    const QStringList kinds{"TavBlackAndWhiteAdjustment", "TavBriConAdjustment", "TavColorBalanceAdjustment", "TavColorToTransparencyAdjustment",
                            "TavCurvesAdjustment", "TavExposureGammaAdjustment", "TavGradientMapAdjustment", "TavHueSaturationAdjustment",
                            "TavLevelsAdjustment", "TavPosterizeAdjustment", "TavSelectiveColorAdjustment", "TavSelectiveHSLAdjustment",
                            "TavShadowsHighlightsAdjustment", "TavTemperatureTintAdjustment", "TavThresholdAdjustment", "TavVibranceAdjustment"};
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        const auto window = openQuickAdjustment(kind);
        ASSERT_TRUE(window);
        // Shown first, so that the rows are measured as laid out.
        window->show();
        EXPECT_EQ(readableboxes::unreadableParts(*window), "");
        window->close();
        // The session is ended here whether or not closing the window has already closed it.
        image->sessions().endQuickAdjustment();
    }
}

TEST_F(FilterWindowTest, TheStripStandsWhereTheBasesPutIt)
{
    const auto window = openFilter("TavGaussianBlurFilter");
    ASSERT_TRUE(window);
    window->show();
    const QWidget& main = *window->mainView();
    // The base's width, or more where a row's caption and value need it; the strip spans it.
    const double w = main.width();
    // The expected rectangles below are built from this width, so they hold for a window wider
    // than the base too.
    EXPECT_GE(w, TLFilterController::kWindowWidth);
    EXPECT_EQ(partRect(*window->strip()->optionsView(), main), TavRect(0, 0, w, 36));
    EXPECT_EQ(partRect(*window->strip()->separator(), main), TavRect(0, 36, w, 1));
    // Reset and Show keep to the left edge: 10 to 44, then 54 to 88, with 10 between them.
    EXPECT_EQ(partRect(*window->resetButton(), main), TavRect(10, 10, 34, 16));
    EXPECT_EQ(partRect(*window->showButton(), main), TavRect(54, 10, 34, 16));
    // Cancel and Apply keep to the right edge. In a window 420 wide Cancel spans 240 to 320 and
    // Apply 330 to 410, which leaves 10 between them and 10 at the edge.
    EXPECT_EQ(partRect(*window->cancelButton(), main), TavRect(w - 180, 10, 80, 16));
    EXPECT_EQ(partRect(*window->applyButton(), main), TavRect(w - 90, 10, 80, 16));
    EXPECT_EQ(window->resetButton()->text(), "R");
    EXPECT_EQ(window->cancelButton()->text(), "Cancel");
    EXPECT_EQ(window->applyButton()->text(), "Apply");
    EXPECT_TRUE(window->applyButton()->isImportant());
    EXPECT_FALSE(window->showButton()->image().isNull());
    // Ends this session so that the next filter can start.
    image->sessions().cancelFilter();

    // A filter that cannot preview offers no Show/Hide.
    static const bool registered = TavFilterable::registerFilterClass<BlindBlurFilter>(QStringLiteral("TavBlindBlurFilter"));
    // The flag is static, so the class is registered once per process even if the test is
    // repeated.
    ASSERT_TRUE(registered);
    // Started directly on the sessions, without the application controller; the window's class is
    // therefore named by hand on creation.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(QStringLiteral("TavBlindBlurFilter"), false);
    ASSERT_TRUE(image->isFiltering());
    const auto blind = TLFilterController::createWithNameTool("TLGaussianBlurFilterController", filterTool);
    // A missing button is null, not a disabled one, so code using showButton() has to allow for
    // that.
    EXPECT_FALSE(blind->showButton());
    image->sessions().cancelFilter();

    // Every adjustment window has one; a quick adjustment has no clipping-mask button.
    const auto quick = openQuickAdjustment("TavBriConAdjustment");
    ASSERT_TRUE(quick->showButton());
    // The quick adjustment is left running here; the fixture's destructor ends it.
    EXPECT_FALSE(dynamic_cast<TLAdjustmentController&>(*quick).clippingMaskButton());
}

TEST_F(FilterWindowTest, AnAdjustmentLayersClippingButtonFollowsTheLayer)
{
    // Makes a real adjustment layer with its own session, unlike the quick adjustments above; its
    // window comes from adjustmentTool.
    TLAppController::sharedInstance()->addAdjustmentLayer("TavBriConAdjustment");
    ASSERT_TRUE(image->isLayerAdjusting());
    const auto window = TLFilterController::createWithNameTool(adjustmentTool->controllerName(), adjustmentTool);
    auto* clipping = dynamic_cast<TLAdjustmentController&>(*window).clippingMaskButton();
    ASSERT_TRUE(clipping);
    window->show();
    // The next place in the left-hand row of the strip: Show ends at 54 + 34 = 88, and a gap of 10
    // gives 98.
    EXPECT_EQ(partRect(*clipping, *window->mainView()), TavRect(98, 10, 34, 16));
    EXPECT_FALSE(clipping->image().isNull());
    // Two clicks on the same button: the first clips the layer, the second releases it. The
    // session and the button's own state must agree after each.
    for (bool clipped : {true, false}) {
        clipping->click();
        EXPECT_EQ(image->sessions().isActiveAdjustmentLayerClippingMask(), clipped);
        EXPECT_EQ(clipping->isSelected(), clipped);
    }
    // Called directly rather than by a click; it ends the layer's session along with the window.
    window->cancelClicked();
    EXPECT_FALSE(image->isLayerAdjusting());
}

TEST_F(FilterWindowTest, ControlsAndResetFollowTheParameters)
{
    const auto window = openFilter("TavSurfaceBlurFilter");
    ASSERT_TRUE(window);
    const auto properties = runningFilter()->properties();
    // Stands for a typed value: the field passes it to the filter's property.
    fieldOf(window->controlForKey("radius"))->textFieldAction("40");
    EXPECT_EQ(properties->integerForKey("radius"), 40);
    // Selecting an item only moves the pop-up's choice; buttonAction then sends it, as a user's
    // pick would. Index 2 stores 3, so a position in the list is not the stored value.
    popUpOf(window->controlForKey("edgeMode"))->selectItemAtIndex(2);
    popUpOf(window->controlForKey("edgeMode"))->buttonAction();
    EXPECT_EQ(properties->integerForKey("edgeMode"), 3);
    // The other direction: the property is set from outside, and the bound field has to follow.
    properties->setFloatForKey(99, "threshold");
    EXPECT_TRUE(fieldOf(window->controlForKey("threshold"))->text().startsWith("99"));

    // Reset brings back the filter's starting values 15, 50 and 2 in the properties, and the
    // controls must show them without being touched.
    window->resetButton()->click();
    EXPECT_EQ(properties->integerForKey("radius"), 15);
    EXPECT_EQ(properties->integerForKey("threshold"), 50);
    EXPECT_EQ(properties->integerForKey("edgeMode"), 2);
    EXPECT_TRUE(fieldOf(window->controlForKey("radius"))->text().startsWith("15"));
    EXPECT_EQ(popUpOf(window->controlForKey("edgeMode"))->selectedItem()->text(), "Clamp");
}

TEST_F(FilterWindowTest, HoldingShowHidesThePreview)
{
    const auto window = openFilter("TavBoxBlurFilter");
    ASSERT_TRUE(window);
    window->show();
    const auto node = runningFilter()->firstFilterNode();
    // Kept to compare by identity: after the release the very same operation must be back in the
    // node, not a new one like it.
    const auto blur = node->operation();
    TLButton* show = window->showButton();
    // Only the press is sent, so the checks below see the state while the button is held: a
    // passthrough takes the blur's place and the blur waits in operationBak.
    QTest::mousePress(show, Qt::LeftButton);
    EXPECT_EQ(node->operation()->className(), "TavPassthroughOperation");
    EXPECT_EQ(node->operationBak(), blur);
    QTest::mouseRelease(show, Qt::LeftButton);
    // repaint() draws the button at once instead of waiting for the event loop, so the checks come
    // after both the release and a paint.
    show->repaint();
    EXPECT_EQ(node->operation(), blur);
    // Nothing may stay in the backup, or the node would still count as hidden.
    EXPECT_FALSE(node->operationBak());
}

TEST_F(FilterWindowTest, CancelLeavesTheLayerAsItWas)
{
    const QByteArray before = layerBytes();
    // Cancelling must leave no undo step, so the count is taken before the filter starts.
    const int steps = undoSteps();
    const auto window = openFilter("TavMedianFilter");
    ASSERT_TRUE(window);
    window->show();
    // A changed radius makes sure there is a preview to throw away.
    fieldOf(window->controlForKey("radius"))->textFieldAction("6");
    // Watches from before the click. Cancel ends the session and closes the window, and the two
    // together may report the end only once.
    QSignalSpy finished(&*window, &QDialog::finished);
    window->cancelButton()->click();
    EXPECT_EQ(finished.count(), 1) << "the window ends once";
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // The tool that was active before the filter comes back.
    EXPECT_EQ(container()->activeTool(), moveTool);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(layerBytes(), before);
}

TEST_F(FilterWindowTest, ButtonsAndClosingDoNothingForAnotherToolOrWhileApplying)
{
    const auto window = openFilter("TavGaussianBlurFilter");
    ASSERT_TRUE(window);
    window->show();
    // A window bound to a tool that is not the active one.
    const auto stranger = TLFilterController::createWithNameTool("TLGaussianBlurFilterController", TavPresetItem::create<TavFilterTool>());
    // Both calls must be ignored: this window's tool is a fresh one that is not active, while the
    // filter runs on the fixture's filterTool.
    stranger->cancelClicked();
    stranger->applyClicked();
    EXPECT_TRUE(image->isFiltering());
    EXPECT_FALSE(image->sessions().isApplyingFilter());

    const int steps = undoSteps();
    // Differs from the blur's starting value of 20, so a reset that slipped through during the
    // apply would show in the radius check below.
    runningFilter()->properties()->setFloatForKey(5, "radius");
    // The click only starts the apply: the work is still under way when it returns, which gives
    // the refused calls below their moment.
    window->applyButton()->click();
    // The title bar's close button is taken away for the length of the apply.
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_TRUE(image->sessions().isApplyingFilter());
    // Cleared so that a frame found afterwards can only come from the close event below.
    TLSettings::removeObjectForKey(TLFilterController::kFrameSettingsKey);
    // Nothing stops or repeats an apply under way.
    window->cancelClicked();
    window->applyClicked();
    window->resetClicked();
    window->showClickedDown();
    QCloseEvent close;
    // Delivered at once, as if the user had closed the window; the window has to refuse and stay.
    QCoreApplication::sendEvent(&*window, &close);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(TLSettings::objectForKey(TLFilterController::kFrameSettingsKey).isValid()) << "no frame saved";
    EXPECT_TRUE(image->isFiltering());
    EXPECT_FLOAT_EQ(runningFilter()->properties()->floatForKey("radius"), 5);
    // From here the event loop runs, and the apply finishes and closes the window by itself.
    finishSession();
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // One step, although applyClicked was called again during the apply.
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(FilterWindowTest, TheLastClosedWindowPlacesTheNextByItsTopEdge)
{
    {
        const auto window = openFilter("TavMedianFilter");
        window->show();
        // A place of the test's own, so the stored frame cannot match a default position by
        // chance.
        window->move(40, 30);
        window->close();
        EXPECT_FALSE(image->isFiltering()) << "the close box ends the filter";
        // The settings key is written out here, so a change of kFrameSettingsKey, which would lose
        // the frames users have stored, fails the test.
        const QString stored = TLSettings::objectForKey("Filter Window").toString();
        // Stored as x, y, width and height with blanks between. The position includes the window's
        // frame, the size does not.
        EXPECT_EQ(stored, TLWindowController::stringFromRect(TavRect(window->x(), window->y(), window->width(), window->height())));
        EXPECT_EQ(stored.split(' ').size(), 4);
    }
    // A taller window: the same left and top edges, its own size.
    const auto frame = TLWindowController::rectFromString(TLSettings::objectForKey("Filter Window").toString()).value();
    const auto taller = openFilter("TavSurfaceBlurFilter");
    // The check below means something only if this window is taller than the stored one: with
    // equal heights, keeping the top edge and keeping the bottom edge give the same place.
    ASSERT_GT(taller->height(), frame.size.height);
    // Screen y runs downwards, so the kept position holds the top left corner and the extra height
    // goes below it.
    EXPECT_EQ(taller->pos(), QPoint(int(frame.origin.x), int(frame.origin.y)));
}

TEST_F(FilterWindowTest, AFrameLeftOffTheScreenOpensTheNextWindowInsideIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The first frame begins beyond the left and top edges of the screen, the second far beyond
    // the right and bottom ones. The texts have the stored form, x y width height.
    for (const char* stored : {"-40.000000 -31.000000 420.000000 200.000000", "5000.000000 5000.000000 420.000000 200.000000"}) {
        TLSettings::setObjectForKey(QString::fromLatin1(stored), TLFilterController::kFrameSettingsKey);
        const auto window = openFilter("TavMedianFilter");
        window->show();
        // The frame counts only once the window is really on screen, so the check waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(area.contains(window->frameGeometry())) << stored;
        image->sessions().cancelFilter();
    }
}

// Rows taller than the screen scroll, and the strip with Apply and Cancel stays on screen.
TEST_F(FilterWindowTest, RowsTallerThanTheScreenScrollAboveTheStrip)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList keys;
    // Adds rows until their boxes together exceed the screen by at least 200 pixels. With a work
    // area 1000 high and boxes of 30, that is 40 rows, so the test does not depend on the display.
    for (int row = 0; keys.size() * int(TLSliderTextFieldWideBox::kBoxHeight) < area.height() + 200; ++row) keys.append(QStringLiteral("value%1").arg(row));
    const auto window = openSelectorWindow(QStringLiteral("TLGaussianBlurFilterController"), keys);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    // Mapped to screen coordinates, as the button sits in the strip and must be reachable without
    // scrolling.
    EXPECT_TRUE(area.contains(QRect(window->applyButton()->mapToGlobal(QPoint(0, 0)), window->applyButton()->size())));
    const auto* scroller = window->mainView()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    // A short window takes its rows' height and shows no scroll bar.
    const auto median = openFilter("TavMedianFilter");
    median->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(median.get()));
    // The scroll area is there in a short window too; only its bar stays hidden.
    EXPECT_FALSE(median->mainView()->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
    image->sessions().cancelFilter();
}

TEST_F(FilterWindowTest, UnderAWindowManagerAFilterWindowReopensOnItsFrame)
{
    // Runs until the end of the test. Without a window manager a window has no frame, and the
    // difference between its frame and its content would not be tested.
    WindowManagerOnDisplay manager;
    ASSERT_TRUE(manager.isRunning()) << "the window manager frames the windows";
    QList<QPoint> origins;
    // The first window opens with no stored frame, the second and third from the frame saved by
    // the one before. An error of a title bar's height in saving or placing would move each window
    // a little further.
    for (int opening = 0; opening < 3; ++opening) {
        const auto window = openFilter("TavMedianFilter");
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Exposed is not yet framed: the manager adds its decoration a moment later, and only then
        // does the frame differ from the content.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() != window->geometry(); }, 5000));
        origins.append(window->frameGeometry().topLeft());
        window->close();
        // Lets the event loop finish the session before the next opening.
        finishSession();
    }
    // All three corners must equal the first.
    EXPECT_EQ(origins, QList<QPoint>(3, origins.front()));
}

TEST_F(FilterWindowTest, TheWindModeSwapsTheAngleAndCentreGroups)
{
    // The window is opened over the selector tool, so no filter has to run and the test sets the
    // keys itself.
    const auto window = openSelectorWindow(TLWindFilterController::kControllerName, {"mode", "angle", "centerX", "centerY", "length"});
    auto& wind = dynamic_cast<TLWindFilterController&>(*window);
    EXPECT_EQ(wind.angleView()->objectName(), "angleView");
    EXPECT_TRUE(wind.angleView()->isAncestorOf(window->controlForKey("angle")));
    EXPECT_TRUE(wind.centerView()->isAncestorOf(window->controlForKey("centerY")));
    const auto& properties = selectorTool->parameters;
    // Mode 1 comes again at the end to show that the swap also works backwards.
    for (int mode : {1, 2, 3, 1}) {
        properties->setIntegerForKey(mode, "mode");
        // isVisibleTo gives the right answer although this window is never shown.
        EXPECT_EQ(wind.angleView()->isVisibleTo(&wind), mode == 1) << mode;
        EXPECT_EQ(wind.centerView()->isVisibleTo(&wind), mode != 1) << mode;
        // A row outside both groups stays in every mode.
        EXPECT_TRUE(window->controlForKey("length")->isVisibleTo(&wind));
    }
}

TEST_F(FilterWindowTest, TheWindFilterOpensTheWindWindowOverItsOwnProperties)
{
    const auto window = openFilter("TavWindFilter");
    auto* wind = dynamic_cast<TLWindFilterController*>(window.get());
    ASSERT_TRUE(wind);
    const auto filter = runningFilter();
    ASSERT_TRUE(filter);
    // The angle group shows before anything is set, as the filter starts.
    EXPECT_TRUE(wind->angleView()->isVisibleTo(wind));
    // Set on the running filter's properties, not on the window: the groups must follow them.
    filter->properties()->setIntegerForKey(2, "mode");
    EXPECT_FALSE(wind->angleView()->isVisibleTo(wind));
    EXPECT_TRUE(wind->centerView()->isVisibleTo(wind));
    image->sessions().cancelFilter();
}

TEST_F(FilterWindowTest, OnlyTheActiveLightsGroupsShow)
{
    QStringList keys{"active"}, switches;
    for (int n = 1; n <= 5; ++n) {
        // Five lights with the same three keys each, told apart by the number at the end of the
        // key.
        keys << QString::asprintf("type%d", n) << QString::asprintf("hotspot%d", n);
        switches << QString::asprintf("enabled%d", n);
    }
    const auto window = openSelectorWindow(TLLightingFilterController::kControllerName, keys, switches);
    auto& lighting = dynamic_cast<TLLightingFilterController&>(*window);
    const auto& properties = selectorTool->parameters;
    EXPECT_EQ(lighting.lightAView(3)->objectName(), "ligh3AView");
    // Which groups of which lights show: main, A and B per light.
    const auto shown = [&] {
        // Three marks per light, in the order main, A, B. Light 3 has the marks at 6, 7 and 8, so
        // "......11......." means its main and A groups are shown and nothing else.
        QString groups;
        for (int n = 1; n <= 5; ++n)
            for (QWidget* group : {lighting.lightView(n), lighting.lightAView(n), lighting.lightBView(n)})
                groups += group->isVisibleTo(&lighting) ? '1' : '.';
        return groups;
    };
    struct Step {
        const char* key;
        int value;
        const char* groups;
    };
    // The steps build on one another. The switch for light 3 is set while light 1 is active and
    // shows only at the second step; its type stays 2, so turning it off and on again brings all
    // three groups back.
    const Step steps[] = {
        {"enabled3", 1, "1.............."},  // light 1 active, off
        {"active", 3, "......11......."},
        {"type3", 2, "......111......"},    // a spot light shows its B group
        {"enabled3", 0, "......1........"},  // off: the main group stays
        {"enabled3", 1, "......111......"},
        {"active", 4, ".........1....."},
        {"type2", 2, ".........1....."},    // another light's type changes nothing visible
        {"active", 7, "..............."},   // no such light
    };
    for (const Step& step : steps) {
        properties->setIntegerForKey(step.value, step.key);
        // The whole string is compared, so a group showing for the wrong light fails as well.
        EXPECT_EQ(shown(), step.groups) << step.key << " " << step.value;
    }
    EXPECT_TRUE(lighting.lightBView(3)->isAncestorOf(window->controlForKey("hotspot3")));
}

TEST_F(FilterWindowTest, RangeAndChannelAdjustmentsShowThePageTheirSelectorChooses)
{
    struct Case {
        const char* kind;
        int range;
        const char* shownPage;  // null: none
        // Most adjustments choose their page by "range"; Levels names its own key.
        const char* selector = "range";
    };
    // First, last and middle values of the selectors, each on a newly opened window.
    const Case cases[] = {
        {"TavLevelsAdjustment", 1, "masterView", "channel"}, {"TavLevelsAdjustment", 5, "alphaView", "channel"},
        {"TavColorBalanceAdjustment", 1, "shadowsView"},   {"TavColorBalanceAdjustment", 2, "midtonesView"},
        {"TavColorBalanceAdjustment", 3, "highlightsView"}, {"TavSelectiveColorAdjustment", 1, "masterView"},
        {"TavSelectiveColorAdjustment", 10, "blacksView"},  {"TavSelectiveHSLAdjustment", 1, nullptr},
        {"TavSelectiveHSLAdjustment", 4, "greensView"},     {"TavHueSaturationAdjustment", 9, "neutralsView"},
    };
    for (const Case& c : cases) {
        const auto window = openQuickAdjustment(c.kind);
        ASSERT_TRUE(window) << c.kind;
        // Selective HSL's range starts at reds; a stored 1 still reaches the window.
        const auto range = window->boundProperties()->propertyForKey(c.selector);
        // Lowers the minimum only where it stands above the wanted value, so that the value set
        // next is not held back by it. With a minimum of 2, range 1 lowers it to 1 and range 4
        // leaves it alone.
        range->setMinimumValue(std::min(range->minimumValue(), float(c.range)));
        window->boundProperties()->setIntegerForKey(c.range, c.selector);
        QStringList shown;
        // Pages are found by their object names ending in "View"; the "RangeView" bands are left
        // out. The full list is compared, so a second page left showing fails too.
        for (QWidget* view : window->mainView()->findChildren<QWidget*>())
            if (view->objectName().endsWith("View") && !view->objectName().endsWith("RangeView") && view->isVisibleTo(&*window))
                shown.append(view->objectName());
        EXPECT_EQ(shown, c.shownPage ? QStringList{c.shownPage} : QStringList{}) << c.kind << " " << c.range;
        image->sessions().endQuickAdjustment();
    }
}

TEST_F(FilterWindowTest, HueSaturationColorizesOnItsOwnPage)
{
    const auto window = openQuickAdjustment("TavHueSaturationAdjustment");
    auto& hue = dynamic_cast<TLHueSaturationAdjustmentController&>(*window);
    const auto& properties = hue.boundProperties();
    // A null view counts as not shown, so the results of findChild can be passed straight in.
    const auto visible = [&](const QWidget* view) { return view && view->isVisibleTo(&hue); };
    const auto page = [&](const char* name) { return hue.mainView()->findChild<QWidget*>(name); };
    ASSERT_TRUE(hue.rangeBox() && hue.colorizeView() && hue.hueRangeLabel());
    // Range 3 is the yellows: band and keys must belong to the same colour.
    EXPECT_TRUE(hue.rangeView(3)->isAncestorOf(hue.controlForKey("yellowsHueInnerRangeMin")));

    // A colour page brings its band and the label; master and the tonal ranges do not.
    for (int range = 1; range <= 10; ++range) {
        properties->setIntegerForKey(range, "range");
        // Ranges 2 to 7 are the six colours; 1 and 8 to 10 have neither band nor label.
        const bool colour = range >= 2 && range <= 7;
        EXPECT_EQ(visible(hue.hueRangeLabel()), colour) << range;
        // All six bands are looked at for each range, which also catches the band of the previous
        // one staying behind.
        for (int band = 2; band <= 7; ++band) EXPECT_EQ(visible(hue.rangeView(band)), band == range) << range;
        EXPECT_FALSE(visible(hue.colorizeView()));
        EXPECT_TRUE(visible(hue.rangeBox()));
    }
    // Colorize: its page only, whatever the range, and no range pop-up.
    properties->setIntegerForKey(3, "range");
    properties->setBoolForKey(true, "colorize");
    EXPECT_TRUE(visible(hue.colorizeView()));
    EXPECT_FALSE(visible(hue.rangeBox()));
    EXPECT_FALSE(visible(page("yellowsView")));
    EXPECT_FALSE(visible(hue.rangeView(3)));
    EXPECT_FALSE(visible(hue.hueRangeLabel()));
    // The range may change while colorize is on, but nothing of it shows until colorize is off
    // again; then the page is the cyans of range 5, not the yellows of range 3.
    properties->setIntegerForKey(5, "range");
    EXPECT_FALSE(visible(page("cyansView")));
    properties->setBoolForKey(false, "colorize");
    EXPECT_TRUE(visible(page("cyansView")));
    EXPECT_TRUE(visible(hue.rangeView(5)));
    EXPECT_TRUE(visible(hue.rangeBox()));
    EXPECT_FALSE(visible(hue.colorizeView()));
}

TEST_F(FilterWindowTest, LevelsAndCurvesTakeTheirHistogramsOnlyWhileLoading)
{
    {
        const auto window = openQuickAdjustment("TavLevelsAdjustment");
        auto& levels = dynamic_cast<TLLevelsAdjustmentController&>(*window);
        const auto adjustment = levels.adjustment();
        // Already there when the window has just been opened, before anything is chosen or shown.
        ASSERT_TRUE(adjustment->histogram()) << "counted while loading";
        // Keeps each channel's picture to compare by identity further down.
        std::vector<TavBitmapImage> shown;
        for (int channel = 1; channel <= 5; ++channel) {
            TLHistogramBox* box = levels.histogramBox(channel);
            ASSERT_TRUE(box) << channel;
            EXPECT_FALSE(box->histogramImageView()->image().isNull()) << channel;
            // Channels count from 1, the names from 0: channel 2 is the red page.
            const char* pages[] = {"masterView", "redView", "greenView", "blueView", "alphaView"};
            EXPECT_TRUE(levels.mainView()->findChild<QWidget*>(pages[channel - 1])->isAncestorOf(box)) << channel;
            shown.push_back(box->histogramImageView()->image());
        }
        EXPECT_EQ(levels.histogramBox(2)->objectName(), "redHistogramBox");
        EXPECT_EQ(levels.histogramBox(2)->propertyName(), "minRLevel");
        // Choosing channels and changing levels takes no new pictures.
        const auto counted = adjustment->histogram();
        // Ends on the master channel, whose black level is changed next.
        for (int channel : {2, 5, 1}) levels.boundProperties()->setIntegerForKey(channel, "channel");
        levels.boundProperties()->setIntegerForKey(40, "blackLevel");
        // The same histogram object as before, so nothing was counted again.
        EXPECT_EQ(adjustment->histogram(), counted);
        for (int channel = 1; channel <= 5; ++channel)
            EXPECT_TRUE(levels.histogramBox(channel)->histogramImageView()->image().isSameImage(shown[channel - 1])) << channel;
        // The session must end before the curves adjustment can start on the same image.
        image->sessions().endQuickAdjustment();
    }

    const auto window = openQuickAdjustment("TavCurvesAdjustment");
    auto& curves = dynamic_cast<TLCurvesAdjustmentController&>(*window);
    TLCurveWithHistogramBox* box = curves.curveBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->margin(), 10);
    ASSERT_EQ(box->histogramImages().size(), 5);
    const auto counted = curves.adjustment()->histogram();
    ASSERT_TRUE(counted);
    curves.boundProperties()->setIntegerForKey(3, "channel");
    // Five pictures are kept from loading; channel 3 shows the one at index 2.
    EXPECT_TRUE(box->histogramImageView()->image().isSameImage(box->histogramImages()[2])) << "the chosen channel's picture";
    EXPECT_EQ(curves.adjustment()->histogram(), counted);

    // A change of the curves object repaints the editor, once the shown window has settled.
    window->show();
    // A window not yet on screen gets no paint events, so it is waited for.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    int paints = 0;
    // Declared after paints and the window, so it is destroyed before both.
    PaintCounter counter(box->curveEditorView(), paints);
    // Showing a window brings late paints of its own. Up to 20 rounds of 30 ms wait for one
    // without any paint, after which a paint can be put down to the notification.
    for (int settling = 0; settling < 20; ++settling) {
        paints = 0;
        QTest::qWait(30);
        if (paints == 0) break;
    }
    TavNotificationCenter::defaultCenter()->postNotificationName(TavAdjustment2::TavAdjustmentObjectDidChangeNotification);
    QTest::qWait(30);
    // At least one: how many paint events Qt makes of an update is not fixed.
    EXPECT_GE(paints, 1);
}

TEST_F(FilterWindowTest, LastFilterTitles)
{
    struct Case {
        const char* className;
        const char* title;
    };
    for (const Case c : {Case{"TavFastDenoiseFilter", "Denoise"}, Case{"TavDenoiseFilter", "Uknown Filter"}, Case{"TavElastifyTool", "Elastify"},
                         Case{"TavBlurSimpleFilter", "Blur"}}) {
        // The name is looked up from the class set last, so no filter has to run. One class gets
        // the fallback title and one is a tool, not a filter.
        filterTool->setLastFilterClass(c.className);
        EXPECT_EQ(filterTool->lastFilterName(), c.title) << c.className;
    }
    // The menu item drops the ellipsis of the command's text.
    MenuTexts texts;
    // Installed for the whole application, so it is removed again below before the object goes out
    // of scope.
    QCoreApplication::installTranslator(&texts);
    filterTool->setLastFilterClass("TavGaussianBlurFilter");
    // The translator gives "Gaussian Blur..." and the title comes out without the three dots.
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "Gaussian Blur");
    QCoreApplication::removeTranslator(&texts);
}

// Filters > Gaussian Blur... as a user runs it: the preview follows the slider, Apply shows the
// progress bar advancing over the tiles and blurs the layer as one step, and Undo brings the
// original bytes back.
TEST_F(FilterWindowTest, GaussianBlurOfAPhotograph)
{
    // Taken before the filter starts; the undo at the end is held against it.
    const QByteArray original = layerBytes();
    // The middle of pixel (200, 100), the first of its stripe: x 200 gives colour 2, its left
    // neighbour at 199 colour 1. A blur has to change it.
    const TavPoint kStripeEdge(200.5, 100.5);
    const TavColor sharp = TavImageGeometry::sampleColorInMergerAtPoint(raster, kStripeEdge).value();
    // The whole run, drag, typed value and apply, may add just one step to this count.
    const int steps = undoSteps();
    const auto window = openFilter("TavGaussianBlurFilter");
    ASSERT_TRUE(window);
    window->show();
    // The window and its undo step carry the filter's name from the string tables, not its key.
    EXPECT_EQ(window->windowTitle(), "Gaussian Blur...");
    const auto filter = runningFilter();
    EXPECT_FALSE(filter->applying());

    // One entry per refresh request, true when it asked for a synchronous redraw.
    std::vector<bool> redraws;
    // Serves only as the observer's identity, by which it is removed again.
    const auto token = std::make_shared<int>(0);
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification& n) { redraws.push_back(n.objectDictionary().value("synchronously").toBool()); },
        TavCanvasRequests::TavCanvasRefreshRequest);
    // A drag along the radius slider.
    auto* slider = dynamic_cast<TLSliderTextFieldWideBox*>(window->controlForKey("radius"))->slider();
    // From a quarter to half of the slider's width, so the value really moves.
    const QPoint from(slider->width() / 4, slider->height() / 2), to(slider->width() / 2, slider->height() / 2);
    // A move names no button as its cause but reports the left one as held, and the release
    // reports none held; a drag is recognised by this.
    QMouseEvent press(QEvent::MouseButtonPress, from, slider->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, slider->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the event is handled, so the requests of the drag are already
    // recorded on the next line.
    for (QMouseEvent* event : {&press, &move, &release}) QCoreApplication::sendEvent(slider, event);
    // Needed before the check below, as none_of is true for an empty list.
    ASSERT_FALSE(redraws.empty());
    // While dragged the preview is asked for tile by tile, which the next value may cancel; a
    // typed value redraws it at once.
    EXPECT_TRUE(std::none_of(redraws.begin(), redraws.end(), [](bool synchronously) { return synchronously; }));
    // The drag has moved the radius off its starting value of 20, which makes typing 20 further
    // down a real change.
    EXPECT_NE(filter->properties()->floatForKey("radius"), 20);
    redraws.clear();
    fieldOf(window->controlForKey("radius"))->textFieldAction("20");
    // The observer writes to redraws by reference, so it is removed as soon as the preview part is
    // done, and the apply's own refreshes are not recorded.
    document->center->removeObserver(TavObjectRef(token));
    ASSERT_FALSE(redraws.empty());
    EXPECT_TRUE(redraws.back());
    // The preview is the cheap one.
    EXPECT_EQ(filter->filterOperation()->processingPhases(), 3);

    // Listens from before the click, so the first tile's update is not missed.
    RequestRecorder progress(QStringLiteral("TLProgressUpdate"));
    window->applyButton()->click();
    finishSession();
    ASSERT_FALSE(image->isFiltering());
    const size_t tileCount = tiles()->allStorages().size();
    // With a single tile the progress would be one update at 0 and would show no advance.
    ASSERT_GT(tileCount, 1u);
    ASSERT_EQ(progress.received.size(), tileCount);
    // Each update gives the share done before its tile: with 4 tiles 0, 0.25, 0.5 and 0.75. The
    // value 1 is never sent.
    for (size_t i = 0; i < tileCount; ++i) EXPECT_DOUBLE_EQ(progress.received[i].objectValue().toDouble(), double(i) / double(tileCount));
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Gaussian Blur...");
    EXPECT_NE(layerBytes(), original);
    // At a stripe's edge the blur mixes in the neighbours' colours.
    const TavColor blurred = TavImageGeometry::sampleColorInMergerAtPoint(raster, kStripeEdge).value();
    // The differences of the three colour channels are added up, so it does not matter which of
    // them the neighbouring stripe changes.
    EXPECT_GT(std::abs(blurred.r - sharp.r) + std::abs(blurred.g - sharp.g) + std::abs(blurred.b - sharp.b), 0.2);
    // The stripes are opaque and the point lies well inside the layer, so blurring them must leave
    // the alpha at 1.
    EXPECT_NEAR(blurred.a, 1, 1e-3);

    // One undo has to be enough, as the apply was one step.
    image->undoManager()->undo();
    EXPECT_EQ(layerBytes(), original);
}

}  // namespace
