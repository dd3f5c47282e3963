/*
 * Lays out a caption and a check box that reaches to 15 short of the row's right edge, first with
 * a caption width of 100 and again whenever setLabelWidth is called.
 */
#include "ui/controls/TLCheckBoxBox.h"

#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLCheckBoxBoxRegistered = TLViewRegistry::registerClass<TLCheckBoxBox>(QStringLiteral("TLCheckBoxBox"));
}  // namespace

TLCheckBoxBox::TLCheckBoxBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLCheckBoxBox::commonInit()
{
    addCaption<TLLabel>(100);
    m_checkbox = new TLCheckBox(this, TLControlSize::Small);
    place(m_checkbox, {double(100 + gap()), double(centred(18)), double(boxWidth() - 115 - gap()), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_checkbox);
    forwardEnabledTo(label(), m_checkbox);
}

void TLCheckBoxBox::setLabelWidth(qint32 width)
{
    m_labelWidth = width;
    updateControlsFrameWithLabelWidth(width);
}

void TLCheckBoxBox::updateControlsFrameWithLabelWidth(qint32 width)
{
    setCaptionWidth(width);
    // The caption's width cancels out of the right edge: in a row of 300 a caption of 120 puts the
    // check box at 135, 150 wide, ending at 285.
    place(m_checkbox, {double(15 + width), double(centred(18)), double(boxWidth() - width - 30), 18}, Sizing::WidthSizable);
}
