#pragma once
// The checkerboard filter: squares of "size" pixels in the "color" slot (black at first) at
// "checkerboardOpacity" and the "color2" slot (white at first) at "checkerboardOpacity2",
// swapped by "invert", anchored at the selection's top-left corner or else at the document
// origin.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/render/TavCheckerboardOperation.h"

class TavCheckerboardFilter : public TavFilterKind<TavCheckerboardFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavCheckerboardFilter", "Checkerboard", TavFilterNaming::Filters, "TLCheckerboardFilterController", "TavCheckerboardOperation", "Filter Node",
                                                 {"Render", 25010, "filterCheckerboardClicked", "Checkerboard", "Checkerboard...", 2501}};
    static constexpr const auto& kParameters = TavCheckerboardOperation::kParameters;
    bool isFast() const override { return true; }
    bool needsColor() const override { return true; }
    bool needsColor2() const override { return true; }
    void updateOperationsParameters() override;
    // The corner of the first square, fixed when the properties are built.
    TavPoint origin() const { return m_origin; }

protected:
    // The colour starts black.
    void prepareProperties() override;
    // The board starts where the anchor area does.
    void addPropertiesAfterRows() override;

private:
    TavPoint m_origin;
};
