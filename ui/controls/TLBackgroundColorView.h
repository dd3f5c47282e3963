#pragma once
// A view filled with a colour of its owner's choosing, or with a pattern (a textured brush, tiled
// from the view's origin) in its place, composited over what lies below; drawing nothing without.

#include "ui/controls/TLFillView.h"

#include <QBrush>

class TLBackgroundColorView : public TLFillView {
public:
    explicit TLBackgroundColorView(QWidget* parent = nullptr) : TLFillView(std::nullopt, parent) {}
    const std::optional<QColor>& backgroundColor() const { return fill(); }
    void setBackgroundColor(std::optional<QColor> color)
    {
        m_pattern.reset();
        setFill(std::move(color));
    }
    const std::optional<QBrush>& backgroundPattern() const { return m_pattern; }
    // The pattern is drawn instead of the colour, which is cleared.
    void setBackgroundPattern(std::optional<QBrush> pattern);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QBrush> m_pattern;
};
