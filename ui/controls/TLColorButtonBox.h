#pragma once
// A caption and the button of a colour slot, edited in a modal editor next to the button. The
// button is hidden while the box is disabled.

#include "ui/controls/TLControlBox.h"

class TLColorButton;

class TLColorButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLColorButtonBox(const QRect& frame, QWidget* parent = nullptr);

    TLColorButton* button() const { return m_button; }

private:
    void commonInit();

    TLColorButton* m_button = nullptr;
};
