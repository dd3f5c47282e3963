#pragma once
// The offset: the picture shifted by whole document pixels ("offsetX", "offsetY"; positive
// towards larger x and y), the same at every level. What comes in from beyond the layer's edge is
// what "edgeMode" pads the gathered source with: nothing, the edge pixels, the picture repeated
// or black. GPU only.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

class TavOffsetOperation : public TavOperation2 {
public:
    // The filter's rows: shifts of up to the document's width and height (the filter keeps them
    // within a texture), wrapping around by default.
    static constexpr TavFilterParameter kOffsetX = [] {
        TavFilterParameter row = filterparameter::pixels("offsetX", "Offset X", -1, 1, 0, 0, TavFilterValue::Integer);
        row.span = TavFilterSpan::Width;
        return row;
    }();
    static constexpr TavFilterParameter kOffsetY = [] {
        TavFilterParameter row = filterparameter::pixels("offsetY", "Offset Y", -1, 1, 0, 0, TavFilterValue::Integer);
        row.span = TavFilterSpan::Height;
        return row;
    }();
    static constexpr float kRepeat = 3;
    static constexpr TavFilterParameter kParameters[]{kOffsetX, kOffsetY, filterparameter::edgeMode(kRepeat)};

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    // The rect shifted back by the offset, united with the rect itself.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;

protected:
    friend class TavOperation2;
    TavOffsetOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    int offsetX() const;
    int offsetY() const;
};
