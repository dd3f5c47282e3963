#pragma once
// A plain light grey background: a theme colour fill.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLLightGrayView : public TLFillView {
public:
    explicit TLLightGrayView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraDarkerGrayColor()), parent) {}
};
