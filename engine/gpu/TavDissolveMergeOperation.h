#pragma once
// Lays input 2 over input 1 with every pixel either fully shown or hidden, with the probability of
// its alpha times the opacity. The pattern depends only on the position within the tile.

#include "engine/gpu/TavOperation2.h"

class TavDissolveMergeOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavDissolveMergeOperation() = default;
    void init() override;
    void setUniforms() override;
};
