#pragma once
// A short caption that drags the value and a numeric field.

#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLTextFieldBoxMarker.h"

class TLTextField;

class TLSmallTextFieldBox : public TLControlBox, public TLTextFieldBoxMarker {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLSmallTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

    TLTextField* textField() const { return m_textField; }

private:
    void commonInit();

    TLTextField* m_textField = nullptr;
};
