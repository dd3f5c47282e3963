#pragma once
// A caption and a slider filling the rest of the row.

#include "ui/controls/TLControlBox.h"

class TLSlider;

class TLSliderBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLSliderBox(const QRect& frame, QWidget* parent = nullptr);

    TLSlider* slider() const { return m_slider; }

private:
    void commonInit();

    TLSlider* m_slider = nullptr;
};
