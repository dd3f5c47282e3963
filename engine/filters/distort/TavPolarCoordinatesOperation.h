#pragma once
// Polar coordinates, on the CPU: "coordinateChange" 1 wraps the plain storage (the layer's
// full-size pixels of the filter's rectangle, W × H) into a disc, source row 0 at the centre and
// row H on the inscribed ellipse, source column 0 straight up from the centre; any other value
// unrolls such a disc again, output column X standing for the angle 2πX / W and output row Y for
// the radius Y / 2. Input 1 is not read. Every level samples the full-size pixels once per output
// pixel, at the top-left of the block it stands for; "interpolation" reads bilinearly, else the
// nearest pixel, and "edgeMode" says what lies beyond the source. Rows are split over the cores,
// which share one sampler and one writer.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

class TavPolarCoordinatesOperation : public TavOperation2 {
public:
    // The filter's rows: "coordinateChange" 1 turns rectangular into polar, 2 back.
    static constexpr TavFilterParameter kCoordinateChange =
        filterparameter::choice("coordinateChange", "Mode", 1, 2, 1, "coordinateChangesPresetContainer");
    static constexpr TavFilterParameter kInterpolation =
        filterparameter::number("interpolation", "Interpolation", 0, 1, 1, TavFilterValue::Boolean);
    static constexpr TavFilterParameter kParameters[]{kCoordinateChange, kInterpolation, filterparameter::edgeMode()};

    int edgeMode() const override;
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavPolarCoordinatesOperation() = default;
};
