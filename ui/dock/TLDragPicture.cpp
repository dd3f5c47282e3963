/*
 * Wraps a widget that another view can adopt as its child while it is shown, held through a
 * QPointer that turns null if that parent deletes it first.
 */
#include "ui/dock/TLDragPicture.h"

#include <QGraphicsOpacityEffect>

TLDragPicture::TLDragPicture(std::unique_ptr<QWidget> view) : m_view(view.release())
{
    if (m_view) m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TLDragPicture::~TLDragPicture()
{
    // The view is gone already when the view showing it was destroyed with it.
    delete m_view.data();
}

void TLDragPicture::setAlphaValue(double alpha)
{
    m_alpha = alpha;
    if (!m_view) return;
    // setGraphicsEffect deletes the effect it replaces, so repeated calls do not pile up.
    auto* effect = new QGraphicsOpacityEffect(m_view);
    effect->setOpacity(alpha);
    m_view->setGraphicsEffect(effect);
}

void TLDragPicture::setFrame(const QRect& frame)
{
    if (m_view) m_view->setGeometry(frame);
}

void TLDragPicture::setFrameOrigin(const QPoint& origin)
{
    if (m_view) m_view->move(origin);
}

void TLDragPicture::addToView(QWidget* view)
{
    if (!m_view || !view) return;
    const QRect frame = m_view->geometry();
    m_view->setParent(view);
    m_view->setGeometry(frame);
    m_view->raise();
    // Changing the parent hides a widget, so it has to be shown again.
    m_view->show();
}

void TLDragPicture::removeFromSuperview()
{
    if (!m_view) return;
    m_view->hide();
    // Without a parent the widget no longer dies with the view that showed it.
    m_view->setParent(nullptr);
}
