#pragma once
// A text-field box whose field may grow to 394 points.

#include "ui/controls/TLTextFieldBox.h"

class TLTextFieldWideBox : public TLTextFieldBox {
public:
    explicit TLTextFieldWideBox(const QRect& frame, QWidget* parent = nullptr);
};
