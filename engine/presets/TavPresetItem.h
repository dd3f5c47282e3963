#pragma once
// A preset item, as far as the property model needs it now: the
// objects that fill the named object slots of a property set (a brush, a colour, a gradient, a
// pattern) are preset items, and the set stores and restores independent copies of them.
// The preset framework completes the class.

#include "engine/properties/TavPropertyObject.h"

#include <memory>

class TavPresetItem : public TavPropertyObject, public std::enable_shared_from_this<TavPresetItem> {
public:
    // An independent copy of the item.
    virtual std::shared_ptr<TavPresetItem> copy() const = 0;
    std::shared_ptr<TavPropertyObject> copyObject() const override { return copy(); }
};
