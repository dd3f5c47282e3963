/*
 * Ties a helper to the canvas transform: each change notification makes it recompute its
 * locations, from init until cleanup or destruction.
 */
#include "app/canvas/TavHelper.h"

#include "app/canvas/TavCanvas.h"
#include "engine/properties/TavObserver.h"
#include "platform/TavTypeName.h"

#include <typeinfo>

TavHelper::~TavHelper()
{
    if (m_canvasTransformObserver) m_canvasTransformObserver->cleanup();
}

void TavHelper::init()
{
    // shared_from_this needs an owning shared_ptr, so init cannot run in a constructor.
    m_canvasTransformObserver =
        TavObserver::observeNotificationTargetSelector(TavCanvas::TavCanvasTransformDidChange, shared_from_this(), &TavHelper::canvasTransformChanged);
}

void TavHelper::cleanup()
{
    if (!m_canvasTransformObserver) return;
    m_canvasTransformObserver->cleanup();
    // Resetting makes a second cleanup, and the destructor after it, do nothing.
    m_canvasTransformObserver.reset();
}

void TavHelper::canvasTransformChanged(const TavNotification&) { updateLocations(); }

QString TavHelper::className() const { return demangledTypeName(typeid(*this)); }

QString TavHelper::description() const { return QStringLiteral("Helper ") + className(); }
