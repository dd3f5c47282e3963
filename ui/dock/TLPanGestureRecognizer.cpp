#include "ui/dock/TLPanGestureRecognizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TLPanGestureRecognizer::TLPanGestureRecognizer(TLPanGestureRecognizerDelegate& delegate) : m_delegate(delegate) {}

TLPanGestureRecognizer::~TLPanGestureRecognizer()
{
    if (m_view) qApp->removeEventFilter(this);
}

void TLPanGestureRecognizer::addToView(QWidget* view)
{
    if (m_view) qApp->removeEventFilter(this);
    reset();
    m_view = view;
    if (m_view) qApp->installEventFilter(this);
}

QPointF TLPanGestureRecognizer::locationInView(const QWidget* view) const
{
    if (!m_view || !view || view == m_view) return m_location;
    if (m_view->isAncestorOf(view)) return view->mapFrom(m_view.data(), m_location);
    if (view->isAncestorOf(m_view)) return m_view->mapTo(view, m_location);
    return view->mapFromGlobal(m_view->mapToGlobal(m_location));
}

bool TLPanGestureRecognizer::isInView(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return m_view && widget && (widget == m_view || m_view->isAncestorOf(widget));
}

QPointF TLPanGestureRecognizer::locationOfEvent(const QObject* receiver, const QMouseEvent& event) const
{
    if (isInView(receiver)) return static_cast<const QWidget*>(receiver)->mapTo(m_view.data(), event.position());
    return m_view->mapFromGlobal(event.globalPosition());
}

bool TLPanGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse event travelling up to the parents of a widget that ignored it passes here once for
    // every widget: only the first press counts, and a move to where the pointer already is is
    // none. Once a press is followed, its moves and release count wherever they are delivered (a
    // widget hidden under the pointer loses the mouse to the one below). Events reach the window
    // before its widgets: they are taken at the widgets, so that the window keeps its own account.
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        return isInView(watched) && mouse->button() == Qt::LeftButton && mousePressed(locationOfEvent(watched, *mouse));
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (!m_tracking || !m_view) return false;
        // The release went to another application.
        if (!(mouse->buttons() & Qt::LeftButton)) return mouseReleased();
        return mouseMoved(locationOfEvent(watched, *mouse));
    }
    case QEvent::MouseButtonRelease:
        return m_tracking && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && mouseReleased();
    case QEvent::KeyPress:
        return m_dragging && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape && escapePressed();
    default:
        return false;
    }
}

bool TLPanGestureRecognizer::mousePressed(const QPointF& location)
{
    if (m_tracking) return false;
    m_tracking = true;
    m_state = kPossible;
    m_pressLocation = m_location = location;
    return false;
}

bool TLPanGestureRecognizer::mouseMoved(const QPointF& location)
{
    if (m_state == kFailed) return false;
    if (m_dragging) {
        if (location != m_location) {
            m_location = location;
            report(kChanged);
        }
        return true;
    }
    if ((location - m_pressLocation).manhattanLength() < QApplication::startDragDistance()) return false;
    // The delegate decides on what lies under the press, not under the moved pointer.
    m_location = m_pressLocation;
    if (!m_delegate.gestureRecognizerShouldBegin(*this)) {
        m_state = kFailed;
        return false;
    }
    m_dragging = true;
    m_location = location;
    report(kBegan);
    // The views see the movement that began the drag, so that they give up their own click.
    return false;
}

bool TLPanGestureRecognizer::mouseReleased()
{
    const bool dragged = m_dragging;
    if (dragged) report(kEnded);
    reset();
    return dragged;
}

bool TLPanGestureRecognizer::escapePressed()
{
    report(kCancelled);
    reset();
    return true;
}

void TLPanGestureRecognizer::report(State state)
{
    m_state = state;
    m_delegate.handlePanGesture(*this);
}

void TLPanGestureRecognizer::reset()
{
    m_tracking = false;
    m_dragging = false;
    m_state = kPossible;
}
