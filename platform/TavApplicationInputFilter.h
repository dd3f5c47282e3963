#pragma once
// Sees every input event of the application before its receiver: keeps the modifier flags of the
// current event (TavModifierFlags::currentFlags) and hands pen proximity changes, which Qt
// delivers to the application object rather than to a widget, to the installed handler.

#include "platform/TavInputEvent.h"

#include <QObject>

#include <functional>

class TavApplicationInputFilter : public QObject {
public:
    using ProximityHandler = std::function<void(const TavInputEvent&)>;

    // Installs one filter on the application object (again: replaces the handler).
    static void installWithProximityHandler(ProximityHandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TavApplicationInputFilter(QObject* parent) : QObject(parent) {}

    ProximityHandler m_proximityHandler;
};
