#pragma once
// The options bar controllers by the class name a tool gives (controllerName): each bar class
// registers under its name when its file is loaded. An empty or unknown name gives no bar, and the
// options bar stays empty. Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include "platform/TavFactoriesByName.h"

#include <QString>

#include <functional>
#include <memory>

class TLToolOptionsRegistry {
public:
    using Factory = std::function<std::shared_ptr<TLToolOptions2Controller>()>;

    // Registers (or replaces) the bar class of the name; answers true so that files can register
    // while they are loaded.
    static bool registerClassName(const QString& className, Factory factory);
    template<class Bar>
    static bool registerClassName(const QString& className)
    {
        return registerClassName(className, [] { return TLToolOptions2Controller::create<Bar>(); });
    }
    static void unregisterClassName(const QString& className);
    // A new bar of the class, its observations made; null for an empty or unknown name.
    static std::shared_ptr<TLToolOptions2Controller> createWithClassName(const QString& className);
    // Whether a bar of the class can be made.
    static bool isRegistered(const QString& className) { return !className.isEmpty() && registry().find(className); }

private:
    static TavFactoriesByName<Factory>& registry();
};
