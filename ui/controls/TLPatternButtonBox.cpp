/*
 * Builds a fixed-height row from a caption and a pattern button, and registers the row's class by
 * name during static initialisation.
 */
#include "ui/controls/TLPatternButtonBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPatternButton.h"

namespace {
const bool kTLPatternButtonBoxRegistered = TLViewRegistry::registerClass<TLPatternButtonBox>(QStringLiteral("TLPatternButtonBox"));
}  // namespace

TLPatternButtonBox::TLPatternButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLPatternButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    m_button = addValueButton<TLPatternButton>(QStringLiteral("TLPatternButton"), {115, double(centred(60)), 60, 60});
    // Needs the button, so it has to follow its creation above.
    forwardPropertyNameToModalEditor(m_button);
}
