/*
 * Lines up a draggable caption, a numeric field and a stepper, and gives all three the same
 * property name and enabled state. Construction and later width changes share
 * placeFieldAndStepper, so the stepper keeps its distance from the field.
 */
#include "ui/controls/TLTextFieldStepperBox.h"

#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLStepper.h"
#include "ui/controls/TLTextField.h"

#include <algorithm>

namespace {
const bool kTLTextFieldStepperBoxRegistered = TLViewRegistry::registerClass<TLTextFieldStepperBox>(QStringLiteral("TLTextFieldStepperBox"));
}  // namespace

TLTextFieldStepperBox::TLTextFieldStepperBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLTextFieldStepperBox::commonInit()
{
    auto* caption = addCaption<TLDragLabel>(100);
    m_textField = new TLTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    m_stepper = new TLStepper(this, TLControlSize::Small);
    // In a box 300 wide the field gets 148, and the stepper sits at 118 + 148 + 2 = 268.
    placeFieldAndStepper(118, std::min(boxWidth() - 152, maxTextfieldSize() - 6));
    forwardPropertyNameTo(caption, m_textField, m_stepper);
    forwardEnabledTo(caption, m_textField, m_stepper);
}

void TLTextFieldStepperBox::placeFieldAndStepper(int x, int fieldWidth)
{
    place(m_textField, {double(x), double(centred(18)), double(fieldWidth), 18}, Sizing::WidthSizable);
    place(m_stepper, {double(x + fieldWidth + 2), double(centred(22) - 1), 15, 22});
}

void TLTextFieldStepperBox::setLabelWidth(qint32 width)
{
    m_labelWidth = width;
    updateControlsFrameWithLabelWidth(width);
}

void TLTextFieldStepperBox::updateControlsFrameWithLabelWidth(qint32 width)
{
    // The width is used as given, with no fallback for 0. A width of 100 repeats the layout made
    // at construction: x 118 and the box width less 152.
    setCaptionWidth(width);
    placeFieldAndStepper(width + 18, std::min(boxWidth() - width - 52, maxTextfieldSize() - 6));
}
