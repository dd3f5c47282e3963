#pragma once
// A menu bound to a numeric property whose option list is a preset container: one checkable item
// per option (separators where the list has them), the item of the current value checked.
// Choosing an item writes its number and moves the check mark to it.

#include "engine/properties/TLControlProtocol.h"

#include <QMenu>

class TavNotification;

class TLMenu : public QMenu, public TLControlProtocol {
public:
    explicit TLMenu(QWidget* parent = nullptr);
    ~TLMenu() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

    // The items' action.
    void menuItemAction(QAction* item);
    // Checks the item of the current value; every item stays enabled. Run before the menu shows.
    bool validateMenuItem(QAction* item);
    // Observer.
    void propertyValueChanged(const TavNotification& notification);

    QAction* itemWithTag(int tag) const;

private:
    void setCheckedForTag(bool checked, int tag);

    std::shared_ptr<TavProperty> m_property;
    QString m_propertyName;
};
