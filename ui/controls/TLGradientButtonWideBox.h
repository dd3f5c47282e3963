#pragma once
// A caption and the button of a gradient slot, edited in a modal editor next to the button, closer
// to a narrower caption.

#include "ui/controls/TLControlBox.h"

class TLGradientButton;

class TLGradientButtonWideBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 60;

    explicit TLGradientButtonWideBox(const QRect& frame, QWidget* parent = nullptr);

    TLGradientButton* button() const { return m_button; }

private:
    void commonInit();

    TLGradientButton* m_button = nullptr;
};
