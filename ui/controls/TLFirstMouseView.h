#pragma once
// A view that takes the first click of an inactive window; Qt delivers that click to every view,
// so the class only names the intent of the layouts that place it.

#include <QWidget>

class TLFirstMouseView : public QWidget {
public:
    using QWidget::QWidget;
};
