/*
 * Keeps a helper's widget over the canvas: creates it, attaches it to the canvas's view, places it
 * from a frame in view space and paints it at the helper's opacity. The widget can disappear
 * together with its parent, so the methods here test for it, and show makes a new one that takes
 * over the stored frame.
 */
#include "engine/canvas/TavViewHelper.h"

#include "engine/canvas/TavCanvas.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

TavViewHelperView::TavViewHelperView(std::weak_ptr<TavViewHelper> helper) : m_helper(std::move(helper))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TavViewHelperView::paintEvent(QPaintEvent*)
{
    const auto helper = m_helper.lock();
    if (!helper || helper->alpha() <= 0) return;
    QPainter painter(this);
    painter.setOpacity(helper->alpha());
    helper->drawInView(painter);
}

TavViewHelper::~TavViewHelper() { deleteView(); }

void TavViewHelper::init()
{
    TavHelper::init();
    // The weak reference comes from shared_from_this, which needs an owning shared pointer; a
    // constructor could not do this.
    m_view = new TavViewHelperView(std::static_pointer_cast<TavViewHelper>(shared_from_this()));
}

void TavViewHelper::cleanup()
{
    TavHelper::cleanup();
    hide();
}

void TavViewHelper::deleteView()
{
    delete m_view.data();
    m_view = nullptr;
}

void TavViewHelper::show()
{
    if (!canvasView()) return;
    // A display view that went away took the widget with it.
    if (!m_view) m_view = new TavViewHelperView(std::static_pointer_cast<TavViewHelper>(shared_from_this()));
    attachWidget(*m_view);
    placeView();
}

void TavViewHelper::hide() { detachWidget(m_view); }

void TavViewHelper::updateLocations() { drawDelayed(); }

void TavViewHelper::drawDelayed()
{
    if (!m_view) return;
    const std::weak_ptr<TavHelper> weakSelf = weak_from_this();
    // The widget is the timer's context, so deleting it drops the waiting call; the weak reference
    // covers a helper that is gone by then.
    QTimer::singleShot(0, m_view.data(), [weakSelf] {
        if (const auto self = weakSelf.lock()) self->draw();
    });
}

void TavViewHelper::setAlpha(float alpha)
{
    m_alpha = alpha;
    if (m_view) m_view->update();
}

TavRect TavViewHelper::frame() const { return m_view ? m_frame : TavRect(); }

void TavViewHelper::setFrame(const TavRect& frame)
{
    m_frame = frame;
    placeView();
}

void TavViewHelper::placeView()
{
    if (!m_view) return;
    const QWidget* parent = m_view->parentWidget();
    const double parentHeight = parent ? parent->height() : 0;
    // The frame's top edge in view space is its bottom edge in the display view's own space.
    const TavPoint topLeft = TavCanvas::viewPointFromWidgetPoint(TavPoint(m_frame.origin.x, m_frame.origin.y + m_frame.size.height), parentHeight);
    // With a parent 500 high, a frame at y 100 and 20 high has its top at 120 in view space, which
    // is 380 from the parent's top.
    m_view->setGeometry(int(std::lround(topLeft.x)), int(std::lround(topLeft.y)), int(std::lround(m_frame.size.width)),
                        int(std::lround(m_frame.size.height)));
}
