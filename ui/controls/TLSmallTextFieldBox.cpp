/*
 * Builds a row of draggable caption and small text field that share the box's property name and
 * enabled state.
 */
#include "ui/controls/TLSmallTextFieldBox.h"

#include "algorithm"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLTextField.h"

namespace {
const bool kTLSmallTextFieldBoxRegistered = TLViewRegistry::registerClass<TLSmallTextFieldBox>(QStringLiteral("TLSmallTextFieldBox"));
}  // namespace

TLSmallTextFieldBox::TLSmallTextFieldBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLSmallTextFieldBox::commonInit()
{
    auto* caption = addCaption<TLDragLabel>(20);
    m_textField = new TLTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    // A box 200 wide gives a field of 171, ending 4 before the edge; from 223 upward the initial
    // width stays at 194.
    place(m_textField, {25, double(centred(18)), double(std::min(boxWidth() - 29, 194)), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(caption, m_textField);
    forwardEnabledTo(caption, m_textField);
}
