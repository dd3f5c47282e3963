/*
 * Goes from book identifier to resource name through an index kept after its first load, then from
 * key to descriptor in a book that is loaded anew for each lookup.
 */
#include "engine/formats/QVColorBookAdapter.h"

#include "util/TavResources.h"

std::shared_ptr<QVColorBookAdapter> QVColorBookAdapter::create() { return std::make_shared<QVColorBookAdapter>(); }

const QVariantMap& QVColorBookAdapter::colorBookMap()
{
    if (!m_colorBookMap) m_colorBookMap = TavResources::propertyListNamed(QStringLiteral("bookMap")).value_or(QVariantMap());
    return *m_colorBookMap;
}

QVariantMap QVColorBookAdapter::colorBookForBookIdentifier(const QString& bookIdentifier)
{
    const QString resource = colorBookMap().value(bookIdentifier).toString();
    if (resource.isEmpty()) return {};
    return TavResources::propertyListNamed(resource).value_or(QVariantMap());
}

std::optional<QVariantMap> QVColorBookAdapter::colorDescriptorForColorBookKeyBookIdentifier(const QString& key, const QString& bookIdentifier)
{
    if (bookIdentifier.isNull()) return std::nullopt;
    const QVariant descriptor = colorBookForBookIdentifier(bookIdentifier).value(key);
    // A missing key gives an invalid QVariant, which fails this test just like an entry that is
    // not a map.
    if (descriptor.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return descriptor.toMap();
}
