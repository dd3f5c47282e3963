#pragma once
// A scroll view without scrollers that ignores the wheel: turning it over the view scrolls
// neither the view nor a scroll view around it. Code still scrolls it.

#include <QScrollArea>

class TLDisabledScrollView : public QScrollArea {
public:
    explicit TLDisabledScrollView(QWidget* parent = nullptr);
    void hideScrollers();

protected:
    void wheelEvent(QWheelEvent* event) override;
};
