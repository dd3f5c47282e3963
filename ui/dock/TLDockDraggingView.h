#pragma once
// The grip area of a dock, in the theme's darker grey.

#include "ui/controls/TLFillView.h"
#include "util/TavColorAdditions.h"

class TLDockDraggingView : public TLFillView {
public:
    explicit TLDockDraggingView(QWidget* parent = nullptr) : TLFillView(color::qColor(color::tavloraDarkerGrayColor()), parent) {}
};
