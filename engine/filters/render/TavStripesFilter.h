#pragma once
// The stripes filter: bands of the "color" slot (black at first) at "stripeOpacity", "thickness"
// and "spacing" pixels, at "angle", anchored at the selection's top-left corner or else at the
// document origin.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/render/TavStripesOperation.h"

class TavStripesFilter : public TavFilterKind<TavStripesFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavStripesFilter", "Stripes", TavFilterNaming::Filters, "TLStripesFilterController", "TavStripesOperation", "Filter Node",
                                                 {"Render", 25000, "filterStripesClicked", "Stripes", "Stripes...", 2500}};
    static constexpr const auto& kParameters = TavStripesOperation::kParameters;
    bool isFast() const override { return true; }
    bool needsColor() const override { return true; }
    void updateOperationsParameters() override;
    // Where the first band starts, fixed when the properties are built.
    TavPoint origin() const { return m_origin; }

protected:
    // The colour starts black.
    void prepareProperties() override;
    // The stripes start where the anchor area does.
    void addPropertiesAfterRows() override;

private:
    TavPoint m_origin;
};
