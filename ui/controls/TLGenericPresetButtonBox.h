#pragma once
// A caption and the button of a slot holding any other preset item, in the small font.

#include "ui/controls/TLControlBox.h"

class TLGenericPresetButton;

class TLGenericPresetButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 60;

    explicit TLGenericPresetButtonBox(const QRect& frame, QWidget* parent = nullptr);

    TLGenericPresetButton* button() const { return m_button; }

private:
    void commonInit();

    TLGenericPresetButton* m_button = nullptr;
};
