#pragma once
// A development aid that counts the live instances of chosen classes and reports a class with more
// live instances than it allows (a leak). It is off: no tracker exists until setupWithLeakBlock,
// which nothing in the application calls, and the per-object hook does nothing.

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace lifetimeTracking {
// The hook the tracked classes call from their constructors with the live count they allow.
inline void trackLifetimeWithMaxCount(const void* /*object*/, uint64_t /*maxCount*/) {}
}  // namespace lifetimeTracking

class TLLifetimeTrackingEntry {
public:
    TLLifetimeTrackingEntry(QString name, uint64_t maxCount) : m_maxCount(maxCount), m_name(std::move(name)) {}

    uint64_t maxCount() const { return m_maxCount; }
    const QString& name() const { return m_name; }
    uint64_t count() const { return m_count; }
    void setCount(uint64_t count) { m_count = count; }
    void addPointerString(const QString& pointer) { m_mutablePointers.insert(pointer); }
    void removePointerString(const QString& pointer) { m_mutablePointers.remove(pointer); }
    // The addresses of the live instances.
    QSet<QString> pointers() const { return m_mutablePointers; }

private:
    uint64_t m_maxCount;
    QString m_name;
    uint64_t m_count = 0;
    QSet<QString> m_mutablePointers;
};

// Runs its block when it is destroyed; attached to an object, it goes with the object.
class TLDeallocTracker : public QObject {
public:
    explicit TLDeallocTracker(std::function<void()> deallocBlock, QObject* parent = nullptr)
        : QObject(parent), m_deallocBlock(std::move(deallocBlock))
    {
    }
    ~TLDeallocTracker() override
    {
        if (m_deallocBlock) m_deallocBlock();
    }

private:
    std::function<void()> m_deallocBlock;
};

class TLLifetimeTracker {
public:
    using LeakBlock = std::function<void(const TLLifetimeTrackingEntry&)>;

    // Makes a new tracker the process-wide one, replacing an earlier one.
    static void setupWithLeakBlock(LeakBlock leakBlock);
    // The process-wide tracker; null unless one was set up.
    static TLLifetimeTracker* sharedInstance();
    // Counts the object among the live instances of its class, which allows maxCount of them (the
    // first count given for a class stays); calls the leak block when there are more.
    static void trackInstanceMaxCount(QObject& object, uint64_t maxCount);
    // Runs the block when the object is destroyed.
    static void associateDeallocTrackerToInstanceDeallocBlock(QObject& object, std::function<void()> deallocBlock);

    const std::map<QString, std::shared_ptr<TLLifetimeTrackingEntry>>& entries() const { return m_entries; }

private:
    explicit TLLifetimeTracker(LeakBlock leakBlock);
    static std::unique_ptr<TLLifetimeTracker>& shared();

    std::map<QString, std::shared_ptr<TLLifetimeTrackingEntry>> m_entries;
    LeakBlock m_leakBlock;
};
