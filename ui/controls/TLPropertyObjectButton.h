#pragma once
// The common part of the value buttons placed by the boxes: a button bound to an object slot of a
// property set (the slot's name is the button's propertyName). It shows the name of the item the
// slot holds, and follows the slot when its owner announces a change of it. Editing the value
// belongs to the button classes.

#include "engine/properties/TLControlProtocol.h"

#include <QPushButton>
#include <QString>

class TavNotification;

class TLPropertyObjectButton : public QPushButton, public TLControlProtocol {
public:
    ~TLPropertyObjectButton() override;

    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    // An object-slot binding; a property is not the button's kind and is ignored.
    void configureFromProperty(const TLControlConfiguration& configuration) override;
    void unconfigure() override;
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    // The bound slot (QObject already has a member named objectName).
    const QString& slotObjectName() const { return m_objectName; }

    // Shows the name of the slot's item; an empty slot or an unbound button shows nothing. A
    // button that pictures its value shows the picture instead.
    virtual void updateTitle();
    // Observer: the slot's item was replaced.
    virtual void presetItemChanged(const TavNotification& notification);

protected:
    explicit TLPropertyObjectButton(QWidget* parent);

private:
    QString m_propertyName;
    std::shared_ptr<TavProperties> m_properties;
    QString m_objectName;
};
