/*
 * Keeps a button's title equal to the name of the item in a bound slot. Binding stores the
 * property set and slot name, shows the title and subscribes to preset changes; a matching
 * notification reads the slot again.
 */
#include "ui/controls/TLPropertyObjectButton.h"

#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavNotificationCenter.h"

TLPropertyObjectButton::TLPropertyObjectButton(QWidget* parent) : QPushButton(parent) {}

// The observer's lambda holds a bare pointer to this button, so the registration must end with it.
TLPropertyObjectButton::~TLPropertyObjectButton() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLPropertyObjectButton::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* binding = std::get_if<TLObjectSlotBinding>(&configuration);
    // Another kind of configuration leaves the present binding as it was.
    if (!binding) return;
    m_properties = binding->properties;
    m_objectName = binding->objectName;
    updateTitle();
    // Registering the same target and name again replaces the earlier registration.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
}

void TLPropertyObjectButton::unconfigure()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    // The binding is dropped before the title update, which then finds no item and clears the
    // text.
    m_properties.reset();
    m_objectName.clear();
    updateTitle();
}

void TLPropertyObjectButton::updateTitle()
{
    // An empty slot and an object that is not a preset item both give null, hence an empty title.
    const auto item = m_properties ? std::dynamic_pointer_cast<TavPresetItem>(m_properties->objectNamed(m_objectName)) : nullptr;
    setText(item ? item->name() : QString());
}

void TLPropertyObjectButton::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    // Missing entries read as 0 and an empty string, so a notification without a change code of 1
    // is ignored.
    if (change.value(QStringLiteral("change")).toInt() == 1 && change.value(QStringLiteral("key")).toString() == m_objectName) updateTitle();
}
