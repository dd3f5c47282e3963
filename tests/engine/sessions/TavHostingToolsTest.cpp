/*
 * Checks that the filter and adjustment tools stand in for whatever is being edited: name,
 * parameters, colour, preview switches and pointer events come from or go to the running filter or
 * adjustment. With no edit running they answer a placeholder name and null, and ignore the calls.
 * A counting adjustment, registered by name, records what reaches it, and an observer on the
 * document's notification centre collects the refresh requests that the tools send. Each edit is
 * opened through the image's sessions or the app controller, and most are closed by switching to
 * the paint tool.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/canvas/TavEvent.h"
#include "app/shell/TLAppController.h"
#include "engine/adjustments/TavAdjustment2.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/values/TavColorPresetItem.h"

namespace {

// An adjustment with a window and a colour whose preview switches and pointer events are counted.
class PreviewSwitchAdjustment : public TavAdjustment2 {
public:
    static inline const QString kClassName = QStringLiteral("PreviewSwitchAdjustment");
    // Static because the session creates the adjustment from its class name, so the counts have to
    // be readable without the instance. They outlive a test and are set to zero by the fixture's
    // constructor.
    static inline int shows = 0, hides = 0, parameterReads = 0, events = 0;
    // Starts out red, so a test that sets another colour can tell that its own object arrived.
    std::shared_ptr<TavPropertyObject> picked = TavColorPresetItem::createWithColor(TavColor(1, 0, 0, 1));
    static Ptr newEmpty() { return Ptr(new PreviewSwitchAdjustment); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString type() const override { return QStringLiteral("levels"); }
    QString adjustmentName() const override { return QStringLiteral("Levels"); }
    QString adjustmentOperationClass() const override { return QStringLiteral("TavInvertOperation"); }
    QString controllerName() const override { return QStringLiteral("TLLevelsController"); }
    void resetAdjustments() override {}
    void applyQuickAdjustment() override {}
    void showPreview() override { ++shows; }
    void hidePreview() override { ++hides; }
    // Counts how often the adjustment is told that its parameters are out of date, which the tool
    // does on each preview switch.
    void invalidateParameters() override { ++parameterReads; }
    // Begin, move and end share one counter, so a full stroke adds 3.
    void beginWithEvent(const std::shared_ptr<TavEvent>&, TavPoint) override { ++events; }
    void moveWithEvent(const std::shared_ptr<TavEvent>&, TavPoint) override { ++events; }
    void endWithEvent(const std::shared_ptr<TavEvent>&, TavPoint) override { ++events; }
    bool needsColor() const override { return true; }
    std::shared_ptr<TavPropertyObject> color() const override { return picked; }
    void setColor(const std::shared_ptr<TavPropertyObject>& color) override { picked = color; }

protected:
    PreviewSwitchAdjustment() = default;
};

// Registered while the program's static objects are initialised, so the class can be started by
// name in each test. The factory needs only the image and ignores the layer it is given.
[[maybe_unused]] const bool previewSwitchRegistered = TavEditableAdjustment::registerAdjustmentClass(
    PreviewSwitchAdjustment::kClassName, [](const TavMerger::ImagePtr& image, const TavMerger::Ptr&) -> TavMerger::Ptr {
        return TavMerger::createWithImage<PreviewSwitchAdjustment>(image);
    });

}  // namespace

class HostingToolsTest : public SessionTest {
protected:
    // The observer is added before any edit starts, so the list also catches a refresh sent by the
    // start itself. Tests that expect exactly two entries rely on the start sending none.
    HostingToolsTest()
    {
        PreviewSwitchAdjustment::shows = PreviewSwitchAdjustment::hides = PreviewSwitchAdjustment::parameterReads = 0;
        PreviewSwitchAdjustment::events = 0;
        document->center->addObserverSelectorNameObject(
            TavObjectRef(refreshToken),
            [this](const TavNotification& n) { refreshes.append(n.objectDictionary().value(QStringLiteral("synchronously")).toBool()); },
            TavCanvasRequests::TavCanvasRefreshRequest);
    }

    // Only identifies the observer to the notification centre; the number it holds is never read.
    std::shared_ptr<int> refreshToken = std::make_shared<int>(0);
    // "synchronously" of each refresh request, in order.
    QList<bool> refreshes;
};

TEST_F(HostingToolsTest, OutsideAnEditTheToolsAreNamelessWithoutColourAndPreviewsDoNothing)
{
    // The placeholder shows that the tools have no name of their own to show while nothing is
    // hosted.
    EXPECT_EQ(filterTool->name(), "???");
    EXPECT_EQ(adjustmentTool->name(), "???");
    EXPECT_EQ(quickAdjustmentTool->name(), "???");
    EXPECT_FALSE(filterTool->needsColor());
    EXPECT_EQ(filterTool->colorItem(), nullptr);
    EXPECT_FALSE(quickAdjustmentTool->needsColor());
    EXPECT_EQ(quickAdjustmentTool->colorItem(), nullptr);
    EXPECT_FALSE(filterTool->supportsPreview());
    EXPECT_EQ(filterTool->properties(), nullptr);
    EXPECT_EQ(adjustmentTool->properties(), nullptr);
    EXPECT_EQ(quickAdjustmentTool->properties(), nullptr);
    // With nothing to preview these calls must end before the refresh request; the empty list
    // below proves that they do.
    filterTool->hidePreview();
    quickAdjustmentTool->hidePreview();
    adjustmentTool->showPreview();
    EXPECT_TRUE(refreshes.isEmpty());
    // The library's name is what the tools file and copies keep.
    filterTool->setNameQuiet(QStringLiteral("Filter"));
    EXPECT_EQ(filterTool->dictionaryValue().value(QStringLiteral("name")), "Filter");
    // The qualified call goes past the tool's own name(), which would answer the placeholder, and
    // reads the name that was stored. The copy must carry that one.
    EXPECT_EQ(filterTool->copy()->TavPresetItem::name(), "Filter");
    // The casts give the four tool types one common pointer type, without which the braced list
    // would not compile.
    for (const auto* tool : {static_cast<TavTool*>(filterTool.get()), static_cast<TavTool*>(adjustmentTool.get()),
                             static_cast<TavTool*>(quickAdjustmentTool.get()), static_cast<TavTool*>(featureTool.get())})
        EXPECT_FALSE(tool->saveAllowedWhenActive());
}

TEST_F(HostingToolsTest, TheFilterToolGoesByTheRunningFilterAndRedrawsAtOnceOnEachSwitch)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    ASSERT_EQ(activeTool(), filterTool);
    EXPECT_EQ(filterTool->name(), "Gaussian Blur") << "without the dots";
    EXPECT_TRUE(filterTool->supportsPreview());
    ASSERT_TRUE(filterTool->properties());
    EXPECT_EQ(filterTool->properties(), image->sessions().activeFilterable()->properties()) << "the filter's parameters, not the tool's";
    // The qualified call reaches the parameters stored in the tool itself. They have to be another
    // object, or editing the filter would change the tool's preset.
    EXPECT_NE(filterTool->properties(), filterTool->TavPresetItem::properties());
    filterTool->hidePreview();
    filterTool->showPreview();
    // One request for each switch, both synchronous, so the canvas is redrawn while the button is
    // still held.
    EXPECT_EQ(refreshes, QList<bool>({true, true}));
    image->sessions().endFilter();
}

TEST_F(HostingToolsTest, HoldingTheQuickAdjustmentsPreviewButtonHidesItsEffectUntilReleased)
{
    image->sessions().startQuickAdjustmentWithClass(PreviewSwitchAdjustment::kClassName);
    ASSERT_EQ(activeTool(), quickAdjustmentTool);
    // The session hands out a more general type, so the cast is needed to reach the adjustment's
    // name.
    const auto adjustment = std::dynamic_pointer_cast<TavEditableAdjustment>(image->sessions().activeQuickAdjustment());
    ASSERT_TRUE(adjustment);
    EXPECT_FALSE(adjustment->adjustmentName().isEmpty());
    EXPECT_EQ(quickAdjustmentTool->name(), adjustment->adjustmentName());
    quickAdjustmentTool->hidePreview();
    EXPECT_EQ(PreviewSwitchAdjustment::hides, 1);
    // Still 0 after the start and the hide, so opening the edit does not itself call
    // showPreview().
    EXPECT_EQ(PreviewSwitchAdjustment::shows, 0);
    quickAdjustmentTool->showPreview();
    EXPECT_EQ(PreviewSwitchAdjustment::shows, 1);
    // One for the hide and one for the show: the parameters have to be read again in both
    // directions.
    EXPECT_EQ(PreviewSwitchAdjustment::parameterReads, 2);
    EXPECT_EQ(refreshes, QList<bool>({true, true}));
    // Leaving the tool is enough to end the quick adjustment.
    container()->setActiveTool(paintTool);
    EXPECT_FALSE(image->isQuickAdjusting());
}

TEST_F(HostingToolsTest, TheQuickAdjustmentTakesTheToolsColourAndThePointer)
{
    image->sessions().startQuickAdjustmentWithClass(PreviewSwitchAdjustment::kClassName);
    ASSERT_EQ(activeTool(), quickAdjustmentTool);
    EXPECT_TRUE(quickAdjustmentTool->needsColor());
    const auto green = TavColorPresetItem::createWithColor(TavColor(0, 1, 0, 1));
    quickAdjustmentTool->setColorItem(green);
    // Compares pointers: the tool has to pass on this very object and not an equal colour.
    EXPECT_EQ(quickAdjustmentTool->colorItem(), green);

    const auto sample = TavEvent::create();
    quickAdjustmentTool->beginWithEvent(sample);
    quickAdjustmentTool->moveWithEvent(sample);
    quickAdjustmentTool->endWithEvent(sample);
    EXPECT_EQ(PreviewSwitchAdjustment::events, 3);
    container()->setActiveTool(paintTool);
    // The tool object lives on after its edit, so late pointer events can still reach it. They
    // must be dropped, and the count stays at 3.
    quickAdjustmentTool->beginWithEvent(sample);
    EXPECT_EQ(PreviewSwitchAdjustment::events, 3) << "nothing outside the edit";
}

TEST_F(HostingToolsTest, TheAdjustmentToolsAnswerTheEditedAdjustmentsParameters)
{
    image->sessions().startQuickAdjustmentWithClass(PreviewSwitchAdjustment::kClassName);
    ASSERT_EQ(activeTool(), quickAdjustmentTool);
    ASSERT_TRUE(quickAdjustmentTool->properties());
    // Pointers again: both must be the same parameter object, so that a change made through the
    // tool reaches the adjustment.
    EXPECT_EQ(quickAdjustmentTool->properties(), image->sessions().activeQuickAdjustment()->properties());
    container()->setActiveTool(paintTool);
    EXPECT_EQ(quickAdjustmentTool->properties(), nullptr);

    // An adjustment layer's edit: both tools answer the layer's parameters.
    TLAppController::sharedInstance()->addAdjustmentLayer(PreviewSwitchAdjustment::kClassName);
    ASSERT_EQ(activeTool(), adjustmentTool);
    const auto layer = image->layers().adjustmentTypeActiveLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(adjustmentTool->properties(), layer->properties());
    // The quick adjustment tool is not active here, yet it answers for the layer's edit as well,
    // where it was null a moment ago.
    EXPECT_EQ(quickAdjustmentTool->properties(), layer->properties());
    container()->setActiveTool(paintTool);
    EXPECT_EQ(adjustmentTool->properties(), nullptr);
}
