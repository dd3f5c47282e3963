/*
 * Builds a row of caption and segment control, passing the box's property name and enabled state
 * on to its parts. Construction gives only provisional places; updateFrames computes the real ones
 * from the caption width.
 */
#include "ui/controls/TLSegmentBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSegmentControl.h"

#include <algorithm>

namespace {
// Initialising this constant registers the class under its name before the box is asked for by
// that name.
const bool kTLSegmentBoxRegistered = TLViewRegistry::registerClass<TLSegmentBox>(QStringLiteral("TLSegmentBox"));
}  // namespace

TLSegmentBox::TLSegmentBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLSegmentBox::commonInit()
{
    // The default used if a text arrives before any explicit width.
    m_labelWidth = 100;
    place(addCaption<TLLabel>(0), {});
    m_segment = new TLSegmentControl(this, TLControlSize::Small);
    place(m_segment, {0, 0, double(std::min(boxWidth(), 200)), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_segment);
    forwardEnabledTo(label(), m_segment);
}

void TLSegmentBox::setLabelString(const QString& text)
{
    TLControlBox::setLabelString(text);
    if (!text.isNull()) updateFrames();
}

void TLSegmentBox::setLabelWidth(qint32 width)
{
    m_labelWidth = width;
    updateFrames();
}

void TLSegmentBox::updateFrames()
{
    const int w = m_labelWidth;
    place(label(), {0, double(centred(16)), double(w), 16});
    // The control starts 18 after the caption, at 118 for width 100, and takes the remaining room
    // up to 194.
    place(m_segment, {double(w + 18), 3, double(std::min(boxWidth() - w - 18 - gap() - 5, 194)), 18}, Sizing::WidthSizable);
}
