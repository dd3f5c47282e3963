#pragma once
// A weak reference with identity: the target of a callback or the sender filter of a registration
// (notification centre, undo manager, observers). It never keeps its object alive, and it knows when
// the object has gone, so nothing is ever called on a destroyed object. It can refer to an object
// held by std::shared_ptr or to a QObject; a default-made reference is "none".

#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>

// The identity of an object: the address of the most-derived object, so that references made
// through different base classes of one object compare equal.
template<class T>
const void* tavIdentity(const T* object)
{
    if (!object) return nullptr;
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const void*>(object);
    else
        return static_cast<const void*>(object);
}

class TavObjectRef {
public:
    TavObjectRef() = default;
    TavObjectRef(std::nullptr_t) {}
    template<class T>
    TavObjectRef(const std::shared_ptr<T>& object)
        : m_identity(tavIdentity(object.get())), m_weak(std::const_pointer_cast<std::remove_const_t<T>>(object)),
          m_kind(object ? Kind::Shared : Kind::None)
    {
    }
    template<class T>
    TavObjectRef(const std::weak_ptr<T>& object) : TavObjectRef(object.lock())
    {
    }
    TavObjectRef(QObject* object) : m_identity(tavIdentity(object)), m_qobject(object), m_kind(object ? Kind::QtObject : Kind::None) {}

    // True for a reference made from nothing, false for one made from an object, alive or not.
    bool isNull() const { return m_kind == Kind::None; }
    // The object is still there.
    bool isAlive() const;
    // The address that identifies the object; stays the same after the object has gone.
    const void* identity() const { return m_identity; }
    // A handle that keeps a shared object alive for the duration of a call; null once it has gone.
    // For a QObject the handle does not own it.
    std::shared_ptr<void> lock() const;

    // The same object: equal identities and, for two shared objects, the same ownership, so that a
    // reference to a destroyed object never equals one to a new object at the same address.
    friend bool operator==(const TavObjectRef& a, const TavObjectRef& b)
    {
        if (a.m_identity != b.m_identity) return false;
        if (a.m_kind == Kind::Shared && b.m_kind == Kind::Shared)
            return !a.m_weak.owner_before(b.m_weak) && !b.m_weak.owner_before(a.m_weak);
        return true;
    }

private:
    enum class Kind { None, Shared, QtObject };
    const void* m_identity = nullptr;
    std::weak_ptr<void> m_weak;
    QPointer<QObject> m_qobject;
    Kind m_kind = Kind::None;
};
