#pragma once
// Renames the four-character keys of action descriptors to the readable names the brush and tool
// importers look up. An entry of the map is either the new name, or a table by item type code whose
// entries are the new name or, for descriptor items, a table by the descriptor's class ID.

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QVAdobeDescriptorKeyMapper {
public:
    explicit QVAdobeDescriptorKeyMapper(QVariantMap keyMap) : m_keyMap(std::move(keyMap)) {}
    static std::shared_ptr<QVAdobeDescriptorKeyMapper> createWithKeyMap(QVariantMap keyMap);

    // The name to store an item under: the map's name for it, else the key unchanged.
    QString mapKeyTypeClassId(const QString& key, const QString& type, const std::optional<QString>& classId) const;
    const QVariantMap& keyMap() const { return m_keyMap; }

private:
    QVariantMap m_keyMap;
};
