/*
 * Lays out an 85 point caption with the colour button 7 points after it.
 */
#include "ui/controls/TLColorButtonWideBox.h"

#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLColorButtonWideBoxRegistered = TLViewRegistry::registerClass<TLColorButtonWideBox>(QStringLiteral("TLColorButtonWideBox"));
}  // namespace

TLColorButtonWideBox::TLColorButtonWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLColorButtonWideBox::commonInit()
{
    addCaption<TLLabel>(85);
    // Only the starting place: a caption that needs 120 points moves the button from 92 to 127 and
    // widens the box by 35.
    m_button = addValueButton<TLColorButton>(QStringLiteral("TLColorButton"), {92, double(centred(30)), 30, 30});
    forwardPropertyNameToModalEditor(m_button);
    forwardEnabledTo(label());
    forwardEnabledAndVisibilityTo(m_button);
}
