/*
 * Text typed into the field goes to the bound slot as a new string object, and a change announced
 * for the same key brings the slot's text back into the field. Reading and writing the slot do
 * nothing until a property set and a name are both there. Enter and the end of editing commit
 * through the same call.
 */
#include "ui/controls/TLStringTextField.h"

#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavStringObject.h"
#include "platform/TavInputMapping.h"
#include "platform/TavNotificationCenter.h"

#include <QKeyEvent>
#include <QTimer>

TLStringTextField::TLStringTextField(QWidget* parent, TLControlSize size) : TLSimpleTextField(parent, size) {}

TLStringTextField::~TLStringTextField() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLStringTextField::configureFromProperty(const TLControlConfiguration& configuration)
{
    // A configuration that holds another kind of binding leaves the field as it was.
    const auto* binding = std::get_if<TLObjectSlotBinding>(&configuration);
    if (!binding) return;
    m_properties = binding->properties;
    m_objectName = binding->objectName;
    updateTitle();
    setToolTip(m_objectName);
    // Registering the same target and name again replaces the earlier registration.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
    // A field the layout focused when it was loaded does not start out editing.
    QTimer::singleShot(0, this, [this] { endEditingInWindow(this); });
}

void TLStringTextField::updateTitle()
{
    if (!isBound()) return;
    // An empty slot, or one that holds an object of another type, shows as an empty text.
    const auto text = std::dynamic_pointer_cast<TavStringObject>(m_properties->objectNamed(m_objectName));
    setStringValue(text ? text->string() : QString());
}

void TLStringTextField::updateValue(const QString& text)
{
    if (isBound()) m_properties->setObjectWithName(TavStringObject::create(text), m_objectName);
}

void TLStringTextField::textFieldAction(const QString& text)
{
    updateValue(text);
    selectAll();
}

void TLStringTextField::controlTextDidEndEditing()
{
    // The slot has the text before the base class runs its own end of editing.
    textFieldAction(text());
    TLSimpleTextField::controlTextDidEndEditing();
}

bool TLStringTextField::keyDownWithEvent(QKeyEvent* event)
{
    const int keyCode = TavInputMapping::keyCodeForKey(event->key());
    if (keyCode != TavInputMapping::kKeyReturn && keyCode != TavInputMapping::kKeyKeypadEnter)
        return TLSimpleTextField::keyDownWithEvent(event);
    // Enter keeps the field editing, with the committed text selected for the next one, unless
    // the field is to end editing.
    textFieldAction(text());
    if (m_endEditingAfterEnterPressed) endEditing();
    return true;
}

void TLStringTextField::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    // Both entries must match. A missing "change" entry reads as 0, so such a notification is
    // passed over.
    if (change.value(QStringLiteral("change")).toInt() == 1 && change.value(QStringLiteral("key")).toString() == m_objectName) updateTitle();
}
