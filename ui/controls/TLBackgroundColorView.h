#pragma once
// A view filled with a colour of its owner's choosing; opaque while it has one, and drawing
// nothing without one.

#include "ui/controls/TLFillView.h"

class TLBackgroundColorView : public TLFillView {
public:
    explicit TLBackgroundColorView(QWidget* parent = nullptr) : TLFillView(std::nullopt, parent) {}
    const std::optional<QColor>& backgroundColor() const { return fill(); }
    void setBackgroundColor(std::optional<QColor> color) { setFill(std::move(color)); }
};
