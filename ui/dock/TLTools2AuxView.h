#pragma once
// The filler below the tool buttons: the rest of the tool bar's strip in the bar's dark grey.

#include "ui/controls/TLFillView.h"

class TLTools2AuxView : public TLFillView {
public:
    explicit TLTools2AuxView(QWidget* parent = nullptr) : TLFillView(QColor::fromRgbF(0.2f, 0.2f, 0.2f), parent) {}
};
