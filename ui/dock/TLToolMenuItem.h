#pragma once
// A main-menu item that activates a tool by the name of its class. It is checked while a tool of
// that class is the active tool, and always enabled; choosing it while unchecked activates the
// class's tool. The class name is the item's property "toolClassName", as a menu layout sets it.

#include <QAction>

class TLToolMenuItem : public QAction {
public:
    static inline const char* const kToolClassNameProperty = "toolClassName";

    TLToolMenuItem(const QString& title, const QString& toolClassName, QObject* parent);

    QString toolClassName() const { return property(kToolClassNameProperty).toString(); }
    void setToolClassName(const QString& toolClassName) { setProperty(kToolClassNameProperty, toolClassName); }

    // Sets the check mark from the active tool and enables the item.
    bool validateMenuItem();
    // The menu's command: activates the class's tool unless the item is checked.
    void performAction();
};
