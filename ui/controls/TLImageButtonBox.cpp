/*
 * Builds the row once, at construction, and passes the invert flag straight on to the button, so a
 * later change applies from the next modal editor opened.
 */
#include "ui/controls/TLImageButtonBox.h"

#include "ui/controls/TLImageButton.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLImageButtonBoxRegistered = TLViewRegistry::registerClass<TLImageButtonBox>(QStringLiteral("TLImageButtonBox"));
}  // namespace

TLImageButtonBox::TLImageButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLImageButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    // The button spans 115 to 175 points across.
    m_button = addValueButton<TLImageButton>(QStringLiteral("TLImageButton"), {115, double(centred(60)), 60, 60});
    forwardPropertyNameToModalEditor(m_button);
}

void TLImageButtonBox::setInvert(bool invert)
{
    m_invert = invert;
    m_button->setInvert(invert);
}
