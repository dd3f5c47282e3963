#pragma once
// A caption and a check box right after it.

#include "ui/controls/TLControlBox.h"

class TLCheckBox;

class TLCheckBoxWideBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLCheckBoxWideBox(const QRect& frame, QWidget* parent = nullptr);

    TLCheckBox* checkbox() const { return m_checkbox; }

private:
    void commonInit();

    TLCheckBox* m_checkbox = nullptr;
};
