#pragma once
// A 2-point frame stroked along the view's bounds in its colour; clicks pass through it to the
// views below. Without a colour it draws nothing.

#include <QColor>
#include <QWidget>

#include <optional>

class TLBorderView : public QWidget {
public:
    static constexpr double kLineWidth = 2;

    explicit TLBorderView(QWidget* parent = nullptr);
    const std::optional<QColor>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<QColor> color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_backgroundColor;
};
