/*
 * Looks a key up through at most three levels, by key, item type and class ID, and returns it
 * unchanged where a level gives no usable entry.
 */
#include "engine/formats/QVAdobeDescriptorKeyMapper.h"

std::shared_ptr<QVAdobeDescriptorKeyMapper> QVAdobeDescriptorKeyMapper::createWithKeyMap(QVariantMap keyMap)
{
    return std::make_shared<QVAdobeDescriptorKeyMapper>(std::move(keyMap));
}

QString QVAdobeDescriptorKeyMapper::mapKeyTypeClassId(const QString& key, const QString& type, const std::optional<QString>& classId) const
{
    const auto entry = m_keyMap.constFind(key);
    if (entry == m_keyMap.constEnd()) return key;
    if (entry->typeId() == QMetaType::QString) return entry->toString();
    if (entry->typeId() != QMetaType::QVariantMap) return key;

    const QVariant byType = entry->toMap().value(type);
    if (byType.typeId() == QMetaType::QString) return byType.toString();
    // A table by class is the last level: its entries must be strings, and an item without a class
    // ID cannot use it.
    if (byType.typeId() != QMetaType::QVariantMap || !classId) return key;
    const QVariant byClass = byType.toMap().value(*classId);
    return byClass.typeId() == QMetaType::QString ? byClass.toString() : key;
}
