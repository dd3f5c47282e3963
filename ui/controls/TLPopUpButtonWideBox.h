#pragma once
// A caption and a pop-up filling the rest of the row.

#include "ui/controls/TLControlBox.h"

class TLPopUpButton2;

class TLPopUpButtonWideBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLPopUpButtonWideBox(const QRect& frame, QWidget* parent = nullptr);

    TLPopUpButton2* popupButton() const { return m_popupButton; }

private:
    void commonInit();

    TLPopUpButton2* m_popupButton = nullptr;
};
