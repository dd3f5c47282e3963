#include "ui/controls/TLPopoverFocusLossDetector.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

TLPopoverFocusLossDetector::TLPopoverFocusLossDetector(QWidget* window, std::function<void()> focusLost)
    : m_window(window), m_focusLost(std::move(focusLost))
{
}

TLPopoverFocusLossDetector::~TLPopoverFocusLossDetector()
{
    if (m_watching) qApp->removeEventFilter(this);
}

void TLPopoverFocusLossDetector::watch()
{
    if (m_watching) return;
    m_watching = true;
    qApp->installEventFilter(this);
}

bool TLPopoverFocusLossDetector::isParentWindow(const QObject* object) const
{
    // A parent widget, or the window the popover's window is the child window of.
    if (const QWidget* parent = m_window->parentWidget(); parent && (object == parent || object == parent->window())) return true;
    const QWindow* transientParent = m_window->windowHandle() ? m_window->windowHandle()->transientParent() : nullptr;
    const auto* widget = qobject_cast<const QWidget*>(object);
    return transientParent && widget && widget->windowHandle() == transientParent;
}

bool TLPopoverFocusLossDetector::holdsActivation(const QObject* object) const
{
    return object && (object == m_window.data() || isParentWindow(object));
}

bool TLPopoverFocusLossDetector::isOwnedMenu(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    // A press reaches the menu's window before the menu.
    if (const auto* window = qobject_cast<const QWindow*>(object)) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto owner = std::find_if(windows.cbegin(), windows.cend(), [window](const QWidget* top) { return top->windowHandle() == window; });
        widget = owner == windows.cend() ? nullptr : *owner;
    }
    for (; widget; widget = widget->parentWidget())
        if (widget == m_window) return true;
    return false;
}

bool TLPopoverFocusLossDetector::eventFilter(QObject* watched, QEvent* event)
{
    // A window being hidden is marked hidden before it stops being visible, and deactivates in
    // between: that is no loss of the user's attention.
    if (!m_window || !m_window->isVisible() || m_window->isHidden()) return false;
    bool lost = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press passes several receivers on its way; the first one outside closes, and the
        // window is hidden by then.
        // A press in a menu the popover's content opened is the popover's own.
        lost = !m_window->frameGeometry().contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()) && !isOwnedMenu(watched);
        break;
    case QEvent::Show:
        if (watched == m_window.data()) m_activationHolder = holdsActivation(QApplication::activeWindow()) ? QApplication::activeWindow() : nullptr;
        break;
    case QEvent::WindowActivate:
        if (holdsActivation(watched)) m_activationHolder = watched;
        break;
    case QEvent::WindowDeactivate:
        // Qt tells every shown window that is not the active one of each change of activation,
        // also a popover whose own activation the window system has yet to confirm (one opened
        // right after another closed): only the window that had the activation can lose it. Qt
        // names the newly active window before it deactivates the old one: the popover taking the
        // activation from its parent is no loss.
        if (watched != m_activationHolder) break;
        m_activationHolder = nullptr;
        lost = QApplication::activeWindow() != m_window;
        break;
    case QEvent::ApplicationStateChange:
        // Qt takes the application for inactive when no window gains the focus shortly after
        // one lost it, also while the activation of a popover just opened is still on its way.
        lost = m_activationHolder && QGuiApplication::applicationState() != Qt::ApplicationActive;
        break;
    default: break;
    }
    if (lost && m_focusLost) m_focusLost();
    return false;
}
