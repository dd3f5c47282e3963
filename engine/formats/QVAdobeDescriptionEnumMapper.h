#pragma once
// Turns the values of one enumerated descriptor type (blend modes, gradient forms, colour-stop
// types) into the engine's numbers.

#include <QString>
#include <QVariantMap>

#include <memory>

class QVAdobeDescriptionEnumMapper {
public:
    explicit QVAdobeDescriptionEnumMapper(QVariantMap enumMap) : m_enumMap(std::move(enumMap)) {}
    static std::shared_ptr<QVAdobeDescriptionEnumMapper> createWithEnumMap(QVariantMap enumMap);

    // The number of the value code; 0 when the map lacks it.
    qint64 enumForKey(const QString& valueCode) const { return m_enumMap.value(valueCode).toLongLong(); }
    const QVariantMap& enumMap() const { return m_enumMap; }

private:
    QVariantMap m_enumMap;
};
