#pragma once
// A view that fills what it is asked to repaint with one colour: the theme's plain backgrounds and
// rules build on it. Without a colour it draws nothing. Opaque fills replace what lies below and
// tell Qt so; translucent ones are composited over it.

#include <QColor>
#include <QWidget>

#include <optional>

class TLFillView : public QWidget {
public:
    enum class Compositing { Copy, SourceOver };

    explicit TLFillView(std::optional<QColor> fill, QWidget* parent = nullptr, Compositing compositing = Compositing::Copy);

protected:
    const std::optional<QColor>& fill() const { return m_fill; }
    void setFill(std::optional<QColor> fill);
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_fill;
    Compositing m_compositing;
};
