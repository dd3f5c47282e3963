#pragma once
// A caption and the button of a pattern slot, edited in a modal editor next to the button.

#include "ui/controls/TLControlBox.h"

class TLPatternButton;

class TLPatternButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 60;

    explicit TLPatternButtonBox(const QRect& frame, QWidget* parent = nullptr);

    TLPatternButton* button() const { return m_button; }

private:
    void commonInit();

    TLPatternButton* m_button = nullptr;
};
