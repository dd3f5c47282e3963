#pragma once
// The background of the filter windows: the darker theme grey.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLFilterMainView : public TLFillView {
public:
    explicit TLFilterMainView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraDarkerGrayColor()), parent) {}
};
