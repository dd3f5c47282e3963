#pragma once
// The Perlin noise filter: the clouds' noise as one octave that replaces the layer's colours,
// with the clouds' tone, switches, cell size (20 px by default), ratio and seed.

#include "engine/filters/render/TavCloudsFilter.h"
#include "engine/filters/TavFilterKind.h"

class TavPerlinFilter : public TavFilterKind<TavPerlinFilter, TavCloudsFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavPerlinFilter", "PerlinNoise", TavFilterNaming::Filters, "TLPerlinFilterController", "TavCloudsOperation", "Filter Node",
                                                 {"Render", 25040, "filterPerlinClicked", "PerlinNoise", "Perlin Noise...", 2504}};
    static constexpr const auto& kParameters = TavCloudsOperation::kPerlinParameters;

protected:
    bool layersOctaves() const override { return false; }
};
