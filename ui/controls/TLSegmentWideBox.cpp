/*
 * Builds a row whose segment control takes the width left beside a fixed caption and receives the
 * box's property name.
 */
#include "ui/controls/TLSegmentWideBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSegmentControl.h"

namespace {
const bool kTLSegmentWideBoxRegistered = TLViewRegistry::registerClass<TLSegmentWideBox>(QStringLiteral("TLSegmentWideBox"));
}  // namespace

TLSegmentWideBox::TLSegmentWideBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLSegmentWideBox::commonInit()
{
    addCaption<TLLabel>(85);
    m_segment = new TLSegmentControl(this, TLControlSize::Small);
    // The control ends 20 before the right edge: a box 400 wide gives it 283, from 97 to 380.
    place(m_segment, {97, double(centred(18)), double(boxWidth() - 117), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_segment);
}
