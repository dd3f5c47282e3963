/*
 * Builds a small prompt dialog of fixed size and turns the ways of leaving it into a result code
 * for the modal run. The buttons and the dialog's own reject() meet in endWithCode(), which takes
 * the focus from the field before it closes the dialog. The control pointers are null until
 * loadInterface() has run, so the setters ask for the window first.
 */
#include "ui/dialogs/TLGetValueController.h"

#include "ui/controls/TLButton.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLSimpleTextField.h"

#include <QDialog>

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 110;

class PromptDialog : public QDialog {
public:
    explicit PromptDialog(TLGetValueController& controller) : m_controller(controller) {}
    // QDialog calls reject() for Escape and, from its close event, for the close box, so both take
    // the path of the Cancel button. done() does not call reject(), so the two cannot recurse.
    void reject() override { m_controller.cancelAction(); }

private:
    TLGetValueController& m_controller;
};
}  // namespace

TLGetValueController::TLGetValueController() : TLWindowController(QStringLiteral("TLGetValueController")) {}

TLGetValueController::~TLGetValueController() = default;

QDialog* TLGetValueController::dialog()
{
    return static_cast<QDialog*>(window());
}

std::unique_ptr<QWidget> TLGetValueController::loadInterface()
{
    auto dialog = std::make_unique<PromptDialog>(*this);
    dialog->setWindowTitle(QStringLiteral("Tavlora"));
    dialog->setFixedSize(kWidth, kHeight);
    // The controls are children of the dialog, which deletes them; the members only point at them.
    m_promptLabel = new TLDragLabel(dialog.get());
    m_promptLabel->setGeometry(20, 14, kWidth - 40, 18);
    m_valueTextField = new TLSimpleTextField(dialog.get());
    m_valueTextField->setGeometry(20, 38, kWidth - 40, 22);
    m_cancelButton = new TLButton(dialog.get());
    m_cancelButton->setText(QStringLiteral("Cancel"));
    m_cancelButton->setGeometry(kWidth - 200, kHeight - 34, 85, 22);
    m_okButton = new TLButton(dialog.get());
    m_okButton->setText(QStringLiteral("OK"));
    m_okButton->setImportant(true);
    m_okButton->setShortcut(QKeySequence(Qt::Key_Return));
    m_okButton->setGeometry(kWidth - 105, kHeight - 34, 85, 22);
    QObject::connect(m_okButton, &QAbstractButton::clicked, dialog.get(), [this] { okAction(); });
    QObject::connect(m_cancelButton, &QAbstractButton::clicked, dialog.get(), [this] { cancelAction(); });
    return dialog;
}

void TLGetValueController::setPrompt(const QString& prompt)
{
    // Called for its effect: it makes sure the interface is loaded, without which the label
    // pointer would still be null.
    window();
    m_promptLabel->setStringValue(prompt);
}

void TLGetValueController::setOKButtonTitle(const QString& title)
{
    window();
    m_okButton->setText(title);
}

void TLGetValueController::endWithCode(int code)
{
    // Must come before done(): an edit that is finished by losing the focus is then complete when
    // the modal run returns.
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    dialog()->done(code);
}

void TLGetValueController::okAction()
{
    endWithCode(1);
}

void TLGetValueController::cancelAction()
{
    endWithCode(0);
}
