#pragma once
// The pointer marker of a ruler: a thin light-grey line across the ruler at the pointer's
// position, vertical on the top ruler, horizontal on the left one. Transparent for the mouse.

#include <QPointF>
#include <QWidget>

class TLMousePointerView : public QWidget {
public:
    enum Orientation : int { kVerticalLine = 0, kHorizontalLine = 1 };

    explicit TLMousePointerView(QWidget* parent = nullptr);

    int pointerOrientation() const { return m_pointerOrientation; }
    void setPointerOrientation(int orientation) { m_pointerOrientation = orientation; }
    // The pointer, in the coordinates of the canvas dock's view (this view's parent).
    QPointF position() const { return m_position; }
    // Nothing for the same position; else stores it and redraws at once.
    void updatePointerPosition(const QPointF& position);
    // Where the line lies across this view: the position in its own coordinates.
    double lineOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pointerOrientation = kVerticalLine;
    QPointF m_position;
};
