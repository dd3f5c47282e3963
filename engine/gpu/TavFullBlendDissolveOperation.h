#pragma once
// The layer class of the Dissolve mode: the Normal formula with the template's dissolve, which
// shows each top pixel fully or not at all, with the probability of its alpha times the opacity.
// Parameter "dissolveSeed" (0.9 when absent) varies the pattern.

#include "engine/gpu/TavFullBlendOperation.h"

class TavFullBlendDissolveOperation final : public TavFullBlendOperation {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavFullBlendDissolveOperation() = default;
    void init() override;
    void setUniforms() override;
};
