#pragma once
// The last step of a layer effect: input 2 over input 1 with the alphas added. An empty input 2
// passes input 1 through.

#include "engine/gpu/TavOperation2.h"

class TavEffectFinalBlendOperation final : public TavOperation2 {
protected:
    friend class TavOperation2;
    TavEffectFinalBlendOperation() = default;
    void init() override;
};
