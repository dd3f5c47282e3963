/*
 * Builds checkable items from the bound property's preset container and keeps the check mark in
 * step with the property's value. A choice clears the old mark, writes the item's number through
 * the property set and marks the value the property then reports. Changes made elsewhere arrive as
 * notifications, which clear the mark of the old value; the mark of the current one is set when
 * the menu is about to show.
 */
#include "ui/controls/TLMenu.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"

TLMenu::TLMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : actions()) validateMenuItem(item);
    });
}

// The observer's closure captures this menu, so the registration must not outlive it.
TLMenu::~TLMenu() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLMenu::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // Any other kind of configuration, or a null property, leaves the earlier binding and items as
    // they are.
    if (!property || !*property) return;
    m_property = *property;
    if (const auto container = m_property->dataObj()) {
        clear();
        const auto group = container->currentGroup();
        for (const auto& option : group ? group->items() : QList<std::shared_ptr<TavPresetItem>>()) {
            // A negative id stands for a separator and never becomes an item's tag.
            if (option->uniqId() < 0) {
                addSeparator();
                continue;
            }
            QAction* item = addAction(option->name());
            item->setCheckable(true);
            item->setData(option->uniqId());
            connect(item, &QAction::triggered, this, [this, item] { menuItemAction(item); });
        }
    }
    // A registration of the same target and name replaces the earlier one.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
}

QAction* TLMenu::itemWithTag(int tag) const
{
    for (QAction* item : actions())
        if (!item->isSeparator() && item->data().toInt() == tag) return item;
    return nullptr;
}

void TLMenu::setCheckedForTag(bool checked, int tag)
{
    if (QAction* item = itemWithTag(tag)) item->setChecked(checked);
}

void TLMenu::menuItemAction(QAction* item)
{
    if (!m_property) return;
    // Must run before the write, while the property still reports the value whose item carries the
    // mark.
    setCheckedForTag(false, int(m_property->value()));
    if (const auto set = m_property->properties()) set->setFloatForKey(float(item->data().toInt()), m_property->propertiesKey());
    // Qt toggles a checkable item before it reports the click, so choosing the current item again
    // arrives unchecked; this restores its mark.
    setCheckedForTag(true, int(m_property->value()));
}

bool TLMenu::validateMenuItem(QAction* item)
{
    // Fractions are cut off for the comparison, so a value of 2.7 marks the item with tag 2.
    if (m_property && !item->isSeparator() && item->data().toInt() == int(m_property->value())) item->setChecked(true);
    return true;
}

void TLMenu::propertyValueChanged(const TavNotification& notification)
{
    if (m_property && notification.object<TavProperty>() == m_property) setCheckedForTag(false, int(m_property->oldValue()));
}
