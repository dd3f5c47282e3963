#pragma once
// Describes a layer's mask for a Photoshop export: its bounds in document space (all 0 for an
// empty mask), whether it is enabled, and the source whose channel 0 is the mask.

#include "engine/storage/QVPhotoshopDocument.h"

class QVMaskBuilder {
public:
    bool enabled = true;
    uint32_t colorMode = 3;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    QVLayerGeneratorPtr layerGenerator;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }

    // The mask record: the bounds, default colour 0, and the disabled flag when not enabled.
    QVLayerMask createMask() const;
};
