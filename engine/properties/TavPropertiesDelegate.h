#pragma once
// The contract between a property set and its owner: the set tells the owner of
// changes (`propertyChanged`, with a null key at the end of a batch) and, optionally, before them
// (`propertyWillChange`); it asks the owner to rebuild control images (`updateControlImages`).
//
// The owner registers the accessors of its object slots (a getter and a setter for every slot,
// and getters of the default objects) in a table by slot name, usually in its buildProperties,
// so the set reaches them without knowing the owner's class.

#include "engine/properties/TavPropertyObject.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class TavPropertiesDelegate {
public:
    using ObjectGetter = std::function<std::shared_ptr<TavPropertyObject>()>;
    using ObjectSetter = std::function<void(const std::shared_ptr<TavPropertyObject>&)>;

    virtual ~TavPropertiesDelegate() = default;

    // key: the changed key, or a null string at the end of a batch (setMultiChange).
    virtual void propertyChanged(const QString& key) = 0;
    virtual void propertyWillChange(const QString& key) { (void)key; }
    virtual void updateControlImages() {}

    // The accessor table. A getter answers the object named N (a slot, or the holder of a slot's
    // default); a setter replaces the object of slot N.
    void registerObjectGetter(const QString& name, ObjectGetter getter) { m_getters.insert(name, std::move(getter)); }
    void registerObjectSetter(const QString& name, ObjectSetter setter) { m_setters.insert(name, std::move(setter)); }
    void registerObjectAccessors(const QString& name, ObjectGetter getter, ObjectSetter setter)
    {
        registerObjectGetter(name, std::move(getter));
        registerObjectSetter(name, std::move(setter));
    }
    ObjectGetter objectGetterForName(const QString& name) const { return m_getters.value(name); }
    ObjectSetter objectSetterForName(const QString& name) const { return m_setters.value(name); }

private:
    QHash<QString, ObjectGetter> m_getters;
    QHash<QString, ObjectSetter> m_setters;
};
