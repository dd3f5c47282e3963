#pragma once
// A view filled with a colour of its owner's choosing; opaque while it has one, and drawing
// nothing without one. A pattern (the checkerboards) fills it in place of a colour.

#include "ui/controls/TLFillView.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>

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
    void setBackgroundPattern(const QBrush& pattern)
    {
        m_pattern = pattern;
        setFill(std::nullopt);
        setAttribute(Qt::WA_OpaquePaintEvent, pattern.isOpaque());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_pattern) return TLFillView::paintEvent(event);
        QPainter(this).fillRect(event->rect(), *m_pattern);
    }

private:
    std::optional<QBrush> m_pattern;
};
