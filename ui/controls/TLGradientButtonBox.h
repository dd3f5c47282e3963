#pragma once
// A caption and the button of a gradient slot, edited in a modal editor next to the button.

#include "ui/controls/TLControlBox.h"

class TLGradientButton;

class TLGradientButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 60;

    explicit TLGradientButtonBox(const QRect& frame, QWidget* parent = nullptr);

    TLGradientButton* button() const { return m_button; }

private:
    void commonInit();

    TLGradientButton* m_button = nullptr;
};
