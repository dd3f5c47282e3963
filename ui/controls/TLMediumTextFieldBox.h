#pragma once
// A caption of medium width that drags the value and a numeric field.

#include "ui/controls/TLControlBox.h"

class TLTextField;

class TLMediumTextFieldBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLMediumTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

    TLTextField* textField() const { return m_textField; }

private:
    void commonInit();

    TLTextField* m_textField = nullptr;
};
