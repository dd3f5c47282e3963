// The options bar base with a stand-in tool, brush, layout and editors, and the options dock that
// swaps the bars as the active tool changes.

#include "engine/canvasview/TLCanvas2Controller.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/TavImage3.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavNullTool.h"
#include "engine/tools/TavPaintTool.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "tests/ui/dock/OptionsBarFixture.h"
#include "ui/dock/TLOptions2Controller.h"

#include <QApplication>
#include <QMouseEvent>

// These tests feed an options bar what it listens to (preset change notifications, undo events,
// context menu requests, active tool changes, mouse events) and then read what came of it: the
// configure and update counters, the captions' bound properties and the log of editor calls. The
// counters and the log add up over a test, so a step that checks them resets them first. The dock
// tests extend the bar fixture with a dock that makes and drops bars as the container's active
// tool changes. Views die by deferred deletion, so a test flushes those events before it expects a
// view to be gone.
TAV_REGISTER_PRESET_ITEM_CLASS(OptionsTool, false)

namespace {

void postPresetChange(int change, const char* key, const std::shared_ptr<TavPresetItem>& item)
{
    // QVariant keeps the exact pointer type it is given. The parameter is already a pointer to the
    // base class, so a brush, a colour and a tool all travel under one type that a receiver can
    // ask for.
    const QVariantMap object{{QStringLiteral("change"), change}, {QStringLiteral("key"), QString::fromLatin1(key)},
                             {QStringLiteral("presetItem"), QVariant::fromValue(item)}};
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TavPresetItemDidChange, object));
}

TEST_F(OptionsBarTest, LoadingBindsToolThenBrushAndReopensTheEditorsOfDirectButtons)
{
    // Set before the bar is made, so that the missing gradient editor below is due to the button's
    // place in the box and not to a tool that needs no gradient.
    tool->gradient = true;
    const auto bar = barFor(tool);
    EXPECT_EQ(bar->configures, 1);
    EXPECT_EQ(bar->updates, 1);
    // A name of both sets ends up on the brush's property.
    EXPECT_EQ(bar->sizeLabel->boundProperty(), propertyOf(*brush, "testSize"));
    EXPECT_EQ(bar->flowLabel->boundProperty(), propertyOf(*brush, "testFlow"));
    EXPECT_EQ(bar->opacityLabel->boundProperty(), propertyOf(*tool, "testOpacity"));
    // The gradient button inside a box is not found; the colour button is, with the tool's colour.
    EXPECT_EQ(bar->gradientButton(), nullptr);
    EXPECT_EQ(bar->colorButton(), bar->colorButtonView.data());
    // The whole log is compared, so an editor shown for any other kind would fail here too.
    EXPECT_EQ(editors.calls, QStringList{"show color"});
    EXPECT_EQ(editors.buttons, QList<QWidget*>{bar->colorButtonView.data()});
    EXPECT_EQ(editors.items.front(), color);

    // A tool without a brush never binds the brush's properties, though it holds one.
    const auto brushless = TavPresetItem::create<OptionsTool>();
    brushless->brush = false;
    brushless->brushHeld = brush;
    // Only testSize is added to the tool's own set. The size caption therefore has something to
    // bind to, while testFlow exists on the held brush alone and must stay unbound.
    addProperty(*brushless, "testSize");
    const auto plain = barFor(brushless);
    EXPECT_EQ(plain->sizeLabel->boundProperty(), propertyOf(*brushless, "testSize"));
    EXPECT_EQ(plain->flowLabel->boundProperty(), nullptr);
}

TEST_F(OptionsBarTest, PresetChangesRebindOrRefreshByKey)
{
    const auto bar = barFor(tool);
    // The tool's new brush: the size caption follows it once "brush" rebinds.
    const auto newBrush = TavPresetItem::create<TavBrushPresetItem>();
    addProperty(*newBrush, "testSize");
    // Setting the field announces nothing, so the bar stays on the old brush until a case below
    // posts the change.
    tool->brushHeld = newBrush;
    // A "color" change refreshes the colour editor without a rebind, whatever its kind or item.
    // "brush", "stamp", "gradient" and "pattern" rebind and refresh their editor, even with an
    // unrelated item. Another key counts only with change 1 and the tool or its brush as the item:
    // "flow" with newBrush gives one rebind and "show color", but with change 0, or with the
    // colour as item, it gives nothing.
    const struct {
        int change;
        const char* key;
        std::shared_ptr<TavPresetItem> item;
        int configures;
        QStringList calls;
    } cases[] = {
        {1, "color", color, 0, {"update color"}},
        {0, "color", newBrush, 0, {"update color"}},
        {0, "brush", color, 1, {"update brush"}},
        {1, "stamp", newBrush, 1, {"update brush"}},
        {1, "gradient", color, 1, {"update gradient"}},
        {1, "pattern", color, 1, {"update pattern"}},
        {1, "flow", newBrush, 1, {"show color"}},
        {1, "flow", tool, 1, {"show color"}},
        {1, "flow", color, 0, {}},
        {0, "flow", newBrush, 0, {}},
    };
    for (const auto& preset : cases) {
        // Loading the bar has already counted one configure and logged a call, so both are cleared
        // for each row to be judged alone.
        bar->configures = 0;
        editors.clear();
        postPresetChange(preset.change, preset.key, preset.item);
        EXPECT_EQ(bar->configures, preset.configures) << preset.key << preset.change;
        EXPECT_EQ(editors.calls, preset.calls) << preset.key << preset.change;
    }
    EXPECT_EQ(bar->sizeLabel->boundProperty(), propertyOf(*newBrush, "testSize"));
    // Refreshes hand over the tool's own items.
    editors.clear();
    // The items are crossed on purpose: the brush change carries the colour and the colour change
    // carries the brush. The editors still receive newBrush first and then the colour, so the
    // notification's item is not what gets passed on.
    postPresetChange(1, "brush", color);
    postPresetChange(1, "color", newBrush);
    EXPECT_EQ(editors.items, (std::vector<std::shared_ptr<TavPresetItem>>{newBrush, color}));
}

TEST_F(OptionsBarTest, OnlyTheActiveToolsTemporaryUndoManagerUpdatesTheControls)
{
    const auto bar = barFor(tool);
    container()->setActiveTool(tool);
    tool->startTempUndoManager();
    // An unrelated manager that posts the same notification names, so only the sender tells the
    // two apart.
    const auto other = TavUndoManager::create();
    const auto center = TavNotificationCenter::defaultCenter();
    for (const QString& name : {TavUndoManager::DidUndoChangeNotification, TavUndoManager::DidRedoChangeNotification,
                                TavUndoManager::DidCloseUndoGroupNotification}) {
        bar->updates = 0;
        center->postNotificationNameObject(name, other);
        EXPECT_EQ(bar->updates, 0) << name.toStdString();
        // The counter is not reset between the two posts, so a value of 1 means that this post
        // alone caused an update.
        center->postNotificationNameObject(name, tool->tempUndoManager());
        EXPECT_EQ(bar->updates, 1) << name.toStdString();
    }
    bar->updates = 0;
    // The tool's own request is a second route to the same update, independent of the undo
    // notifications.
    tool->updateControls();
    EXPECT_EQ(bar->updates, 1);
    tool->endTempUndoManager();
}

// Presses, drags and releases the caption as the window system would.
void dragCaption(QWidget* caption)
{
    const auto send = [caption](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // A move names no button of its own and reports the held one in the buttons, while a
        // release reports none left. The caption needs this to tell a drag from a plain hover.
        QMouseEvent event(type, at, caption->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(caption, &event);
    };
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {25, 5}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {25, 5}, Qt::LeftButton, Qt::NoButton);
}

// The size caption shows the brush's size on the active document's canvas from its press to its
// release; other captions show nothing.
TEST_F(OptionsBarTest, OnlyTheSizeCaptionShowsTheBrushSizePreviewOnTheActiveCanvas)
{
    const auto documents = TLDocumentController::sharedDocumentController();
    const auto document = TLDocument::create();
    document->setImage(TavImage3::createWithSize(TavSize(64, 64)));
    const auto canvas = TLCanvas2Controller::createWithDocumentCenter(document->notificationCenter(), nullptr, false);
    // The preview is looked for on the active document's canvas, so the canvas must belong to the
    // document and the document must be active before a caption is pressed.
    document->setController(canvas);
    documents->addDocument(document);
    documents->setActiveDocument(document);

    const std::shared_ptr<TavPaintTool> paint = TavPresetItem::create<TavPaintTool>();
    paint->setBrush(TavBrushPresetItem::defaultBrush());
    const auto bar = barFor(paint);
    dragCaption(bar->flowLabel);
    dragCaption(bar->opacityLabel);
    EXPECT_FALSE(canvas->brushPreviewImageView());

    TLDragLabel* caption = bar->sizeLabel;
    // The three events are sent one by one here, because the preview has to be looked at while the
    // button is still down.
    const auto send = [caption](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, caption->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(caption, &event);
    };
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {25, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(canvas->brushPreviewImageView());
    send(QEvent::MouseButtonRelease, {25, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(canvas->brushPreviewImageView());

    // The document controller is shared by the whole process, so the document is taken out again
    // for the tests that follow.
    documents->removeDocument(document);
    documents->setActiveDocument(nullptr);
}

TEST_F(OptionsBarTest, ContextMenuRequestsReachTheBarUntilCleanup)
{
    auto bar = barFor(tool);
    tool->showContextMenuWithEventObjectLayerPicker(nullptr, 7, true);
    EXPECT_EQ(bar->menus, QVariantList{7});

    // Cleanup ends the preset, update and menu observations, once; undo events still arrive.
    container()->setActiveTool(tool);
    tool->startTempUndoManager();
    // The second round cleans up a bar that is already clean, which must neither fail nor end the
    // undo observation.
    for (int round = 0; round < 2; ++round) {
        bar->cleanup();
        bar->configures = bar->updates = 0;
        tool->showContextMenuWithEventObjectLayerPicker(nullptr, 8, false);
        tool->updateControls();
        postPresetChange(1, "brush", brush);
        EXPECT_EQ(bar->menus, QVariantList{7});
        EXPECT_EQ(bar->configures, 0);
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavUndoManager::DidUndoChangeNotification, tool->tempUndoManager());
        // The count is exactly 1: it comes from the undo event, and updateControls above would
        // have made it 2 had it still been observed.
        EXPECT_EQ(bar->updates, 1);
    }
    tool->endTempUndoManager();

    // The release hides every editor the tool needs, gradient, colour, brush, pattern.
    tool->gradient = tool->pattern = true;
    editors.clear();
    QPointer<QWidget> view = bar->view();
    bar.reset();
    EXPECT_EQ(editors.calls, (QStringList{"hide gradient", "hide color", "hide brush", "hide pattern"}));
    // No event loop runs in the test, so the view's queued deletion must be delivered by hand
    // before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

// ---- The docks -----------------------------------------------------------------------------------

class OptionsDockTest : public OptionsBarTest {
protected:
    // The strip gets its size before any tool is active, and a new bar is expected to fill exactly
    // this area.
    OptionsDockTest() { dock->optionsView()->resize(900, 33); }
    ~OptionsDockTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Returns the first direct child widget, or null for an empty strip. A bar waiting for its
    // deferred deletion still counts, so flush the deletions before expecting null.
    QWidget* shownBar() const
    {
        const auto bars = dock->optionsView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return bars.isEmpty() ? nullptr : bars.front();
    }

    std::shared_ptr<TLOptions2Controller> dock = TLOptions2Controller::create();
};

TEST_F(OptionsDockTest, EachActiveToolGetsANewBarAndWindowedToolsNone)
{
    EXPECT_EQ(dock->toolController(), nullptr);
    container()->setActiveTool(tool);
    ASSERT_NE(dock->toolController(), nullptr);
    // A weak pointer, so that the test does not keep the bar alive itself. Its expiry shows that
    // the dock's release was the last one.
    const std::weak_ptr<TLToolOptions2Controller> first = dock->toolController();
    EXPECT_EQ(dock->toolController()->tool(), tool);
    EXPECT_EQ(shownBar(), dock->toolController()->view());
    EXPECT_EQ(shownBar()->geometry(), QRect(0, 0, 900, 33));

    const std::shared_ptr<TavTool> filter = TavPresetItem::create<TavFilterTool>();
    editors.clear();
    container()->setActiveTool(filter);
    EXPECT_EQ(dock->toolController(), nullptr);
    // Checked before the flush: the controller goes at once with the tool change, and only its
    // view lingers.
    EXPECT_TRUE(first.expired());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownBar(), nullptr);
    // The paint bar's release hid the editors its tool needs.
    EXPECT_EQ(editors.calls, (QStringList{"hide color", "hide brush"}));

    // Back to the tool: a bar of its own again.
    container()->setActiveTool(tool);
    ASSERT_NE(dock->toolController(), nullptr);
    EXPECT_EQ(shownBar(), dock->toolController()->view());
}

TEST_F(OptionsDockTest, ToolsWithoutARegisteredBarLeaveTheStripEmpty)
{
    const auto unnamed = TavPresetItem::create<OptionsTool>();
    unnamed->controller.clear();
    const auto unknown = TavPresetItem::create<OptionsTool>();
    unknown->controller = QStringLiteral("TLNoSuchToolController");
    // Three ways to have no bar: the null tool, an empty controller name and a name that no bar
    // goes by. Each round first returns to the ordinary tool, so the strip has a bar to lose.
    for (const std::shared_ptr<TavTool>& next : {std::shared_ptr<TavTool>(TavPresetItem::create<TavNullTool>()),
                                                 std::shared_ptr<TavTool>(unnamed), std::shared_ptr<TavTool>(unknown)}) {
        container()->setActiveTool(tool);
        ASSERT_NE(dock->toolController(), nullptr);
        container()->setActiveTool(next);
        EXPECT_EQ(dock->toolController(), nullptr) << next->controllerName().toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownBar(), nullptr);
    }
}

}  // namespace
