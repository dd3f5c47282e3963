/*
 * Builds a row from a caption and a 60-point square brush button, both made once in commonInit;
 * the caption follows the row's enabled state, the button its visibility as well.
 */
#include "ui/controls/TLBrushButtonBox.h"

#include "ui/controls/TLBrushButton.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLBrushButtonBoxRegistered = TLViewRegistry::registerClass<TLBrushButtonBox>(QStringLiteral("TLBrushButtonBox"));
}  // namespace

TLBrushButtonBox::TLBrushButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLBrushButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    m_button = addValueButton<TLBrushButton>(QStringLiteral("TLBrushButton"), {115, double(centred(60)), 60, 60});
    forwardPropertyNameTo(m_button);
    forwardEnabledTo(label());
    forwardEnabledAndVisibilityTo(m_button);
}
