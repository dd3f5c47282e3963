#pragma once
// How a container makes the groups of its kind: a group class as a value. of<G>() describes the
// group kind G (TavPresetGroup or one of its subclasses).

#include "engine/presets/TavPresetGroup.h"

#include <memory>

class TavPresetGroupClass {
public:
    using Factory = std::shared_ptr<TavPresetGroup> (*)(const QString& url, const TavPresetItemClass& itemClass);

    template<class G>
    static const TavPresetGroupClass& of()
    {
        static const TavPresetGroupClass descriptor(
            [](const QString& url, const TavPresetItemClass& itemClass) -> std::shared_ptr<TavPresetGroup> {
                return TavPresetGroup::createWithURLWithItemClass<G>(url, itemClass);
            },
            [](const QString& url, const TavPresetItemClass& itemClass) -> std::shared_ptr<TavPresetGroup> {
                return TavPresetGroup::createEmptyWithURLWithItemClass<G>(url, itemClass);
            });
        return descriptor;
    }

    // A group read from its file (a missing file gives an empty group).
    std::shared_ptr<TavPresetGroup> createWithURLWithItemClass(const QString& url, const TavPresetItemClass& itemClass) const
    {
        return m_load(url, itemClass);
    }
    // An empty group bound to the file; nothing is read.
    std::shared_ptr<TavPresetGroup> createEmptyWithURLWithItemClass(const QString& url, const TavPresetItemClass& itemClass) const
    {
        return m_empty(url, itemClass);
    }

private:
    TavPresetGroupClass(Factory load, Factory empty) : m_load(load), m_empty(empty) {}

    Factory m_load;
    Factory m_empty;
};
