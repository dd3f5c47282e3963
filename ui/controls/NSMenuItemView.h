#pragma once
// The application's own view of this name, which interface layouts place: a mid-grey fill.

#include "ui/controls/TLFillView.h"

class NSMenuItemView : public TLFillView {
public:
    explicit NSMenuItemView(QWidget* parent = nullptr) : TLFillView(QColor::fromRgbF(0.5f, 0.5f, 0.5f), parent) {}
};
