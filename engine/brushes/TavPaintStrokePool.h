#pragma once
// Where dabs are made. A stroke makes thousands of dabs per input event and drops them together
// once they are drawn; one heap block each made the allocator, not the dynamics, the cost of a
// dab. Dabs are carved from shared 64 KiB slabs instead: each dab keeps its slab alive, and a slab
// is freed when its last dab is gone, on whichever thread that happens. Each thread carves from
// its own current slab.

#include <memory>

class TavPaintStroke;

class TavPaintStrokePool {
public:
    static std::shared_ptr<TavPaintStroke> makeDab();
};
