#pragma once
// A storage as a map of plain values, the form in which preset files keep pictures: geometry,
// format, name, and the pixel rows as Base64 text of an LZ4 frame.

#include "engine/storage/TavStorageResult.h"

#include <QVariantMap>

class TavStorage2;

class TavStorageDictionary {
public:
    // "bytesPerRow", "format", "width", "height", "data", "name" and "compress" (always true).
    // Empty when the pixels cannot be read.
    static QVariantMap dictionaryValue(TavStorage2& storage);

    // A storage on the GPU, or an error when the map has no usable size, row length or format.
    // Pixels that are missing, not Base64 or not an LZ4 frame give a plain transparent storage of
    // the right size, holding no pixel memory, together with an error describing the damage.
    static TavStorageResult createWithDictionary(const QVariantMap& dictionary);
};
