#pragma once
// The background of the adjustment windows: the darker theme grey.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLAdjustmentMainView : public TLFillView {
public:
    explicit TLAdjustmentMainView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraDarkerGrayColor()), parent) {}
};
