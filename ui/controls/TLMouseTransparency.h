#pragma once
// Makes a view and everything in it, now and added later, invisible to the mouse: presses, moves
// and wheel turns reach whatever lies below, such as the button the view covers.

#include <QObject>

class QWidget;

class TLMouseTransparency : public QObject {
public:
    static void apply(QWidget& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TLMouseTransparency(QObject* parent) : QObject(parent) {}
    void watch(QWidget& view);
};
