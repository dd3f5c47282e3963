#pragma once
// The options bars of the selection tools. Most only load their layouts; the polygonal lasso's
// bar has Done and Cancel buttons that follow whether the tool can close or abandon its polygon,
// checked whenever the bar binds, when the tool asks its bar to update and on undo or redo in the
// tool's temporary undo manager. Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

class TLButton;

class TLSelectToolController : public TLToolOptions2Controller {
protected:
    TLSelectToolController() : TLToolOptions2Controller(QStringLiteral("TLSelectTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSelectShapeToolController : public TLToolOptions2Controller {
protected:
    TLSelectShapeToolController() : TLToolOptions2Controller(QStringLiteral("TLSelectShapeTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSelectEllipseToolController : public TLToolOptions2Controller {
protected:
    TLSelectEllipseToolController() : TLToolOptions2Controller(QStringLiteral("TLSelectEllipseTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSelectLassoToolController : public TLToolOptions2Controller {
protected:
    TLSelectLassoToolController() : TLToolOptions2Controller(QStringLiteral("TLSelectLassoTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSelectMagicWandToolController : public TLToolOptions2Controller {
protected:
    TLSelectMagicWandToolController() : TLToolOptions2Controller(QStringLiteral("TLSelectMagicWandTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSelectPolyLassoToolController : public TLToolOptions2Controller {
public:
    // Cancel while the tool can abandon, Done while it can close.
    void updateControls() override;
    void cancelClicked();
    void doneClicked();

    TLButton* cancelButton() const { return m_cancelButton; }
    TLButton* doneButton() const { return m_doneButton; }
    void setButtons(TLButton* cancel, TLButton* done);

protected:
    TLSelectPolyLassoToolController() : TLToolOptions2Controller(QStringLiteral("TLSelectPolyLassoTool")) {}
    friend class TLToolOptions2Controller;

private:
    QPointer<TLButton> m_cancelButton;
    QPointer<TLButton> m_doneButton;
};
