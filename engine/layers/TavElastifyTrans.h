#pragma once
// The liquify preview; the merge wiring recognises it by its kind.

#include "engine/layers/TavTransformable2.h"

class TavElastifyTrans : public TavTransformable2 {
public:
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }

protected:
    TavElastifyTrans() = default;
};
