#pragma once
// The canvas dock's own view and its layout: the rulers along the top and left with the unit
// square in their corner, the pointer markers over the rulers, the canvas view beside them, the
// overlay scrollers over the canvas's right and lower edges, and the status bar along the dock's
// lower edge. The canvas view and the scrollers are offset from the dock's edges by the ruler
// thickness given, 0 while the rulers are hidden (the rulers themselves keep theirs).

#include <QPointer>
#include <QWidget>

class TLCanvasDockView : public QWidget {
public:
    static constexpr int kRulerThickness = 18;
    static constexpr int kStatusBarHeight = 21;
    static constexpr int kScrollerThickness = 15;

    struct Parts {
        QWidget* canvasView = nullptr;
        QWidget* topRuler = nullptr;
        QWidget* leftRuler = nullptr;
        QWidget* topMousePointer = nullptr;
        QWidget* leftMousePointer = nullptr;
        QWidget* unitView = nullptr;
        QWidget* verticalScroller = nullptr;
        QWidget* horizontalScroller = nullptr;
        QWidget* statusBar = nullptr;
    };

    explicit TLCanvasDockView(QWidget* parent = nullptr) : QWidget(parent) {}

    // The parts become children of this view, in drawing order.
    void setParts(const Parts& parts);
    int rulerThickness() const { return m_rulerThickness; }
    void setRulerThickness(int thickness);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    Parts m_parts;
    int m_rulerThickness = 0;
};
