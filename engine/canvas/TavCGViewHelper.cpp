/*
 * Draws a helper through a transparent widget laid over the display view and decides when it
 * repaints. A change of location resizes the widget and asks for a redraw, at once or through a
 * timer; the paint event then flips the painter and calls the helper's drawing method. The helper
 * deletes its widget, but the display view may destroy it first, so the pointer is checked before
 * use and show() makes a new widget when needed.
 */
#include "engine/canvas/TavCGViewHelper.h"

#include "engine/canvas/TavCanvas.h"
#include "platform/TavClock.h"

#include <QPaintEvent>
#include <QPainter>

TavCGViewHelperView::TavCGViewHelperView(std::weak_ptr<TavCGViewHelper> drawDelegate) : m_drawDelegate(std::move(drawDelegate))
{
    // Mouse events pass through to the widgets below, so the overlay does not block painting on
    // the canvas.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TavCGViewHelperView::paintEvent(QPaintEvent* event)
{
    // The widget is transparent: drawing nothing makes the helper vanish.
    if (m_clearRect) {
        // The flag lasts for one paint; the next one draws the helper again.
        m_clearRect = false;
        return;
    }
    const auto helper = m_drawDelegate.lock();
    if (!helper || helper->hidden()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // View space has its origin at the bottom left, y up.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QRect dirty = event->rect();
    // The lower edge of the dirty rectangle becomes its view-space origin. In a widget 100 high, y
    // = 10 with height 20 ends at 30, which is view y = 70.
    const TavPoint bottomLeft = TavCanvas::viewPointFromWidgetPoint(TavPoint(dirty.x(), dirty.y() + dirty.height()), height());
    helper->drawHelperWithRect(TavRect(bottomLeft, TavSize(dirty.width(), dirty.height())), painter);
}

TavCGViewHelper::TavCGViewHelper() = default;

TavCGViewHelper::~TavCGViewHelper() { delete m_cgView.data(); }

void TavCGViewHelper::init()
{
    TavHelper::init();
    // Done here and not in the constructor because shared_from_this() needs a shared pointer that
    // already owns the helper.
    m_cgView = new TavCGViewHelperView(std::static_pointer_cast<TavCGViewHelper>(shared_from_this()));
}

void TavCGViewHelper::show()
{
    // A display view that went away took the widget with it.
    if (!m_cgView) m_cgView = new TavCGViewHelperView(std::static_pointer_cast<TavCGViewHelper>(shared_from_this()));
    updateCGViewFrame();
    attachWidget(*m_cgView);
}

void TavCGViewHelper::updateCGViewFrame()
{
    if (!m_cgView) return;
    const QWidget* view = canvasView();
    m_cgView->setGeometry(view ? view->rect() : QRect());
}

void TavCGViewHelper::hide() { detachWidget(m_cgView); }

void TavCGViewHelper::cleanup()
{
    hide();
    TavHelper::cleanup();
    m_redrawTimer.reset();
}

void TavCGViewHelper::redraw()
{
    // Invalidated, not dropped: redraw may run inside the timer's own call.
    if (m_redrawTimer) m_redrawTimer->invalidate();
    if (!m_cgView) return;
    const std::optional<TavRect> dirty = dirtyRect();
    if (!dirty) {
        m_cgView->update();
        return;
    }
    // maxY is the top edge in view space, so it gives the widget's y. toAlignedRect rounds
    // outwards, which keeps partly covered pixels in the update.
    const TavPoint topLeft = TavCanvas::viewPointFromWidgetPoint(TavPoint(dirty->origin.x, dirty->maxY()), m_cgView->height());
    m_cgView->update(QRectF(topLeft.x, topLeft.y, dirty->width(), dirty->height()).toAlignedRect());
}

void TavCGViewHelper::clear()
{
    if (m_cgView) m_cgView->setClearRect(true);
    redraw();
}

bool TavCGViewHelper::hasPendingRedraw() const { return m_redrawTimer && m_redrawTimer->isValid(); }

void TavCGViewHelper::redrawDelayed()
{
    // Only the first call of a burst erases; later ones just restart the delay. The erase comes
    // before the new timer is set because clear() invalidates the current timer through redraw().
    if (!hasPendingRedraw()) clear();
    const std::weak_ptr<TavHelper> weakSelf = weak_from_this();
    m_redrawTimer = TavTimerService::shared().scheduleTimer(kRedrawDelay, false, [weakSelf] {
        if (const auto self = std::static_pointer_cast<TavCGViewHelper>(weakSelf.lock())) self->redraw();
    });
}

void TavCGViewHelper::updateLocations()
{
    updateCGViewFrame();
    if (useDelayedRedraw()) redrawDelayed();
    else redraw();
}
