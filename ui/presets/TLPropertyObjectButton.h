#pragma once
// The common part of the value buttons placed by the control boxes: the name of the object slot of
// the property set the button edits, shown as the button's text until the button draws its value.

#include <QPushButton>
#include <QString>

class TLPropertyObjectButton : public QPushButton {
public:
    const QString& propertyName() const { return m_propertyName; }
    void setPropertyName(const QString& name);

protected:
    explicit TLPropertyObjectButton(QWidget* parent) : QPushButton(parent) {}

private:
    QString m_propertyName;
};
