#pragma once
// Maps the colour of input 1 through a 64-level colour cube (aux storage 1, a 512 x 512 image of 8 x
// 8 slices of 64 x 64, one slice per blue level), keeping its alpha.

#include "engine/gpu/TavOperation2.h"

class TavMatchColorProfileOperation : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavMatchColorProfileOperation() = default;
    void init() override;
};
