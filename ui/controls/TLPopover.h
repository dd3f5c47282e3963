#pragma once
// The application's own small popover (the sub-tools of a tool pack, the favourite tools): a
// frameless window attached to a point of a parent window on one of four sides, at a distance.
// It closes itself when it loses the focus (a press elsewhere, its parent or the application
// deactivating) and then remembers for about 0.4 s that it was closed that way, so that the
// click that closed it does not open it again at once. Main thread only.

#include "platform/TavGeometry.h"
#include "ui/controls/TLPopoverFocusLossDetector.h"
#include "ui/controls/TLPopoverWindow.h"

#include <QColor>
#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class TavTimer;

class TLPopover : public QObject {
public:
    static constexpr double kCloseWindowTimerInterval = 0.1;
    // The counter value at which the flag clears: the fourth tick.
    static constexpr float kCloseWindowTimerLimit = 0.3f;
    static constexpr float kCloseWindowTimerStep = 0.1f;

    // The popover takes the view; its window is sized for the view's size.
    static std::shared_ptr<TLPopover> createWithContentView(QWidget* view);
    ~TLPopover() override;

    // Shows the popover with its attachment point on the point of the parent (Qt coordinates of
    // the parent; global ones without a parent), above the parent window. A shown popover stays
    // where it is.
    void displayPopoverInWindowAtPoint(QWidget* parent, QPoint point);
    // Hides a shown popover and then tells the close handler. The popover may still be working
    // when the handler runs: an owner that forgets it there lets it go on a later turn.
    void closePopover();
    void setDidCloseHandler(std::function<void()> handler) { m_didCloseHandler = std::move(handler); }
    // Focus loss: closes and sets popoverWasClosed until the close timer's fourth tick.
    void closeWindow();
    void updateCloseWindow();
    void stopCloseWindowTimer();
    bool isVisible() const { return m_popoverWindow && m_popoverWindow->isVisible(); }

    unsigned position() const { return m_popoverWindow->popoverPosition(); }
    void setPosition(unsigned position) { m_popoverWindow->setPopoverPosition(position); }
    double distance() const { return m_popoverWindow->distance(); }
    void setDistance(double distance) { m_popoverWindow->setDistance(distance); }
    std::optional<QColor> backgroundColor() const { return m_popoverWindow->popoverBackgroundColor(); }
    void setBackgroundColor(std::optional<QColor> color) { m_popoverWindow->setPopoverBackgroundColor(std::move(color)); }
    void updateContentWithSize(const TavSize& size) { m_popoverWindow->updateContentWithSize(size); }

    TLPopoverWindow* popoverWindow() const { return m_popoverWindow.get(); }
    bool popoverWasClosed() const { return m_popoverWasClosed; }
    void setPopoverWasClosed(bool closed) { m_popoverWasClosed = closed; }

private:
    explicit TLPopover(QWidget* view);

    std::unique_ptr<TLPopoverWindow> m_popoverWindow;
    std::unique_ptr<TavTimer> m_closeWindowTimer;
    float m_closeWindowTimerCounter = 0;
    bool m_popoverWasClosed = false;
    std::function<void()> m_didCloseHandler;
    TLPopoverFocusLossDetector m_focusLoss;
};
