/*
 * Looks a property list up under formats/ and turns a missing result into an empty map.
 */
#include "engine/formats/QVMapResources.h"

#include "util/TavResources.h"

namespace mapResources {

QVariantMap propertyListNamed(const QString& name)
{
    return TavResources::propertyListNamed(QStringLiteral("formats/") + name).value_or(QVariantMap());
}

}  // namespace mapResources
