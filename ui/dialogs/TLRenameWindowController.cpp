/*
 * Asks for a name in a small dialog and reports the outcome as the code of its modal run. The
 * window is built in two steps: loadInterface makes the dialog and its field, then windowDidLoad
 * adds the strip and buttons. Every way of closing meets in closeModalWithCode, with 1 from Rename
 * and 0 from the others.
 */
#include "ui/dialogs/TLRenameWindowController.h"

#include "ui/controls/TLButton.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/controls/TLSimpleTextField.h"
#include "util/TavStringAdditions.h"

#include <QDialog>

namespace {
constexpr int kRenameWindowWidth = 320;
constexpr int kRenameWindowHeight = 90;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 16;
constexpr int kButtonY = 10;
// Distances from the right edge to a button's left side: Cancel spans 132 to 212 and Rename 222 to
// 302, leaving 10 between them.
constexpr int kCancelFromRight = 188;
constexpr int kRenameFromRight = 98;

// The strip and its buttons are measured from the window's bottom edge.
QRect fromBottom(const TavRect& rect, const QWidget& window)
{
    // A button at 10 from the bottom, 16 high, gets its top at 90 - 10 - 16 = 64.
    return flipped::rectInHeight(rect, window.height()).toQRectF().toRect();
}

// Escape and the close box reach the controller as a cancel.
class RenameDialog : public QDialog {
public:
    explicit RenameDialog(TLRenameWindowController& controller) : m_controller(controller) {}
    // Going through the controller sets its closed flag; QDialog's own reject would end the run
    // without it.
    void reject() override { m_controller.closeModalWithCode(0); }

private:
    TLRenameWindowController& m_controller;
};
}  // namespace

TLRenameWindowController::TLRenameWindowController() : TLWindowController(QStringLiteral("TLRenameWindowController")) {}

TLRenameWindowController::~TLRenameWindowController() = default;

QDialog* TLRenameWindowController::dialog()
{
    // The cast holds because loadInterface makes nothing but a RenameDialog.
    return static_cast<QDialog*>(window());
}

std::unique_ptr<QWidget> TLRenameWindowController::loadInterface()
{
    // The buttons cannot be made here: makeStripButton calls window(), which would find no window
    // kept yet and load again.
    auto dialog = std::make_unique<RenameDialog>(*this);
    dialog->setWindowTitle(QStringLiteral("Rename"));
    dialog->setFixedSize(kRenameWindowWidth, kRenameWindowHeight);
    m_nameTextField = new TLSimpleTextField(dialog.get());
    m_nameTextField->setGeometry(20, 20, kRenameWindowWidth - 40, 22);
    return dialog;
}

TLButton* TLRenameWindowController::makeStripButton(const QString& title, int x)
{
    auto* button = new TLButton(window(), TLControlSize::Small);
    button->setText(title);
    button->setBezelStyle(TLButton::BezelStyle::RegularSquare);
    button->setGeometry(fromBottom(TavRect(x, kButtonY, kButtonWidth, kButtonHeight), *window()));
    return button;
}

void TLRenameWindowController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    QWidget* content = window();
    QObject::connect(m_nameTextField, &QLineEdit::textChanged, content, [this] { controlTextDidChange(); });
    const int width = content->width();
    auto* strip = new TLLightMoreGrayView(content);
    strip->setGeometry(fromBottom(TavRect(0, 0, width, kStripHeight), *content));
    m_cancelButton = makeStripButton(QStringLiteral("Cancel"), width - kCancelFromRight);
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(m_cancelButton, &QAbstractButton::clicked, content, [this] { cancelClicked(); });
    m_renameButton = makeStripButton(QStringLiteral("Rename"), width - kRenameFromRight);
    m_renameButton->setImportant(true);
    m_renameButton->setShortcut(QKeySequence(Qt::Key_Return));
    QObject::connect(m_renameButton, &QAbstractButton::clicked, content, [this] { applyClicked(); });
}

void TLRenameWindowController::setName(const QString& name)
{
    // Called for its effect: the first call builds the field and the button used below.
    window();
    m_nameTextField->setStringValue(name);
    // textChanged stays silent when the text is the same, such as an empty name in a new field, so
    // the button is updated explicitly.
    controlTextDidChange();
}

QString TLRenameWindowController::name() const
{
    return m_nameTextField ? m_nameTextField->text() : QString();
}

void TLRenameWindowController::controlTextDidChange()
{
    m_renameButton->setEnabled(!replace::filenameHasForbiddenCharacters(name()));
}

void TLRenameWindowController::applyClicked()
{
    // Ends the field's editing before the run ends and the caller reads the name.
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    closeModalWithCode(1);
}

void TLRenameWindowController::cancelClicked()
{
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    closeModalWithCode(0);
}

void TLRenameWindowController::closeModalWithCode(int code)
{
    if (m_modalClosed) return;
    // Set before done, so a call arriving during the closing returns at once. It is never cleared:
    // a controller serves one run.
    m_modalClosed = true;
    dialog()->done(code);
}
