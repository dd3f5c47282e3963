#pragma once
// A caption and the button of a brush slot, which opens the application's brush editor.

#include "ui/controls/TLControlBox.h"

class TLBrushButton;

class TLBrushButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 60;

    explicit TLBrushButtonBox(const QRect& frame, QWidget* parent = nullptr);

    TLBrushButton* button() const { return m_button; }

private:
    void commonInit();

    TLBrushButton* m_button = nullptr;
};
