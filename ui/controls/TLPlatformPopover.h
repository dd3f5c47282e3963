#pragma once
// A popover: a frameless tool window holding a content view, shown beside a rectangle of a view on
// a preferred edge. A transient popover closes when the user clicks outside it, when its parent
// window deactivates or when the application goes inactive (the popover focus-loss detector).
// The window is masked to its painted body (there may be no compositor for translucency).
//
// The background view is a plain view the popover creates on first request: on the first showing
// it is laid under the content, inset by 1 point on every side, and follows the popover's size.
// Creators give it the theme's darkest grey. Main thread only.

#include "ui/controls/TLPopoverFocusLossDetector.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class TLPlatformPopover;

class TLPlatformPopoverDelegate {
public:
    virtual ~TLPlatformPopoverDelegate() = default;
    virtual void popoverDidClose(TLPlatformPopover* popover) = 0;
};

class TLPlatformPopover : public QWidget {
public:
    enum class Behavior { ApplicationDefined, Transient };
    enum class Edge { Left, Top, Right, Bottom };
    static constexpr int kCornerRadius = 6;
    static constexpr int kBackgroundInset = 1;

    // A popover belonging to the window of the parent.
    explicit TLPlatformPopover(QWidget* parent);

    // The popover takes the view.
    void setContentView(QWidget* view);
    QWidget* contentView() const { return m_contentView; }
    void setBehavior(Behavior behavior) { m_behavior = behavior; }
    Behavior behavior() const { return m_behavior; }
    void setDelegate(TLPlatformPopoverDelegate* delegate) { m_delegate = delegate; }
    // Shown beside the rectangle (in the view's coordinates) on the edge, at the content's size.
    void showRelativeToRectOfViewPreferredEdge(const QRect& rect, QWidget* view, Edge edge);
    // Hides a shown popover and tells the delegate.
    void performClose();
    bool isShown() const { return m_shown; }

    QWidget* backgroundView();
    void setBackgroundColor(const QColor& color);
    std::optional<QColor> backgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void popoverWillOpen();

    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_backgroundView;
    Behavior m_behavior = Behavior::ApplicationDefined;
    TLPlatformPopoverDelegate* m_delegate = nullptr;
    bool m_shown = false;
    // The background view lies in the popover from its first showing on.
    bool m_backgroundLaidOut = false;
    TLPopoverFocusLossDetector m_focusLoss{this, [this] {
                                               if (m_behavior == Behavior::Transient) performClose();
                                           }};
};
