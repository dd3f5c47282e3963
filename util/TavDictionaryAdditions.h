#pragma once
// Additions to dictionaries of image metadata.

#include <QVariantMap>

namespace exif {

// A copy of the dictionary with every entry of other added; other's value wins for a shared key.
QVariantMap replaceTextAttributeValuesFrom(const QVariantMap& dictionary, const QVariantMap& other);

}  // namespace exif
