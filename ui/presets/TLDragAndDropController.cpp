/*
 * Runs an editor's window from loading to closing: its place on screen, its edge views, its modal
 * run, the drag hint and the "+" menu. windowDidLoad() installs an event filter that reports the
 * window's closing, moves and resizes back to the controller. A modal run waits in runModal() on a
 * nested event loop, and OK, Cancel and closing the window all end it through
 * closeModalWithCode(), where the first code wins. The menu's actions put copies of the edited
 * preset into the container that takes drops.
 */
#include "ui/presets/TLDragAndDropController.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "model/documentmodel/TLWindowPlacement.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/presets/TLDraggable.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMenu>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace {
// The strip's buttons, bottom-left inside the strip, from the window's right edge.
constexpr double kStripButtonY = 10;
constexpr double kStripButtonWidth = 80;
constexpr double kStripButtonHeight = 16;
// Both offsets lead to a button's left edge. In a window 300 wide, Cancel spans 118 to 198 and OK
// 208 to 288, leaving 10 between them and 12 at the right.
constexpr double kCancelFromRight = 182;
constexpr double kOKFromRight = 92;
// The "+" button, bottom-left inside the header's view.
constexpr TavRect kStandaloneAddFrame(0, 4, 25, 12);
constexpr TavRect kAttachedAddFrame(0, 2, 25, 12);

QRect qRect(const TavRect& rect) { return rect.toQRectF().toRect(); }
}  // namespace

// Tells the controller of its window's moves and closing, and keeps the edge views in place.
class TLDragAndDropController::WindowWatcher : public QObject {
public:
    explicit WindowWatcher(TLDragAndDropController& controller) : m_controller(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Close: m_controller.windowWillClose(); break;
        case QEvent::Move: m_controller.windowWillMove(); break;
        case QEvent::Resize: m_controller.placeEdgeViews(); break;
        default: break;
        }
        // The base returns false, so the window still handles each event itself; the watcher just
        // listens.
        return QObject::eventFilter(watched, event);
    }

private:
    TLDragAndDropController& m_controller;
};

TLDragAndDropController::TLDragAndDropController(QString className) : TLWindowController(std::move(className)) {}

TLDragAndDropController::~TLDragAndDropController() = default;

void TLDragAndDropController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    configureDragging();
    m_windowWatcher = std::make_unique<WindowWatcher>(*this);
    window()->installEventFilter(m_windowWatcher.get());
    if (remembersFrame())
        restoreSavedWindowPosition();
    else
        setWindowPositionNearSourceFrame();
}

void TLDragAndDropController::showAsChildWindowOf(QWidget* mainWindow)
{
    QWidget* editor = window();
    // Changing the window type hides a shown widget and can replace its native window, so this
    // comes before winId() and show().
    editor->setWindowFlag(Qt::Tool);
    if (mainWindow) {
        // windowHandle() is null until the native window exists; asking for winId() creates it.
        editor->winId();
        editor->windowHandle()->setTransientParent(mainWindow->window()->windowHandle());
    }
    editor->show();
    // Showing the editor may activate it; this gives the keyboard back to the main window.
    if (mainWindow) mainWindow->window()->activateWindow();
    scrollToVisibleItem();
    showInfo();
}

int TLDragAndDropController::runModal()
{
    // A controller serves one modal run: a second one would show a window that nothing ends.
    if (m_modalClosed) return 0;
    QWidget* editor = window();
    // Set before show(), since a change of modality has no effect on a window already visible.
    editor->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The loop lives on this stack frame, so the pointer is valid only while exec() runs and is
    // cleared right after.
    m_modalLoop = &loop;
    editor->show();
    const int code = loop.exec();
    m_modalLoop = nullptr;
    return code;
}

// ---- Window behaviour --------------------------------------------------------------------------

void TLDragAndDropController::setWindowPositionNearSourceFrame()
{
    QWidget* editor = window();
    const QSize size = editor->frameGeometry().size();
    // Centres the window on the middle of the source's right edge. For a source ending at x 140
    // with its middle at y 60, a 200 by 300 window is asked for at (40, -90), before the screen's
    // limits are applied.
    const double x = m_sourceFrame.maxX() - size.width() / 2.0;
    const double y = m_sourceFrame.midY() - size.height() / 2.0;
    // The whole window stays on screen, however near its edge the source is.
    TLWindowPlacement::moveFrameTo(*editor, QPoint(qRound(x), qRound(y)));
    TLWindowPlacement::keepInsideScreen(*editor);
}

TLButton* TLDragAndDropController::makeStripButton(const QString& title, const TavRect& frame)
{
    auto* button = new TLButton(m_okCancelStrip, TLControlSize::Small);
    button->setText(title);
    button->setBezelStyle(TLButton::BezelStyle::RegularSquare);
    // The frames count y from the strip's bottom, so they are turned over within the strip's
    // height for Qt.
    button->setGeometry(qRect(flipped::rectInHeight(frame, kOKCancelStripHeight)));
    return button;
}

void TLDragAndDropController::addOKCancelButtons()
{
    QWidget* editor = window();
    // The layout keeps out of the strip.
    if (QLayout* layout = editor->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setBottom(margins.bottom() + kOKCancelGrowth);
        layout->setContentsMargins(margins);
    }
    // The window grows by as much as the bottom margin did, so the layout's own area keeps its
    // size. Each call grows it again: call this once per window.
    editor->resize(editor->width(), editor->height() + kOKCancelGrowth);
    // Read after the resize, as the buttons are placed from the right edge.
    const double width = editor->width();
    m_okCancelStrip = new TLLightMoreGrayView(editor);
    m_okCancelStrip->resize(int(width), kOKCancelStripHeight);
    m_cancelButton = makeStripButton(QStringLiteral("Cancel"), TavRect(width - kCancelFromRight, kStripButtonY, kStripButtonWidth, kStripButtonHeight));
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(m_cancelButton, &QAbstractButton::clicked, editor, [this] { cancelAction(); });
    m_doneButton = makeStripButton(QStringLiteral("OK"), TavRect(width - kOKFromRight, kStripButtonY, kStripButtonWidth, kStripButtonHeight));
    m_doneButton->setImportant(true);
    m_doneButton->setShortcut(QKeySequence(Qt::Key_Return));
    QObject::connect(m_doneButton, &QAbstractButton::clicked, editor, [this] { okAction(); });
    placeEdgeViews();
    m_okCancelStrip->show();
}

void TLDragAndDropController::prepareWindowAddButton()
{
    QWidget* editor = window();
    m_addAccessory = new QWidget(editor);
    m_addAccessory->resize(kAddAccessoryWidth, kAddAccessoryHeight + kAddAccessoryHeadroom);
    m_addButton = new TLButton(m_addAccessory, TLControlSize::Small);
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setBezelStyle(TLButton::BezelStyle::TexturedSquare);
    m_addButton->setDark(m_standalone);
    // The frame's y counts from the bottom, so the button sits 2 points lower when attached than
    // when standalone.
    m_addButton->setGeometry(qRect(flipped::rectInHeight(m_standalone ? kStandaloneAddFrame : kAttachedAddFrame, m_addAccessory->height())));
    // The button passes itself as the sender so that the menu opens right below it.
    QObject::connect(m_addButton, &QAbstractButton::clicked, editor, [this] { addAction(m_addButton); });
    placeEdgeViews();
    m_addAccessory->show();
}

// Runs on every resize and after either edge view is made, so one or both may still be missing.
void TLDragAndDropController::placeEdgeViews()
{
    const QWidget* editor = window();
    // Both lie above the editor's own views.
    if (m_okCancelStrip) {
        m_okCancelStrip->move(0, editor->height() - kOKCancelStripHeight);
        m_okCancelStrip->raise();
    }
    if (m_addAccessory) {
        m_addAccessory->move(editor->width() - kAddAccessoryWidth, 0);
        m_addAccessory->raise();
    }
}

void TLDragAndDropController::hideTopWindowIcons()
{
    QWidget* editor = window();
    const bool shown = editor->isVisible();
    // CustomizeWindowHint turns off the platform's default decorations, so the title bar has to be
    // asked for by name.
    Qt::WindowFlags flags = editor->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    editor->setWindowFlags(flags);
    // New flags hide a shown window.
    if (shown) editor->show();
}

void TLDragAndDropController::standAboveActiveWindow()
{
    QWidget* above = QApplication::activeWindow();
    if (!above) return;
    window()->winId();
    window()->windowHandle()->setTransientParent(above->windowHandle());
}

void TLDragAndDropController::okAction()
{
    // The code is given before the window closes: close() leads to windowWillClose(), whose 0
    // would otherwise end the run first. exit() takes effect once control is back in the loop, so
    // close() still runs before runModal() returns.
    closeModalWithCode(1);
    window()->close();
}

void TLDragAndDropController::cancelAction()
{
    closeModalWithCode(0);
    window()->close();
}

void TLDragAndDropController::closeModalWithCode(int code)
{
    // A window shown without modality stops here, so its OK, Cancel or closing ends no run and
    // leaves the flag clear.
    if (m_modalClosed || QApplication::activeModalWidget() != window()) return;
    // Runs before the loop is told to exit, so the cleanup is done by the time runModal() returns.
    modalCleanup();
    if (m_modalLoop) m_modalLoop->exit(code);
    m_modalClosed = true;
}

void TLDragAndDropController::windowWillMove()
{
    // Qt sends the event once the position has changed, so the new place is saved.
    if (remembersFrame()) saveWindowPosition();
}

void TLDragAndDropController::windowWillClose()
{
    hideInfo();
    if (remembersFrame()) saveWindowPosition();
    // A modal window closed by other means than OK or Cancel would leave the run waiting.
    closeModalWithCode(0);
}

void TLDragAndDropController::showInfo()
{
    const qint32 count = TLSettings::integerForKey(TLSettingCountDraggingInfoKey);
    if (!TLSettings::boolForKey(TLSettingShowDraggingInfoKey) || count <= 0 || !canShowInfo()) return;
    // The count is spent when the hint is scheduled: from 3, three showings bring it to 0 and
    // later ones return above. A refusal by canShowInfo() costs nothing.
    TLSettings::setIntegerForKey(count - 1, TLSettingCountDraggingInfoKey);
    m_showInfoTimer = TavTimerService::shared().scheduleTimer(kShowInfoDelay, false, [this] { showInfo2(); });
}

void TLDragAndDropController::showInfo2()
{
    m_showInfoTimer.reset();
    forEachDraggableView([](TLDraggable& view) { view.showInfo(); });
}

void TLDragAndDropController::hideInfo()
{
    forEachDraggableView([](TLDraggable& view) { view.hideInfo(); });
}

// Views that are not drag sources are skipped. The cast has to be dynamic, as QWidget and
// TLDraggable are unrelated bases.
void TLDragAndDropController::forEachDraggableView(const std::function<void(TLDraggable&)>& call)
{
    for (QWidget* view : draggableViewsArray())
        if (auto* draggable = dynamic_cast<TLDraggable*>(view)) call(*draggable);
}

std::unique_ptr<QMenu> TLDragAndDropController::addMenu()
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("Add"));
    const QString itemName = droppablePresetContainer()->itemName();
    // An item name of "Brush" gives "Add New Brush". Whether an entry is enabled is settled here,
    // so the menu is built anew for each click.
    menu->addAction(QStringLiteral("Add New %1").arg(itemName), [this] { optionsAddCurrentAction(); })->setEnabled(validateMenuItem(Action::AddCurrent));
    menu->addAction(QStringLiteral("Overwrite Selected %1").arg(itemName), [this] { optionsOverwriteSelectedAction(); })
        ->setEnabled(validateMenuItem(Action::OverwriteSelected));
    return menu;
}

void TLDragAndDropController::addAction(QWidget* sender)
{
    // popup() returns at once, so the menu is kept in a member to outlive this call; the next
    // click replaces it.
    m_poppedUpAddMenu = addMenu();
    m_poppedUpAddMenu->popup(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
}

bool TLDragAndDropController::validateMenuItem(Action action)
{
    // An editor can always add the preset it edits.
    return action == Action::AddCurrent || TLPresetDragAndDrop::validateMenuItem(action);
}

void TLDragAndDropController::optionsAddCurrentAction()
{
    const std::shared_ptr<TavPresetItem> edited = editedPresetItem();
    if (!edited) return TLPresetDragAndDrop::optionsAddCurrentAction();
    // A copy is added, so that further edits do not reach the stored preset. Without a current
    // group nothing is added.
    if (const std::shared_ptr<TavPresetGroup> group = droppablePresetContainer()->currentGroup()) group->addItemAfterSelectedItem(edited->copy());
}

void TLDragAndDropController::optionsOverwriteSelectedAction()
{
    const std::shared_ptr<TavPresetItem> edited = editedPresetItem();
    if (!edited) return TLPresetDragAndDrop::optionsOverwriteSelectedAction();
    const std::shared_ptr<TavPresetItem> replacement = edited->copy();
    // The copy carries the edited item's stored identifier, not that of the selected item it
    // replaces.
    replacement->setStoredIdentifier(edited->storedIdentifier());
    replacement->setModified(true);
    droppablePresetContainer()->overwriteSelectedWithItem(replacement);
}
