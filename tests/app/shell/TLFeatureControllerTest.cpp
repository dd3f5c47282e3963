// The feature dialog base with a recording feature: its strip and done titles, Escape and Return,
// what Apply, Cancel, the close box and a change of tool do to the feature and the image's
// session, modal runs stopped once, and the first field's focus.

#include "engine/image/sessions/TavImageSessions.h"
#include "tests/engine/features/FeatureFixture.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"

#include "app/shell/TLChangeSelectionController.h"
#include "app/shell/TLFeatureController.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavFeaturable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavMoveTool.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLDarkGrayView.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldWideBox.h"
#include "ui/dialogs/TLDialogStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A feature that writes down what its window asks of it and whether the session still ran then.
class RecordingFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("RecordingFeature");
    // Static because the feature is created by the factory inside the image's session, out of the
    // test's hands. It therefore carries over from one session to the next and has to be cleared
    // before each.
    static inline QStringList log;
    // Run inside process.
    static inline std::function<void()> duringProcess;

    QString featureClassName() const override { return kClassName; }
    // Names the change-selection dialog's controller, the same name open() gives to the registry.
    QString controllerName() const override { return TLChangeSelectionController::kControllerName; }
    QString name() const override { return QStringLiteral("Expand"); }
    // Logged before the hook runs, so "process" stands ahead of anything the hook causes.
    void process() override
    {
        note("process");
        if (duringProcess) duringProcess();
    }
    void cancel() override { note("cancel"); }
    void reset() override { note("reset"); }
    // Cleanup is logged as "end" without the session check, so an expected log such as "cancel",
    // "end" shows the order of the two calls.
    void cleanup() override { log.append(QStringLiteral("end")); }

private:
    // The suffix is added when there is no active image or its session is over. A plain "cancel"
    // in an expected log therefore also proves that the session was still running at that call.
    void note(const char* call) const
    {
        const auto image = TavDocumentControllerInterface::currentActiveImage();
        log.append(QString::fromLatin1(call) + (image && image->isFeaturing() ? "" : " outside the session"));
    }
};

// Registration happens while the program's statics are initialised, before any test starts a
// session by this name. The variable exists only to make that call.
[[maybe_unused]] const bool recordingFeatureRegistered = TavImageFeature::registerFeatureClass(
    RecordingFeature::kClassName, [](const std::shared_ptr<TavImage3>&) { return std::make_shared<RecordingFeature>(); });

// The rectangle of a view in the dialog's main view, measured from the bottom left.
TavRect partRect(const QWidget& view, const QWidget& mainView)
{
    // Qt measures from the top, so the vertical position is turned round: in a main view 200 high,
    // a button at y 174 and 16 high gets 200 - 174 - 16 = 10.
    const QRect inMain(view.mapTo(&mainView, QPoint(0, 0)), view.size());
    return TavRect(inMain.x(), mainView.height() - inMain.y() - inMain.height(), inMain.width(), inMain.height());
}

// The constructor swaps the process-wide tools and document controller for the test's own, and the
// destructor puts the old ones back. open() then gives each test a running session and its dialog.
class FeatureDialogTest : public FeatureTest {
protected:
    FeatureDialogTest()
    {
        // The other tests of the shell share the library's tools and the document controller.
        previousTools = container()->tools();
        previousActiveTool = container()->activeTool();
        previousController = TavDocumentControllerInterface::sharedDocumentController();
        document->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(document);
        container()->setTools({moveTool, otherTool});
        container()->setActiveTool(moveTool);
        RecordingFeature::log.clear();
        RecordingFeature::duringProcess = nullptr;
    }
    ~FeatureDialogTest() override
    {
        // The active tool is cleared before the list changes, so it is at no moment a tool the
        // list does not hold; the old one returns only after its own list is back.
        container()->setActiveTool(nullptr);
        container()->setTools(previousTools);
        container()->setActiveTool(previousActiveTool);
        TavDocumentControllerInterface::setSharedDocumentController(previousController);
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }

    // The recording feature's session with its dialog, shown.
    std::unique_ptr<TLFeatureController> open(bool modal)
    {
        // The session comes first, because the feature handed to the window is taken from it.
        image->sessions().startFeatureWithClass(RecordingFeature::kClassName);
        auto made = TLWindowControllerRegistry::createWithName(TLChangeSelectionController::kControllerName, nullptr);
        // The registry returns a more general window; ownership passes through release() to the
        // pointer the caller gets, so the dialog is destroyed at the end of the caller's scope.
        std::unique_ptr<TLFeatureController> window(dynamic_cast<TLFeatureController*>(made.release()));
        window->setFeaturable(image->sessions().featurable());
        // Marks the dialog as modal without starting a blocking loop: show() returns at once, and
        // the test can press keys and buttons itself.
        window->setRunsModally(modal);
        window->show();
        return window;
    }

    decltype(container()->tools()) previousTools;
    std::shared_ptr<TavPresetTool> previousActiveTool;
    decltype(TavDocumentControllerInterface::sharedDocumentController()) previousController;
    std::shared_ptr<ActiveDocumentStandIn> document = std::make_shared<ActiveDocumentStandIn>();
    std::shared_ptr<TavMoveTool> moveTool = TavPresetItem::create<TavMoveTool>();
    // Another tool to take.
    std::shared_ptr<TavMoveTool> otherTool = TavPresetItem::create<TavMoveTool>();
};

TEST_F(FeatureDialogTest, TheStripHoldsResetCancelAndTheFeaturesDoneButton)
{
    const auto window = open(false);
    const QWidget& main = *window->mainView();
    const double w = main.width();
    const TLDialogStrip* strip = window->strip();
    EXPECT_EQ(partRect(*strip->optionsView(), main), TavRect(0, 0, w, 36));
    EXPECT_EQ(partRect(*strip->separator(), main), TavRect(0, 36, w, 1));
    EXPECT_EQ(partRect(*window->resetButton(), main), TavRect(18, 10, 30, 16));
    // The offsets from the right edge add up: Done starts at w - 98 and is 80 wide, which leaves a
    // margin of 18; Cancel ends at w - 108, which leaves a gap of 10 between the two.
    EXPECT_EQ(partRect(*window->cancelButton(), main), TavRect(w - 188, 10, 80, 16));
    EXPECT_EQ(partRect(*window->doneButton(), main), TavRect(w - 98, 10, 80, 16));
    EXPECT_EQ(window->resetButton()->text(), "R");
    EXPECT_EQ(window->cancelButton()->text(), "Cancel");
    // The change-selection dialogs carry the feature's name; the base says "Done".
    EXPECT_EQ(window->doneButton()->text(), "Expand");
    EXPECT_TRUE(window->doneButton()->isImportant());
    // The base class, given the very same feature, shows that the title "Expand" comes from the
    // change-selection dialog and not from the base.
    TLFeatureController plain;
    plain.setFeaturable(image->sessions().featurable());
    EXPECT_EQ(plain.doneButton()->text(), "Done");

    // The first text-field box's field has the focus; Reset reaches the feature.
    TLTextField* field = nullptr;
    // Goes through the children in order and keeps the first match, so later boxes do not replace
    // it.
    for (QWidget* view : window->rowsView()->findChildren<QWidget*>())
        if (auto* box = dynamic_cast<TLTextFieldWideBox*>(view); box && !field) field = box->textField();
    ASSERT_TRUE(field);
    // focusWidget() names the child that holds or would get the focus, so this works even if the
    // window is not the active one.
    EXPECT_EQ(window->focusWidget(), field);
    window->resetButton()->click();
    // Only "reset" is logged, with no "end": Reset leaves the session running.
    EXPECT_EQ(RecordingFeature::log, QStringList{"reset"});
}

TEST_F(FeatureDialogTest, EscapeCancelsAndReturnProcesses)
{
    struct Case {
        Qt::Key key;
        QStringList log;
        QDialog::DialogCode code;
    };
    for (const Case& c : {Case{Qt::Key_Escape, {"cancel", "end"}, QDialog::Rejected}, Case{Qt::Key_Return, {"process", "end"}, QDialog::Accepted}}) {
        RecordingFeature::log.clear();
        const auto window = open(true);
        // The spy has to listen before the key is pressed, since the signal comes during that
        // press.
        QSignalSpy finished(&*window, &QDialog::finished);
        // Pressed right after typing into the focused field, as the user does: one press commits
        // the typed value and reaches the dialog.
        QApplication::setActiveWindow(&*window);
        auto* field = dynamic_cast<TLTextField*>(window->focusWidget());
        ASSERT_TRUE(field);
        // The typed 7 replaces the whole value, which leaves the field with an edit still to be
        // committed when the key arrives.
        field->selectAll();
        QTest::keyClicks(field, "7");
        // The key goes to the field and not to the dialog, so it has to be passed on from there.
        QTest::keyClick(field, c.key);
        EXPECT_EQ(RecordingFeature::log, c.log);
        // The field has given up the focus.
        EXPECT_FALSE(field->hasFocus());
        EXPECT_FALSE(image->isFeaturing());
        // An assertion, because the first signal's argument, the dialog's result code, is read
        // next.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.front().front().toInt(), c.code);
        // A second Apply or Cancel hands the modal run no second code.
        window->applyClicked();
        window->cancelClicked();
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(FeatureDialogTest, ANonModalApplyKeepsTheWindowOpenWhileTheFeatureWorks)
{
    const auto window = open(false);
    // Both flags start at the failing value, so the test also fails if the hook never runs.
    bool closedDuringProcess = true;
    bool closeBoxDuringProcess = true;
    // Runs inside process(), while the feature is at work. The hook is static and refers to this
    // test's locals; the next fixture's constructor clears it.
    RecordingFeature::duringProcess = [&] {
        closeBoxDuringProcess = window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        // Sent directly, so that isAccepted() tells whether the window agreed to close.
        QCloseEvent close;
        QCoreApplication::sendEvent(&*window, &close);
        closedDuringProcess = close.isAccepted();
    };
    window->doneButton()->click();
    EXPECT_FALSE(closeBoxDuringProcess);
    EXPECT_FALSE(closedDuringProcess);
    // The close attempted in the middle left no "cancel" behind: the feature was processed and
    // then ended once.
    EXPECT_EQ(RecordingFeature::log, (QStringList{"process", "end"}));
}

TEST_F(FeatureDialogTest, TheCloseBoxCancelsOnlyAWindowThatIsNotModal)
{
    struct Case {
        bool modal;
        QStringList log;
    };
    // Closing a modal window ends the session without cancelling the feature, so its log holds
    // "end" alone. It also reports one finished signal, where the other kind reports none.
    for (const Case& c : {Case{false, {"cancel", "end"}}, Case{true, {"end"}}}) {
        RecordingFeature::log.clear();
        const auto window = open(c.modal);
        QSignalSpy finished(&*window, &QDialog::finished);
        window->close();
        EXPECT_EQ(RecordingFeature::log, c.log) << c.modal;
        EXPECT_FALSE(image->isFeaturing());
        EXPECT_EQ(finished.count(), c.modal ? 1 : 0);
        // The frame is stored under the controller's name, and is there after either kind of
        // close.
        EXPECT_TRUE(TLSettings::objectForKey(TLChangeSelectionController::kControllerName).isValid()) << "the frame is kept";
    }
}

TEST_F(FeatureDialogTest, AnotherToolAbandonsOnlyAFeatureThatIsNotModal)
{
    for (bool modal : {false, true}) {
        RecordingFeature::log.clear();
        const auto window = open(modal);
        // The second tool is another instance of the same class, so it is the change of instance
        // that counts.
        container()->setActiveTool(otherTool);
        EXPECT_EQ(RecordingFeature::log, (modal ? QStringList{} : QStringList{"cancel", "end"})) << modal;
        EXPECT_EQ(image->isFeaturing(), modal);
        // The modal round leaves its session running, so it is ended by hand before the window
        // goes.
        if (image->isFeaturing()) image->sessions().endFeature();
        // Back to the first tool, so that taking the other one is a real change again in the next
        // round.
        container()->setActiveTool(moveTool);
    }
}

}  // namespace
