#pragma once
// A view filled with a colour of its owner's choosing, composited over what lies below, so a
// translucent colour or a tiling pattern with clear cells lets the views behind show through. It
// never reports itself opaque; without a colour it draws nothing.

#include <QBrush>
#include <QWidget>

#include <optional>

class TLTransparentBackgroundColorView : public QWidget {
public:
    explicit TLTransparentBackgroundColorView(QWidget* parent = nullptr) : QWidget(parent) {}

    // A plain colour or a pattern (a textured brush, tiled from the view's origin).
    const std::optional<QBrush>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<QBrush> color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QBrush> m_backgroundColor;
};
