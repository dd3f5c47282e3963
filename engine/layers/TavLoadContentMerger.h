#pragma once
// A content layer whose pixels live in its own buffer and in its layer files: raster layers, the
// selection mask and the drawables.

#include "engine/layers/TavContentMerger.h"

class TavLoadContentMerger : public TavContentMerger {
protected:
    TavLoadContentMerger() = default;
};
