#pragma once
// The clouds filter: fractal noise of "octaves" with "details", tone ("brightness", "contrast"),
// "turbulence", "colors", "seamless", cell "size" and "ratio", mixed with the layer by a blend
// mode of the "Cloud Blendings" list. Every opening draws a new "randomize" seed (1 to 1000,
// not saved), which Reset keeps.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/render/TavCloudsOperation.h"

class TavCloudsFilter : public TavFilterKind<TavCloudsFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavCloudsFilter", "Clouds", TavFilterNaming::Filters, "TLCloudsFilterController", "TavCloudsOperation", "Filter Node",
                                                 {"Render", 25050, "filterCloudsClicked", "Clouds", "Clouds...", 2505}};
    static constexpr const auto& kParameters = TavCloudsOperation::kCloudsParameters;
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    // The seed, after the rows.
    void addPropertiesAfterRows() override;
    // Whether the noise has octaves and details and is blended with the layer; without, one
    // octave replaces the layer's colours.
    virtual bool layersOctaves() const { return true; }
};
