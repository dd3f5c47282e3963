#pragma once
// An object that fills a named object slot of a property set (a brush, a colour, a gradient, a
// pattern): the set stores and restores independent copies of it. Preset items implement it.

#include <QMetaType>

#include <memory>

class TavProperties;

class TavPropertyObject {
public:
    virtual ~TavPropertyObject() = default;
    // An independent copy of the object.
    virtual std::shared_ptr<TavPropertyObject> copyObject() const = 0;
};

// Slot objects and property sets travel in the dictionaries of change notifications.
Q_DECLARE_METATYPE(std::shared_ptr<TavPropertyObject>)
Q_DECLARE_METATYPE(std::shared_ptr<TavProperties>)
