#pragma once
// A one-point rule across the middle of a 15-point row.

#include "ui/controls/TLControlBox.h"

class TLDarkGrayView;

class TLSeparatorBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 15;

    explicit TLSeparatorBox(const QRect& frame, QWidget* parent = nullptr);

    TLDarkGrayView* line() const { return m_line; }

private:
    void commonInit();

    TLDarkGrayView* m_line = nullptr;
};
