#pragma once
// Textures, with their framebuffers, that ended storages let go, kept for new storages of the
// same size and format that overwrite every pixel (undo copies above all). The driver hands out
// every new texture as fresh zero-filled memory, whose first touch costs far more than the copy
// then written into it; a commit's undo copies take the textures of storages dropped before.
// At most kBytes are kept, charged to no storage: the oldest go first to make room for the
// newest. Every take, served or not, counts as demand for its kind: once the event loop is free
// again, as many spare textures of that kind are made as were asked for, so the next burst of
// copies (the next commit) finds them made instead of faulting in fresh memory while the user
// waits. Main thread only, like every GL call.

#include "platform/TavGeometry.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class TavTextureRecycler {
public:
    // Room for the spares of a commit over 64 RGBA tiles (64 MiB) beside the 16-bit tiles the
    // stroke's drawable ends with at that commit (128 MiB): with less, those tiles leave no room
    // for the spares, and every undo copy of the next such commit takes fresh memory.
    static constexpr uint64_t kBytes = uint64_t(192) << 20;
    static constexpr uint32_t kNone = uint32_t(-1);

    // GL names; kNone for an object that does not exist.
    struct Texture {
        uint32_t texture;
        uint32_t framebuffer;
    };

    static TavTextureRecycler& sharedInstance();

    // Keeps the texture for a later storage of that size and format, deleting the oldest kept
    // ones while they hold more than kBytes; one larger than that is deleted at once.
    void keep(TavSize size, int64_t format, uint64_t bytes, Texture texture);
    // A kept texture of exactly that size and format, the most recently kept first; spares made
    // ahead of demand come last.
    std::optional<Texture> take(TavSize size, int64_t format);
    // Makes the spares the takes since the last refill asked for, within kBytes; the event loop
    // runs it after a take.
    void refill();
    // While held (a window bringing up its first frame, which the spares' memory would keep
    // waiting), takes still count as demand but no refill runs; letting go runs the one due.
    void holdRefills();
    void releaseRefills();
    uint64_t keptBytes() const { return m_keptBytes; }

    // Deletes the objects in the shared context and forgets its bindings of them.
    static void deleteObjects(Texture texture);

private:
    struct Entry {
        TavSize size;
        int64_t format;
        uint64_t bytes;
        Texture texture;
    };
    struct Demand {
        TavSize size;
        int64_t format;
        int count;
    };
    void noteDemand(TavSize size, int64_t format);
    // Posts one refill to the event loop unless one is posted or refills are held.
    void postRefill();

    std::deque<Entry> m_kept;
    uint64_t m_keptBytes = 0;
    std::vector<Demand> m_demand;
    bool m_refillPosted = false;
    bool m_refillsHeld = false;
    // Set while refill() makes spares: they go to the cold end of m_kept.
    bool m_keepingSpares = false;
};
