/*
 * Places a caption and a square preset button in a box and ties the button to the box's property
 * name.
 */
#include "ui/controls/TLGenericPresetButtonBox.h"

#include "ui/controls/TLGenericPresetButton.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLThemeFont.h"

namespace {
const bool kTLGenericPresetButtonBoxRegistered = TLViewRegistry::registerClass<TLGenericPresetButtonBox>(QStringLiteral("TLGenericPresetButtonBox"));
}  // namespace

TLGenericPresetButtonBox::TLGenericPresetButtonBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLGenericPresetButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    // The button spans 115 to 175 across; it has to exist before the name is forwarded and the
    // font is set.
    m_button = addValueButton<TLGenericPresetButton>(QStringLiteral("TLGenericPresetButton"), {115, double(centred(60)), 60, 60});
    forwardPropertyNameTo(m_button);
    m_button->setFont(TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), 11));
}
