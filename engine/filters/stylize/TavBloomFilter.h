#pragma once
// The bloom filter: a glow of the parts brighter than "threshold", of "radius" px, shaped by
// "burn" and added over the layer with "opacity". The preview blurs a sparse grid; the apply
// blurs every pixel.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/stylize/TavBloomOperation.h"

class TavBloomFilter : public TavFilterKind<TavBloomFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavBloomFilter", "Bloom", TavFilterNaming::Menu, "TLBloomFilterController", "TavBloomOperation", "Filter Node",
                                                 {"Stylize", 24080, "filterBloomClicked", "Bloom", "Bloom...", 2408}};
    static constexpr const auto& kParameters = TavBloomOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
};
