/*
 * Lays out a caption and two small text fields with a comma between them. The box's own property
 * name reaches the first field only; the second gets its name through setProperty2Name. Enabling
 * or disabling the box carries over to the caption and both fields.
 */
#include "ui/controls/TLDoubleTextFieldWideBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLTextField.h"

namespace {
const bool kTLDoubleTextFieldWideBoxRegistered = TLViewRegistry::registerClass<TLDoubleTextFieldWideBox>(QStringLiteral("TLDoubleTextFieldWideBox"));
}  // namespace

TLDoubleTextFieldWideBox::TLDoubleTextFieldWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLDoubleTextFieldWideBox::commonInit()
{
    addCaption<TLLabel>(80);
    const int W = boxWidth();
    const int fieldY = centred(18);
    m_textField = new TLTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    // The pieces are placed from the right edge and touch: in a box 240 wide the first field
    // covers 65 to 135, the comma 135 to 150 and the second field 150 to 220.
    place(m_textField, {double(W - 175), double(fieldY), 70, 18}, Sizing::WidthSizable);
    auto* comma = new TLLabel(this, TLControlSize::Small);
    comma->setAlignment(Qt::AlignHCenter);
    comma->setStringValue(QStringLiteral(","));
    place(comma, {double(W - 105), double(centred(16)), 15, 16});
    m_textField2 = new TLTextField(this, TLControlSize::Small);
    m_textField2->setAlignment(Qt::AlignLeft);
    place(m_textField2, {double(W - 90), double(fieldY), 70, 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_textField);
    // The comma keeps its state.
    forwardEnabledTo(label(), m_textField, m_textField2);
}

void TLDoubleTextFieldWideBox::setProperty2Name(const QString& name)
{
    m_property2Name = name;
    m_textField2->setPropertyName(name);
}
