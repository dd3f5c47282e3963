#pragma once
// A prompt window: a prompt text, a field, and OK (titled by the caller) and Cancel. Run modally
// through the modal runner: OK ends the run with 1, Cancel, Escape and the close box with 0.

#include "ui/dialogs/TLWindowController.h"

class QDialog;
class TLButton;
class TLDragLabel;
class TLSimpleTextField;

class TLGetValueController : public TLWindowController {
public:
    TLGetValueController();
    ~TLGetValueController() override;

    // The window, a dialog the modal runner can run.
    QDialog* dialog();

    void setPrompt(const QString& prompt);
    void setOKButtonTitle(const QString& title);
    void okAction();
    void cancelAction();

    TLDragLabel* promptLabel() const { return m_promptLabel; }
    TLButton* okButton() const { return m_okButton; }
    TLButton* cancelButton() const { return m_cancelButton; }
    TLSimpleTextField* valueTextField() const { return m_valueTextField; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;

private:
    void endWithCode(int code);

    TLDragLabel* m_promptLabel = nullptr;
    TLSimpleTextField* m_valueTextField = nullptr;
    TLButton* m_okButton = nullptr;
    TLButton* m_cancelButton = nullptr;
};
