#pragma once
// A pop-up box whose pop-up may be built up to 400 points wide.

#include "ui/controls/TLPopUpButtonBox.h"

class TLPopUpButtonWideBox2 : public TLPopUpButtonBox {
public:
    explicit TLPopUpButtonWideBox2(const QRect& frame, QWidget* parent = nullptr);
};
