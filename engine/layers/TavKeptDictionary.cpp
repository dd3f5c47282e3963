/*
 * Lays a layer's current keys over the dictionary it was read from, going one level deeper for
 * "properties".
 */
#include "engine/layers/TavKeptDictionary.h"

QVariantMap TavKeptDictionary::merged(const QVariantMap& kept, const QVariantMap& own)
{
    const QString propertiesKey = QStringLiteral("properties");
    QVariantMap result = kept;
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        if (it.key() != propertiesKey) {
            result.insert(it.key(), it.value());
            continue;
        }
        // Kept properties {a: 1, b: 2} and own {b: 3} give {a: 1, b: 3}; without a kept entry the
        // merge starts from an empty map.
        QVariantMap properties = kept.value(propertiesKey).toMap();
        const QVariantMap ownProperties = it.value().toMap();
        for (auto p = ownProperties.cbegin(); p != ownProperties.cend(); ++p) properties.insert(p.key(), p.value());
        result.insert(propertiesKey, properties);
    }
    return result;
}
