/*
 * Ties a helper to canvas transform changes, which it answers by updating its locations, and moves
 * helper widgets in and out of the canvas view.
 */
#include "engine/canvas/TavHelper.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/properties/TavObserver.h"
#include "platform/TavTypeName.h"

#include <QWidget>

#include <typeinfo>

TavHelper::~TavHelper()
{
    // Calls the observer directly, since a virtual cleanup() would no longer reach derived classes
    // from here.
    if (m_canvasTransformObserver) m_canvasTransformObserver->cleanup();
}

void TavHelper::init()
{
    // shared_from_this() needs an owning shared pointer, so this cannot move into the constructor.
    m_canvasTransformObserver =
        TavObserver::observeNotificationTargetSelector(TavCanvas::TavCanvasTransformDidChange, shared_from_this(), &TavHelper::canvasTransformChanged);
}

void TavHelper::cleanup()
{
    if (!m_canvasTransformObserver) return;
    m_canvasTransformObserver->cleanup();
    // The reset makes a second cleanup() do nothing.
    m_canvasTransformObserver.reset();
}

void TavHelper::canvasTransformChanged(const TavNotification&) { updateLocations(); }

QString TavHelper::className() const
{
    // Without its namespaces.
    const QString name = demangledTypeName(typeid(*this));
    const qsizetype qualifier = name.lastIndexOf(QStringLiteral("::"));
    // Skips both colons: "a::B" becomes "B".
    return qualifier < 0 ? name : name.mid(qualifier + 2);
}

QString TavHelper::description() const { return QStringLiteral("Helper ") + className(); }

QWidget* TavHelper::canvasView() const
{
    const auto canvas = this->canvas();
    return canvas ? canvas->canvasView() : nullptr;
}

void TavHelper::attachWidget(QWidget& widget) const
{
    QWidget* view = canvasView();
    if (!view) return;
    widget.setParent(view);
    widget.show();
}

void TavHelper::detachWidget(QWidget* widget)
{
    if (!widget || !widget->parentWidget()) return;
    widget->hide();
    // Without a parent the view no longer deletes the widget; its owner must.
    widget->setParent(nullptr);
}
