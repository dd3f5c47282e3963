#pragma once
// One-point rules and separators: a theme colour fill.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLDarkGrayView : public TLFillView {
public:
    explicit TLDarkGrayView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraDarkestGrayColor()), parent) {}
};
