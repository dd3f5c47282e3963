#pragma once
// A plain view for laying out the main window by hand: it paints what a plain view paints and then
// fills the area being redrawn with opaque red, so that it stands out. A press in it never moves the
// window. Nothing in the application makes one.

#include <QColor>
#include <QWidget>

class TLMainWindowView : public QWidget {
public:
    static inline const QColor kFillColor = QColor::fromRgbF(1.0f, 0.05f, 0.05f, 1.0f);

    using QWidget::QWidget;

    bool mouseDownCanMoveWindow() const { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
