/*
 * Builds the same caption and modal gradient button pair with the button set further left.
 */
#include "ui/controls/TLGradientButtonWideBox.h"

#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLGradientButtonWideBoxRegistered = TLViewRegistry::registerClass<TLGradientButtonWideBox>(QStringLiteral("TLGradientButtonWideBox"));
}  // namespace

TLGradientButtonWideBox::TLGradientButtonWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLGradientButtonWideBox::commonInit()
{
    addCaption<TLLabel>(85);
    // Starting at 92, the button ends at 152, and its 60 height matches the box height.
    m_button = addValueButton<TLGradientButton>(QStringLiteral("TLGradientButton"), {92, double(centred(60)), 60, 60});
    forwardPropertyNameToModalEditor(m_button);
}
