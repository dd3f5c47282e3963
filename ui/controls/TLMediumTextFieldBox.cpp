/*
 * Lays out a caption and a small text field in a fixed-height row, then ties the two together by
 * forwarding the caption's property name and enabled state to the field.
 */
#include "ui/controls/TLMediumTextFieldBox.h"

#include "algorithm"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLTextField.h"

namespace {
const bool kTLMediumTextFieldBoxRegistered = TLViewRegistry::registerClass<TLMediumTextFieldBox>(QStringLiteral("TLMediumTextFieldBox"));
}  // namespace

TLMediumTextFieldBox::TLMediumTextFieldBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLMediumTextFieldBox::commonInit()
{
    auto* caption = addCaption<TLDragLabel>(50);
    m_textField = new TLTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    // The width is capped at 194: a 200 wide box gives 141, a 300 wide one gives 194.
    place(m_textField, {55, double(centred(18)), double(std::min(boxWidth() - 59, 194)), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(caption, m_textField);
    forwardEnabledTo(caption, m_textField);
}
