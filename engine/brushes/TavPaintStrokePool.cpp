#include "engine/brushes/TavPaintStrokePool.h"

#include "engine/brushes/TavPaintStroke.h"

#include <cstddef>
#include <new>

namespace {

class Slab {
public:
    static constexpr size_t kBytes = 64 * 1024;

    // Room for one more dab with its shared-pointer bookkeeping.
    bool hasRoomForADab() const { return kBytes - m_used >= sizeof(TavPaintStroke) + 128; }

    void* take(size_t bytes, size_t alignment)
    {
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
    }

private:
    alignas(std::max_align_t) std::byte m_bytes[kBytes];
    size_t m_used = 0;
};

template <class T>
class SlabAllocator {
public:
    using value_type = T;

    explicit SlabAllocator(std::shared_ptr<Slab> slab) : m_slab(std::move(slab)) {}
    template <class U>
    SlabAllocator(const SlabAllocator<U>& other) : m_slab(other.slab())
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(m_slab->take(count * sizeof(T), alignof(T))); }
    void deallocate(T* p, size_t) { m_slab->give(p); }
    const std::shared_ptr<Slab>& slab() const { return m_slab; }

    template <class U>
    friend bool operator==(const SlabAllocator& a, const SlabAllocator<U>& b)
    {
        return a.slab() == b.slab();
    }

private:
    std::shared_ptr<Slab> m_slab;
};

SlabAllocator<TavPaintStroke> currentAllocator()
{
    thread_local std::shared_ptr<Slab> current;
    if (!current || !current->hasRoomForADab()) current = std::make_shared<Slab>();
    return SlabAllocator<TavPaintStroke>(current);
}

} // namespace

std::shared_ptr<TavPaintStroke> TavPaintStrokePool::makeDab() { return std::allocate_shared<TavPaintStroke>(currentAllocator()); }
