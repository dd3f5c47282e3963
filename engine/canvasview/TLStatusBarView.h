#pragma once
// The canvas dock's status bar along its lower edge, behind the zoom and size labels: a plain view
// in the theme's darker grey.

#include <QWidget>

class TLStatusBarView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
