#pragma once
// The window that asks for a new name (of a preset group): a name field above a strip with Cancel
// (Escape) and Rename (Return). Rename is enabled only while the name could be a file name; an
// empty name is allowed. The caller sets the name, runs the window modally through the modal
// runner and, on a result of 1, reads the new name. Cancel, Escape and the close box end the run
// with 0. The run is ended once; later requests do nothing.

#include "ui/controls/TLSimpleTextField.h"
#include "ui/dialogs/TLWindowController.h"

#include <QPointer>

class QDialog;
class TLButton;

class TLRenameWindowController : public TLWindowController {
public:
    static constexpr int kStripHeight = 36;

    TLRenameWindowController();
    ~TLRenameWindowController() override;

    // The window, a dialog the modal runner can run.
    QDialog* dialog();

    void setName(const QString& name);
    QString name() const;

    // The field's text changed: Rename only for names that can be file names.
    void controlTextDidChange();
    void applyClicked();
    void cancelClicked();
    // The first call ends the modal run with the code.
    void closeModalWithCode(int code);

    TLSimpleTextField* nameTextField() const { return m_nameTextField; }
    TLButton* cancelButton() const { return m_cancelButton; }
    TLButton* renameButton() const { return m_renameButton; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void windowDidLoad() override;

private:
    TLButton* makeStripButton(const QString& title, int x);

    QPointer<TLSimpleTextField> m_nameTextField;
    TLButton* m_cancelButton = nullptr;
    TLButton* m_renameButton = nullptr;
    bool m_modalClosed = false;
};
