/*
 * Puts a single filter on the application object, which must exist by then; the filter records
 * modifier flags, reports pen proximity and lets the events travel on to their receivers.
 */
#include "platform/TavApplicationInputFilter.h"

#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabletEvent>

void TavApplicationInputFilter::installWithProximityHandler(ProximityHandler handler)
{
    // The application owns the filter as its parent. The QPointer turns null when the filter is
    // destroyed, so a later call creates a new one instead of using a dangling pointer.
    static QPointer<TavApplicationInputFilter> installed;
    if (!installed) {
        QCoreApplication* application = QCoreApplication::instance();
        installed = new TavApplicationInputFilter(application);
        application->installEventFilter(installed);
    }
    installed->m_proximityHandler = std::move(handler);
}

bool TavApplicationInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->isInputEvent()) {
        TavModifierFlags::setCurrentFlags(TavModifierFlags::flagsForModifiers(static_cast<QInputEvent*>(event)->modifiers()));
    }
    const bool proximity = event->type() == QEvent::TabletEnterProximity || event->type() == QEvent::TabletLeaveProximity;
    if (proximity && m_proximityHandler) {
        m_proximityHandler(TavInputMapping::shared().eventForTabletEvent(*static_cast<QTabletEvent*>(event)));
    }
    return QObject::eventFilter(watched, event);
}
