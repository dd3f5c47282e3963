/*
 * Builds a row of draggable caption, small slider and small text field, and forwards one property
 * name and one enabled state to all three so that they act as a single control.
 */
#include "ui/controls/TLSliderTextFieldWideBox.h"

#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLTextField.h"

namespace {
const bool kTLSliderTextFieldWideBoxRegistered = TLViewRegistry::registerClass<TLSliderTextFieldWideBox>(QStringLiteral("TLSliderTextFieldWideBox"));
}  // namespace

TLSliderTextFieldWideBox::TLSliderTextFieldWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLSliderTextFieldWideBox::commonInit()
{
    auto* caption = addCaption<TLDragLabel>(85);
    const int W = boxWidth();
    m_slider = new TLSlider(this, TLControlSize::Small);
    place(m_slider, {100, 0, double(W - 205), double(int(boxHeight()))}, Sizing::WidthSizable);
    m_textField = new TLTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    // Starts 15 after the slider's end: in a box 400 wide the slider covers 100 to 295 and the
    // field 310 to 380.
    place(m_textField, {double(W - 90), double(centred(18)), 70, 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(caption, m_textField, m_slider);
    forwardEnabledTo(caption, m_textField, m_slider);
}
