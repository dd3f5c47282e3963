#pragma once
// A caption and the button of a colour slot, edited in a modal editor next to the button, closer
// to a narrower caption. The button is hidden while the box is disabled.

#include "ui/controls/TLControlBox.h"

class TLColorButton;

class TLColorButtonWideBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLColorButtonWideBox(const QRect& frame, QWidget* parent = nullptr);

    TLColorButton* button() const { return m_button; }

private:
    void commonInit();

    TLColorButton* m_button = nullptr;
};
