#pragma once
// A preset item, as far as the property model needs it now: the
// objects that fill the named object slots of a property set (a brush, a colour, a gradient, a
// pattern) are preset items, and the set stores and restores independent copies of them.
// The preset framework completes the class.

#include <memory>

class TavPresetItem : public std::enable_shared_from_this<TavPresetItem> {
public:
    virtual ~TavPresetItem() = default;
    // An independent copy of the item.
    virtual std::shared_ptr<TavPresetItem> copy() const = 0;
};
