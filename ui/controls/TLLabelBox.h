#pragma once
// A section heading with a rule above it. The rule keeps its distance from the top edge of the
// nominal row whatever height the box was given.

#include "ui/controls/TLControlBox.h"

class TLDarkGrayView;

class TLLabelBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLLabelBox(const QRect& frame, QWidget* parent = nullptr);

    TLDarkGrayView* line() const { return m_line; }

private:
    void commonInit();

    TLDarkGrayView* m_line = nullptr;
};
