/*
 * Lays out a caption and a small left-aligned text field, and registers the box under its class
 * name.
 */
#include "ui/controls/TLStringTextFieldBox.h"

#include "algorithm"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLStringTextField.h"

namespace {
const bool kTLStringTextFieldBoxRegistered = TLViewRegistry::registerClass<TLStringTextFieldBox>(QStringLiteral("TLStringTextFieldBox"));
}  // namespace

TLStringTextFieldBox::TLStringTextFieldBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLStringTextFieldBox::commonInit()
{
    addCaption<TLLabel>(100);
    m_textField = new TLStringTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    // A box 300 wide gives the field 300 - 135 = 165; from 329 on it stays at 194.
    place(m_textField, {118, double(centred(18)), double(std::min(boxWidth() - 135, 194)), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_textField);
}
