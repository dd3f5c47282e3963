/*
 * Builds a row holding just a small, square-bezelled action button; the setters hand the action
 * name and the title straight to it.
 */
#include "ui/controls/TLButtonBox.h"

#include "ui/controls/TLActionButton.h"

namespace {
const bool kTLButtonBoxRegistered = TLViewRegistry::registerClass<TLButtonBox>(QStringLiteral("TLButtonBox"));
}  // namespace

TLButtonBox::TLButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLButtonBox::commonInit()
{
    const int W = boxWidth();
    m_button = new TLActionButton(this, TLControlSize::Small);
    m_button->setBezelStyle(TLButton::BezelStyle::RegularSquare);
    // Below 380 the button ends 18 short of the right edge, 164 wide in a row of 300; from 380 on
    // it stays 244 wide.
    place(m_button, {118, double(centred(16)), double(W < 380 ? W - 136 : 244), 16});
}

void TLButtonBox::setActionName(const QString& name) { m_button->setActionName(name); }

void TLButtonBox::setButtonLabelString(const QString& title) { m_button->setText(title); }
