#pragma once
// A caption and the button of an image slot, edited in a modal editor next to the button.

#include "ui/controls/TLControlBox.h"

class TLImageButton;

class TLImageButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 60;

    explicit TLImageButtonBox(const QRect& frame, QWidget* parent = nullptr);

    // Kept and given to the button, for the editor it opens.
    void setInvert(bool invert);
    bool invert() const { return m_invert; }
    TLImageButton* button() const { return m_button; }

private:
    void commonInit();

    bool m_invert = false;
    TLImageButton* m_button = nullptr;
};
