#pragma once
// The least root of the main window's dock tree: one view holding one canvas slot, in which the
// active document's canvas dock or the empty canvas space stands. Canvas views that leave the slot
// stay in the view, hidden (their GL surfaces live on); the canvas space goes when replaced.
// Main thread only.

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;
class TLDockController;

class TLRootDockController : public QObject {
public:
    explicit TLRootDockController(QObject* parent = nullptr);
    ~TLRootDockController() override;

    QWidget* view() const { return m_view; }
    // The dock takes the slot, in place of the one that stood there.
    void addCanvasDock(std::shared_ptr<TLDockController> dock);
    const std::shared_ptr<TLDockController>& canvasDock() const { return m_canvasDock; }
    // The slot fills the view.
    void layoutDocks();
    // One slot and no panels: nothing is requested, stored or grouped yet.
    void commitChildRequestedSizes() {}
    void saveDockConfiguration() {}
    void showPanelsGroup(bool shown) { (void)shown; }

private:
    QPointer<QWidget> m_view;
    std::shared_ptr<TLDockController> m_canvasDock;
};
