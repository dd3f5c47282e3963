#pragma once
// Shared helpers of the property-model tests: a recording delegate, a preset item and a
// notification counter.

#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace proptest {

// A preset item holding one number; copies are independent.
struct Item : TavPresetItem {
    int number = 0;
    explicit Item(int n = 0) : number(n) {}
    std::shared_ptr<TavPresetItem> copy() const override { return std::make_shared<Item>(number); }
};

inline int numberOf(const std::shared_ptr<TavPropertyObject>& item)
{
    const auto i = std::dynamic_pointer_cast<Item>(item);
    return i ? i->number : -1;
}

// Records what the set tells it; can register undo for every change (as layers do), and holds
// object slots "brush" (default from "defaultBrush") and "colorItem".
struct Owner : TavPropertiesDelegate, std::enable_shared_from_this<Owner> {
    std::vector<std::pair<QString, QString>> calls;  // ("will"|"did", key; "<nil>" for a null key)
    bool addUndo = false;
    std::weak_ptr<TavProperties> set;
    std::shared_ptr<TavPropertyObject> brush;
    std::shared_ptr<TavPropertyObject> defaultBrush = std::make_shared<Item>(100);
    std::shared_ptr<TavPropertyObject> colorItem;
    int brushSetterCalls = 0;

    static QString text(const QString& key) { return key.isNull() ? QStringLiteral("<nil>") : key; }
    void propertyWillChange(const QString& key) override { calls.emplace_back("will", text(key)); }
    void propertyChanged(const QString& key) override
    {
        calls.emplace_back("did", text(key));
        if (addUndo && !key.isNull())
            if (auto s = set.lock()) s->addUndoWithKey(key);
    }

    // Builds a set with this owner as delegate and the slot accessors registered.
    std::shared_ptr<TavProperties> makeSet()
    {
        auto s = TavProperties::properties();
        s->setDelegate(weak_from_this());
        set = s;
        registerObjectAccessors("brush", [this] { return brush; }, [this](const std::shared_ptr<TavPropertyObject>& o) {
            ++brushSetterCalls;
            brush = o;
        });
        registerObjectGetter("defaultBrush", [this] { return defaultBrush; });
        registerObjectAccessors("colorItem", [this] { return colorItem; }, [this](const std::shared_ptr<TavPropertyObject>& o) { colorItem = o; });
        s->addObjectNamedDefaultObjectNameNilAllowed("brush", "defaultBrush", false);
        s->addObjectNamedNilAllowed("colorItem", true);
        return s;
    }
    int count(const QString& kind, const QString& key) const
    {
        int n = 0;
        for (const auto& c : calls) n += c.first == kind && c.second == key;
        return n;
    }
};

// A plain 0..1 property with factor 100 (an opacity).
inline std::shared_ptr<TavProperty> opacity(const QString& title = QStringLiteral("Opacity"))
{
    auto p = TavProperty::property();
    p->setTitle(title);
    return p;
}

// A 0..100 property shown as it is (factor 1).
inline std::shared_ptr<TavProperty> level(const QString& title)
{
    auto p = TavProperty::property();
    p->setTitle(title);
    p->setMaximumValue(100);
    p->setConversionFactor(1);
    return p;
}

// Counts "TavPropertyValueChangedNotification" on the default centre, from any property.
struct ValueChangeCounter {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::vector<std::shared_ptr<TavProperty>> senders;
    ValueChangeCounter()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification& n) { senders.push_back(n.object<TavProperty>()); },
            TavPropertyValueChangedNotification);
    }
    ~ValueChangeCounter() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token)); }
    int count() const { return static_cast<int>(senders.size()); }
};

}  // namespace proptest
