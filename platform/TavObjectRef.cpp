/*
 * Answers whether the referred object still exists, and hands out a handle for a call, according
 * to the kind of reference.
 */
#include "platform/TavObjectRef.h"

bool TavObjectRef::isAlive() const
{
    switch (m_kind) {
    case Kind::None: return false;
    case Kind::Shared: return !m_weak.expired();
    case Kind::QtObject: return !m_qobject.isNull();
    }
    return false;
}

std::shared_ptr<void> TavObjectRef::lock() const
{
    switch (m_kind) {
    case Kind::None: return nullptr;
    case Kind::Shared: return m_weak.lock();
    case Kind::QtObject:
        // The empty deleter makes the handle a mere sign of life.
        if (QObject* o = m_qobject.data()) return std::shared_ptr<void>(static_cast<void*>(o), [](void*) {});
        return nullptr;
    }
    return nullptr;
}
