#pragma once
// The colour items of a document's helpers (guides, grid, perspective grid) belong to a higher
// floor; the document makes, reads and writes them through these functions, which that floor
// installs when it is loaded.

#include "engine/properties/TavPropertyObject.h"

#include <QVariantMap>

#include <functional>
#include <memory>

class TavHelperColors {
public:
    struct Factory {
        std::function<std::shared_ptr<TavPropertyObject>(double red, double green, double blue)> colorWithRedGreenBlue;
        std::function<std::shared_ptr<TavPropertyObject>(const QVariantMap& dictionary)> colorWithDictionary;
        std::function<QVariantMap(TavPropertyObject& color)> dictionaryValue;
    };
    static void setFactory(Factory factory);
    // Throws when no floor installed the factory: a build that links the document without its
    // colour items is broken.
    static const Factory& factory();
};
