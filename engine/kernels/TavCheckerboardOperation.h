#pragma once
// A checkerboard of squares "size" pixels across from the corner "origin": the squares of the
// origin's kind take "color" at "checkerboardOpacity", the others "color2" at
// "checkerboardOpacity2"; "invert" swaps the two. Each is painted over the layer.

#include "engine/kernels/TavGeneratorOperation.h"

class TavCheckerboardOperation : public TavGeneratorOperation {
protected:
    friend class TavOperation2;
    TavCheckerboardOperation() = default;
    void init() override;
    void setUniforms() override;
};
