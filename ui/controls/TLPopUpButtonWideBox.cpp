/*
 * Lays out a caption of fixed width and a small pop-up that grows with the box.
 */
#include "ui/controls/TLPopUpButtonWideBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPopUpButton2.h"

namespace {
const bool kTLPopUpButtonWideBoxRegistered = TLViewRegistry::registerClass<TLPopUpButtonWideBox>(QStringLiteral("TLPopUpButtonWideBox"));
}  // namespace

TLPopUpButtonWideBox::TLPopUpButtonWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLPopUpButtonWideBox::commonInit()
{
    addCaption<TLLabel>(85);
    m_popupButton = new TLPopUpButton2(this, TLControlSize::Small);
    // Leaves 17 free on the right: in a box 300 wide the pop-up is 186 wide and ends at 283.
    place(m_popupButton, {97, double(centred(22)), double(boxWidth() - 114), 22});
    forwardPropertyNameTo(m_popupButton);
}
