#pragma once
// Turns a drawable's accumulated content (input 1) into the pixels that are merged into the
// layer: the wet-edge curve (aux 2) when "wet" is set, the pattern (aux 1) when "patternWidth" is
// above 0, dithering of the alpha by ditherStrength, and the colour: inputColor when
// "applyInputColor" is 1, else the content's own.

#include "engine/dabs/TavDabOperation.h"

class TavDrawFinalizeOperation : public TavDabOperation {
public:
    bool needsOutputStorageDetails() const override { return true; }

protected:
    friend class TavOperation2;
    TavDrawFinalizeOperation() = default;
    void init() override;
    void setUniforms() override;

    // What both finalize passes read: "wet", "applyInputColor", the pattern parameters, the
    // colour, the unpacking of input 1 and the tile.
    void addFinalizeUniforms();
    void setFinalizeUniforms();
};
