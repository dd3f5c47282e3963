#pragma once
// The polar coordinates filter: "coordinateChange" 1 wraps the layer, or the selected part of it,
// into a disc, 2 unrolls a disc into a rectangle; the kernel reads the full-size pixels of the
// selection's bounding box (or the layer) as one RAM storage, and the selection mask limits what
// changes.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/distort/TavPolarCoordinatesOperation.h"

class TavPolarCoordinatesFilter : public TavFilterKind<TavPolarCoordinatesFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavPolarCoordinatesFilter", "PolarCoordinates", TavFilterNaming::Filters, "TLPolarCoordinatesFilterController", "TavPolarCoordinatesOperation", "Filter Node",
                                                 {"Distort", 23030, "filterPolarCoordinatesClicked", "PolarCoordinates", "Polar Coordinates...", 2303}};
    static constexpr const auto& kParameters = TavPolarCoordinatesOperation::kParameters;
    int applyPopup() const override { return 1; }
    // The layer's rectangle; with a selection, its bounding box rounded out to whole pixels
    // within the layer and the selection layer.
    TavRect plainBufferRect() const override;
};
