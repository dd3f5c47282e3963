#pragma once
// The crop tool's options bar: the tool's options, a button that swaps the aspect ratio's width
// and height, and Done and Cancel, enabled exactly while a crop rectangle exists, checked when the
// bar appears and at every change of the tool's properties. Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

class TLButton;

class TLCropToolController : public TLToolOptions2Controller {
public:
    void viewDidLoad() override { updateButtons(); }
    // The base's handler, then any change of the tool's re-evaluates the buttons.
    void presetItemChanged(const TavNotification& notification) override;
    void updateButtons();
    void swapClicked();
    void cancelClicked();
    void doneClicked();

    TLButton* cancelButton() const { return m_cancelButton; }
    TLButton* doneButton() const { return m_doneButton; }
    void setButtons(TLButton* cancel, TLButton* done);

protected:
    TLCropToolController() : TLToolOptions2Controller(QStringLiteral("TLCropTool")) {}
    friend class TLToolOptions2Controller;

private:
    QPointer<TLButton> m_cancelButton;
    QPointer<TLButton> m_doneButton;
};
