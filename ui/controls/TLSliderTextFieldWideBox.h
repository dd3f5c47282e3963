#pragma once
// A caption that drags the value, a slider and a numeric field, all three showing one property:
// the rows of the filter, adjustment and tool option panels.

#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLTextFieldBoxMarker.h"

class TLSlider;
class TLTextField;

class TLSliderTextFieldWideBox : public TLControlBox, public TLTextFieldBoxMarker {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLSliderTextFieldWideBox(const QRect& frame, QWidget* parent = nullptr);

    TLSlider* slider() const { return m_slider; }
    TLTextField* textField() const { return m_textField; }

private:
    void commonInit();

    TLSlider* m_slider = nullptr;
    TLTextField* m_textField = nullptr;
};
