#pragma once
// A grey rule: a theme colour fill.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLGrayView : public TLFillView {
public:
    explicit TLGrayView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraGrayLineColor()), parent) {}
};
