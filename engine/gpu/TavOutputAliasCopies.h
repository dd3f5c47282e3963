#pragma once
// Sampling a texture that is attached to the framebuffer being drawn is undefined in GL. For
// the length of one pass, every sampled input slot that holds the output storage itself holds
// a pooled scratch copy of it instead; the slots get their storages back, and the copies go
// back to their pool, when this object ends.

#include <initializer_list>
#include <memory>
#include <vector>

class TavAuxStorage;
class TavStorage2;

class TavOutputAliasCopies {
public:
    using Slot = std::shared_ptr<TavStorage2>;

    // The output must be on the GPU with its current pixels.
    TavOutputAliasCopies(const Slot& output, std::initializer_list<Slot*> sampledSlots);
    ~TavOutputAliasCopies();
    TavOutputAliasCopies(const TavOutputAliasCopies&) = delete;
    TavOutputAliasCopies& operator=(const TavOutputAliasCopies&) = delete;

private:
    static std::shared_ptr<TavAuxStorage> copyOf(const TavStorage2& output);

    struct Substitute {
        Slot* slot;
        Slot original;
    };
    std::vector<Substitute> m_substitutes;
    std::shared_ptr<TavAuxStorage> m_copy;
};
