#pragma once
// A main-menu item that activates a tool by the name of its class. It is checked while a tool of
// that class is the active tool, and always enabled; choosing it while unchecked activates the
// class's tool.

#include <QAction>

class TLToolMenuItem : public QAction {
public:
    TLToolMenuItem(const QString& title, QString toolClassName, QObject* parent);

    const QString& toolClassName() const { return m_toolClassName; }
    void setToolClassName(const QString& toolClassName) { m_toolClassName = toolClassName; }

    // Sets the check mark from the active tool; the item is always enabled.
    bool validateMenuItem();
    // The menu's command: activates the class's tool unless the item is checked.
    void performAction();

private:
    QString m_toolClassName;
};
