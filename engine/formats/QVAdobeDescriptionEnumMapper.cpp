/*
 * Wraps a value table in a shared mapper, moving the map along.
 */
#include "engine/formats/QVAdobeDescriptionEnumMapper.h"

std::shared_ptr<QVAdobeDescriptionEnumMapper> QVAdobeDescriptionEnumMapper::createWithEnumMap(QVariantMap enumMap)
{
    return std::make_shared<QVAdobeDescriptionEnumMapper>(std::move(enumMap));
}
