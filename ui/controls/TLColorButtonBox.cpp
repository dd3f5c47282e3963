/*
 * Lays out a 100 point caption and a colour button 15 points after it.
 */
#include "ui/controls/TLColorButtonBox.h"

#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLColorButtonBoxRegistered = TLViewRegistry::registerClass<TLColorButtonBox>(QStringLiteral("TLColorButtonBox"));
}  // namespace

TLColorButtonBox::TLColorButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLColorButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    m_button = addValueButton<TLColorButton>(QStringLiteral("TLColorButton"), {115, double(centred(30)), 30, 30});
    forwardPropertyNameToModalEditor(m_button);
    // The caption must exist by now: label() is null before addCaption, and the pointer is
    // captured here, not looked up when the flag changes.
    forwardEnabledTo(label());
    forwardEnabledAndVisibilityTo(m_button);
}
