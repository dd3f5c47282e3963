/*
 * Builds a fixed-height row with one child view as its rule.
 */
#include "ui/controls/TLSeparatorBox.h"

#include "ui/controls/TLDarkGrayView.h"

namespace {
const bool kTLSeparatorBoxRegistered = TLViewRegistry::registerClass<TLSeparatorBox>(QStringLiteral("TLSeparatorBox"));
}  // namespace

TLSeparatorBox::TLSeparatorBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLSeparatorBox::commonInit()
{
    m_line = new TLDarkGrayView(this);
    // The integer halving keeps the rule on a whole point: 15 / 2 gives 7, not 7.5.
    place(m_line, {0, double(int(boxHeight()) / 2), double(boxWidth()), 1});
}

