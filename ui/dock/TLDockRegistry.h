#pragma once
// The docks the dock tree creates by class name: each dock class registers a factory under its
// name when its file is loaded. An unknown name gives no dock, and the caller decides what that
// means. Main thread only.

#include "platform/TavFactoriesByName.h"

#include <QString>

#include <functional>
#include <memory>

class TLDockController;

class TLDockRegistry {
public:
    using Factory = std::function<std::shared_ptr<TLDockController>()>;

    // Registers (or replaces) the dock class of the name; answers true so that files can register
    // while they are loaded.
    static bool registerClassName(const QString& className, Factory factory);
    static void unregisterClassName(const QString& className);
    static bool isRegistered(const QString& className);
    // A new dock of the class, or null for an unknown name.
    static std::shared_ptr<TLDockController> createWithClassName(const QString& className);
    // The class name a dock was made under: its C++ class.
    static QString classNameOf(const TLDockController& dock);

private:
    static TavFactoriesByName<Factory>& registry();
};
