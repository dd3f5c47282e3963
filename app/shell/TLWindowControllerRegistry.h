#pragma once
// The windows the shell opens by the controller name that a feature, an adjustment tool or a
// command gives: each window class registers a factory under its name when its file is loaded
// (tests register their own stand-ins under the same names). A name that names nothing gives no
// window, and the caller then opens none. The filter and adjustment window classes come from
// the filter windows' own registry, each over the active pseudo-tool. Main thread only.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

class TLWindowControllerRegistry {
public:
    using Factory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;

    // Registers (or replaces) the window of the name; answers true so that files can register
    // while they are loaded.
    static bool registerControllerName(const QString& controllerName, Factory factory);
    // Forgets the name (a test's stand-in once the test is over).
    static void unregisterControllerName(const QString& controllerName);
    // A new window of the name, its object name the controller name; null for an empty or
    // unknown name.
    static std::unique_ptr<QDialog> createWithName(const QString& controllerName, QWidget* parent);
    // Whether a window of the name can be made.
    static bool isRegistered(const QString& controllerName);

private:
    static QHash<QString, Factory>& registry();
};
