#pragma once
// A view filled with a colour composited over what lies below it, so a translucent colour shows
// the views behind; never opaque.

#include "ui/controls/TLFillView.h"

class TLTransparentBackgroundColorView : public TLFillView {
public:
    explicit TLTransparentBackgroundColorView(QWidget* parent = nullptr) : TLFillView(std::nullopt, parent, Compositing::SourceOver) {}
    const std::optional<QColor>& backgroundColor() const { return fill(); }
    void setBackgroundColor(std::optional<QColor> color) { setFill(std::move(color)); }
};
