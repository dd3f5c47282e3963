/*
 * Stores the slot name and shows it as the button's text.
 */
#include "ui/presets/TLPropertyObjectButton.h"

void TLPropertyObjectButton::setPropertyName(const QString& name)
{
    m_propertyName = name;
    setText(name);
}
