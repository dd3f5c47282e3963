/*
 * Builds a caption and a square gradient button, then forwards the box's property name so the
 * button edits modally.
 */
#include "ui/controls/TLGradientButtonBox.h"

#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLGradientButtonBoxRegistered = TLViewRegistry::registerClass<TLGradientButtonBox>(QStringLiteral("TLGradientButtonBox"));
}  // namespace

TLGradientButtonBox::TLGradientButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLGradientButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    // Spans 115 to 175 across and fills the 60 of the box height.
    m_button = addValueButton<TLGradientButton>(QStringLiteral("TLGradientButton"), {115, double(centred(60)), 60, 60});
    forwardPropertyNameToModalEditor(m_button);
}
