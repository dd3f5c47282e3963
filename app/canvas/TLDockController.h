#pragma once
// The base of the dock controllers: a controller owns the view of its dock and tells the layout
// how that view is sized in each direction. The docks' tree comes with the main window; until
// then the main window places a dock's view itself.

#include <QPointer>
#include <QWidget>

class TLDockController {
public:
    // How a dock is sized along one direction.
    enum SizeType : int { kFixed = 0, kFill = 1, kStretch = 2, kResizable = 3 };

    virtual ~TLDockController();

    // The dock's view; the controller made it, its parent widget owns it once placed.
    QWidget* view() const { return m_view; }
    virtual int widthType() const { return kFixed; }
    virtual int heightType() const { return kFixed; }

protected:
    TLDockController() = default;
    // The view is deleted with the controller unless a parent widget took it.
    void setView(QWidget* view) { m_view = view; }

private:
    QPointer<QWidget> m_view;
};
