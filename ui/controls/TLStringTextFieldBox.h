#pragma once
// A caption and a field bound to a named text slot (a name, a label).

#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLTextFieldBoxMarker.h"

class TLStringTextField;

class TLStringTextFieldBox : public TLControlBox, public TLTextFieldBoxMarker {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLStringTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

    TLStringTextField* textField() const { return m_textField; }

private:
    void commonInit();

    TLStringTextField* m_textField = nullptr;
};
