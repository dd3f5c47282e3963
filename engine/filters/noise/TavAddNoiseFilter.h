#pragma once
// The add noise filter: "amount" (0 to 200 %) of uniform grain, grey or with "color" one value
// per channel. The seed is drawn once per filter object and passed with every update, so the
// preview, every tile of the apply and every re-render show the same grain.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/noise/TavAddNoiseOperation.h"

class TavAddNoiseFilter : public TavFilterKind<TavAddNoiseFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavAddNoiseFilter", "AddNoise", TavFilterNaming::Filters, "TLAddNoiseFilterController", "TavAddNoiseOperation", "Filter Node",
                                                 {"Noise", 24000, "filterAddNoiseClicked", "AddNoise", "Add Noise...", 2400}};
    static constexpr const auto& kParameters = TavAddNoiseOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
    // The grain's seed, drawn once per filter object when its properties are built.
    float randomSeed() const { return m_randomSeed; }

protected:
    void prepareProperties() override;

private:
    float m_randomSeed = 0;
};
