#pragma once
// A caption and a segment control filling the rest of the row.

#include "ui/controls/TLControlBox.h"

class TLSegmentControl;

class TLSegmentWideBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLSegmentWideBox(const QRect& frame, QWidget* parent = nullptr);

    TLSegmentControl* segment() const { return m_segment; }

private:
    void commonInit();

    TLSegmentControl* m_segment = nullptr;
};
