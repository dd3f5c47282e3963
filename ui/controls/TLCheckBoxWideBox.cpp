/*
 * Builds a row whose check box is placed 18 wide at x 92, whatever the row's width, after a
 * caption of 85; the property name goes to the check box, the enabled state to both.
 */
#include "ui/controls/TLCheckBoxWideBox.h"

#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLCheckBoxWideBoxRegistered = TLViewRegistry::registerClass<TLCheckBoxWideBox>(QStringLiteral("TLCheckBoxWideBox"));
}  // namespace

TLCheckBoxWideBox::TLCheckBoxWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLCheckBoxWideBox::commonInit()
{
    addCaption<TLLabel>(85);
    m_checkbox = new TLCheckBox(this, TLControlSize::Small);
    place(m_checkbox, {92, double(centred(18)), 18, 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_checkbox);
    forwardEnabledTo(label(), m_checkbox);
}
