#pragma once
// The diffuse filter: scatters every pixel up to "amount" pixels away. The seed is drawn once per
// filter object, so the preview and the apply scatter alike and a reset keeps the scatter.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/stylize/TavDiffuseOperation.h"

class TavDiffuseFilter : public TavFilterKind<TavDiffuseFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavDiffuseFilter", "Diffuse", TavFilterNaming::Filters, "TLDiffuseFilterController", "TavDiffuseOperation", "Filter Node",
                                                 {"Stylize", 24020, "filterDiffuseClicked", "Diffuse", "Diffuse...", 2402}};
    static constexpr const auto& kParameters = TavDiffuseOperation::kParameters;
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
    float randomSeed() const { return m_randomSeed; }

protected:
    void prepareProperties() override;

private:
    float m_randomSeed = 0;
};
