#include "model/documentmodel/TLWindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

void TLWindowPlacement::install()
{
    static QPointer<TLWindowPlacement> installed;
    if (installed || !qApp) return;
    installed = new TLWindowPlacement(qApp);
    qApp->installEventFilter(installed);
}

namespace {
// How often, and for how long, a window just shown checks its frame: two seconds in all.
constexpr int kFrameCheckInterval = 50;
constexpr int kFrameChecks = 40;
}  // namespace

bool TLWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && isFramedWindow(*widget)) {
        // The show event comes before the window is mapped: what it changes is where it opens.
        keepInsideScreen(*widget);
        refitWhileOpening(*widget, kFrameChecks);
    }
    return QObject::eventFilter(watched, event);
}

void TLWindowPlacement::refitWhileOpening(QWidget& window, int checksLeft)
{
    QTimer::singleShot(kFrameCheckInterval, this, [this, guarded = QPointer<QWidget>(&window), checksLeft] {
        if (!guarded || !guarded->isVisible()) return;
        // The frame the window system added may reach past the screen's edge.
        if (hasFrame(*guarded) && !availableAreaFor(*guarded).contains(guarded->frameGeometry())) fitFrameInsideScreen(*guarded, true);
        if (checksLeft > 1) refitWhileOpening(*guarded, checksLeft - 1);
    });
}

bool TLWindowPlacement::hasFrame(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return frame != window.geometry() && frame.contains(window.geometry());
}

bool TLWindowPlacement::isFramedWindow(const QWidget& widget)
{
    if (!widget.isWindow() || widget.testAttribute(Qt::WA_DontShowOnScreen)) return false;
    if (widget.windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool: return true;
    default: return false;
    }
}

QMargins TLWindowPlacement::typicalFrameMargins()
{
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible() || !isFramedWindow(*shown)) continue;
        if (!hasFrame(*shown)) continue;
        const QRect frame = shown->frameGeometry();
        const QRect client = shown->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    return {};
}

QRect TLWindowPlacement::frameOf(const QWidget& window)
{
    if (hasFrame(window)) return window.frameGeometry();
    // Not framed yet: the position given is the frame's.
    return QRect(window.pos(), window.size()).marginsAdded(typicalFrameMargins());
}

QRect TLWindowPlacement::availableAreaFor(const QWidget& window)
{
    const QRect frame = frameOf(window);
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect TLWindowPlacement::frameInsideArea(const QRect& frame, const QRect& area)
{
    QRect inside(frame.topLeft(), frame.size().boundedTo(area.size()));
    inside.moveLeft(std::clamp(inside.left(), area.left(), area.right() + 1 - inside.width()));
    inside.moveTop(std::clamp(inside.top(), area.top(), area.bottom() + 1 - inside.height()));
    return inside;
}

void TLWindowPlacement::moveFrameTo(QWidget& window, QPoint origin)
{
    window.move(origin);
    // A native window not mapped yet would take the point as its client area's; the frame
    // position asks the window manager to put the frame's corner there.
    QWindow* native = window.windowHandle();
    if (!window.isVisible() && native && native->handle()) native->setFramePosition(origin);
}

void TLWindowPlacement::centreOnScreen(QWidget& window)
{
    const QRect area = availableAreaFor(window);
    QRect frame = frameOf(window);
    frame.moveCenter(area.center());
    moveFrameTo(window, frameInsideArea(frame, area).topLeft());
}

void TLWindowPlacement::keepInsideScreen(QWidget& window) { fitFrameInsideScreen(window, false); }

void TLWindowPlacement::fitFrameInsideScreen(QWidget& window, bool placedByWindowSystem)
{
    const QRect area = availableAreaFor(window);
    if (area.isEmpty()) return;
    const QRect frame = frameOf(window);
    const QSize border = frame.size() - window.size();
    const QSize fitting = frame.size().boundedTo(area.size()) - border;
    // A window that cannot shrink so far keeps its minimum size, its top-left corner in view.
    if (fitting != window.size()) window.resize(fitting);
    // A window about to open that was never placed is placed by its dialog or the window manager.
    if (!placedByWindowSystem && !window.testAttribute(Qt::WA_Moved)) return;
    const QRect placed = frameOf(window);
    const QPoint inside = frameInsideArea(placed, area).topLeft();
    if (inside != placed.topLeft()) moveFrameTo(window, inside);
}
