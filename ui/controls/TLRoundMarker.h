#pragma once
// A small filled circle in a theme colour (orange unless told) that marks an item, such as an
// animation frame shown in every frame. The view itself is clear.

#include <QColor>
#include <QWidget>

class TLRoundMarker : public QWidget {
public:
    explicit TLRoundMarker(QWidget* parent = nullptr);

    const QColor& markerColor() const { return m_markerColor; }
    void setMarkerColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_markerColor;
};
