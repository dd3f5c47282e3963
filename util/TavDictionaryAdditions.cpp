/*
 * Merges two metadata maps into a new one, leaving both arguments unchanged.
 */
#include "util/TavDictionaryAdditions.h"

namespace exif {

QVariantMap replaceTextAttributeValuesFrom(const QVariantMap& dictionary, const QVariantMap& other)
{
    QVariantMap merged = dictionary;
    merged.insert(other);
    return merged;
}

}  // namespace exif
