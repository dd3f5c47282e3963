/*
 * Lays out one row with a label and a small slider that widens with the box, and hands the box's
 * property name on to the slider.
 */
#include "ui/controls/TLSliderBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSlider.h"

namespace {
const bool kTLSliderBoxRegistered = TLViewRegistry::registerClass<TLSliderBox>(QStringLiteral("TLSliderBox"));
}  // namespace

TLSliderBox::TLSliderBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLSliderBox::commonInit()
{
    addCaption<TLLabel>(100);
    const int W = boxWidth();
    m_slider = new TLSlider(this, TLControlSize::Small);
    // Ends 15 short of the right edge: in a box 300 wide it runs from 115 to 285.
    place(m_slider, {115, 0, double(W - 130), double(int(boxHeight()))}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_slider);
}
