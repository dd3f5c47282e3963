/*
 * Places a heading's caption and its one-point rule once, at construction.
 */
#include "ui/controls/TLLabelBox.h"

#include "ui/controls/TLDarkGrayView.h"
#include "ui/controls/TLLabel.h"

namespace {
const bool kTLLabelBoxRegistered = TLViewRegistry::registerClass<TLLabelBox>(QStringLiteral("TLLabelBox"));
}  // namespace

TLLabelBox::TLLabelBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLLabelBox::commonInit()
{
    auto* caption = addCaption<TLLabel>(100);
    caption->setAlignment(Qt::AlignLeft);
    place(caption, {10, 0, 100, 16});
    m_line = new TLDarkGrayView(this);
    // With a boxHeight() of 30, a box 30 tall puts the rule at 24 and one 40 tall at 34.
    place(m_line, {0, double(24 - (int(boxHeight()) - height())), double(boxWidth()), 1});
}
