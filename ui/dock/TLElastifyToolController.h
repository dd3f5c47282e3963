#pragma once
// The liquify tool's options bar: the mode, the size and strength of that mode, the multiplier of
// the whole displacement, the interpolation of the preview, clamped edges, stylus pressure and a
// button that resets the field. Each mode keeps its own size and strength, so those two boxes
// take the current mode's keys as their names before every binding. [ and ] step the mode's
// brush size, Return applies and Escape cancels, as the status bar says. Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include <QPointer>

class TLTextFieldStepperBox;

class TLElastifyToolController : public TLToolOptions2Controller {
public:
    // The size and strength boxes named after the current mode's keys, then the base's binding.
    void configure() override;
    // A change of mode binds the size and strength boxes to that mode's values.
    void presetItemChanged(const TavNotification& notification) override;

    TLTextFieldStepperBox* sizeBox() const { return m_sizeBox; }
    TLTextFieldStepperBox* strengthBox() const { return m_strengthBox; }
    void setModeValueBoxes(TLTextFieldStepperBox* size, TLTextFieldStepperBox* strength)
    {
        m_sizeBox = size;
        m_strengthBox = strength;
    }

protected:
    TLElastifyToolController() : TLToolOptions2Controller(QStringLiteral("TLElastifyTool")) {}
    friend class TLToolOptions2Controller;

private:
    QPointer<TLTextFieldStepperBox> m_sizeBox;
    QPointer<TLTextFieldStepperBox> m_strengthBox;
};
