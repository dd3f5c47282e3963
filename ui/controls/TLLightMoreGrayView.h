#pragma once
// The option strips of dialog windows (darker than the light grey view): a theme colour fill.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLLightMoreGrayView : public TLFillView {
public:
    explicit TLLightMoreGrayView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraLightGrayerColor()), parent) {}
};
