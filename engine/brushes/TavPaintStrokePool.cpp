#include "engine/brushes/TavPaintStrokePool.h"

#include "engine/brushes/TavPaintStroke.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {

// A slab counts its own references: one for each block carved from it and one while it is its
// thread's current slab. The allocator copies the shared pointer machinery makes of it then cost
// nothing, where a shared pointer to the slab in each copy cost several atomic operations per dab.
class Slab {
public:
    static constexpr size_t kBytes = 64 * 1024;

    // The bytes are left as they are: a dab is constructed over whatever they held.
    Slab() {}
    Slab(const Slab&) = delete;
    Slab& operator=(const Slab&) = delete;

    // Room for one more dab with its shared-pointer bookkeeping.
    bool hasRoomForADab() const { return kBytes - m_used >= sizeof(TavPaintStroke) + 128; }

    void* take(size_t bytes, size_t alignment)
    {
        retain();
        const size_t start = (m_used + alignment - 1) / alignment * alignment;
        if (start + bytes > kBytes) return ::operator new(bytes);
        m_used = start + bytes;
        return m_bytes + start;
    }
    void give(void* p)
    {
        // Memory inside the slab is released with the slab itself.
        std::byte* const bytes = static_cast<std::byte*>(p);
        if (bytes < m_bytes || bytes >= m_bytes + kBytes) ::operator delete(p);
        release();
    }
    void retain() { m_references.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

private:
    alignas(std::max_align_t) std::byte m_bytes[kBytes];
    size_t m_used = 0;
    std::atomic<int> m_references{1};
};

template <class T>
class SlabAllocator {
public:
    using value_type = T;

    explicit SlabAllocator(Slab* slab) : m_slab(slab) {}
    template <class U>
    SlabAllocator(const SlabAllocator<U>& other) : m_slab(other.slab())
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(m_slab->take(count * sizeof(T), alignof(T))); }
    void deallocate(T* p, size_t) { m_slab->give(p); }
    Slab* slab() const { return m_slab; }

    template <class U>
    friend bool operator==(const SlabAllocator& a, const SlabAllocator<U>& b)
    {
        return a.slab() == b.slab();
    }

private:
    Slab* m_slab;
};

// The thread's current slab, given up when it is full or the thread ends; its dabs keep it alive.
class CurrentSlab {
public:
    CurrentSlab() = default;
    CurrentSlab(const CurrentSlab&) = delete;
    CurrentSlab& operator=(const CurrentSlab&) = delete;
    ~CurrentSlab()
    {
        if (m_slab) m_slab->release();
    }
    Slab* withRoomForADab()
    {
        if (!m_slab || !m_slab->hasRoomForADab()) {
            if (m_slab) m_slab->release();
            m_slab = new Slab;
        }
        return m_slab;
    }

private:
    Slab* m_slab = nullptr;
};

} // namespace

std::shared_ptr<TavPaintStroke> TavPaintStrokePool::makeDab()
{
    thread_local CurrentSlab current;
    return std::allocate_shared<TavPaintStroke>(SlabAllocator<TavPaintStroke>(current.withRoomForADab()));
}
