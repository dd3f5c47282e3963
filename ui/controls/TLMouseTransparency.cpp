/*
 * Marks a view and, recursively, its child widgets as transparent for the mouse, then filters
 * their events so that widgets added later at any depth are treated alike. The filter object is
 * the view's child and is destroyed with it.
 */
#include "ui/controls/TLMouseTransparency.h"

#include <QChildEvent>
#include <QWidget>

void TLMouseTransparency::apply(QWidget& view)
{
    auto* transparency = new TLMouseTransparency(&view);
    transparency->watch(view);
}

void TLMouseTransparency::watch(QWidget& view)
{
    view.setAttribute(Qt::WA_TransparentForMouseEvents);
    view.installEventFilter(this);
    for (QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) watch(*child);
}

bool TLMouseTransparency::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(*child);
    }
    return QObject::eventFilter(watched, event);
}
