#pragma once
// The seamless pattern filter: makes the layer tile without visible seams by covering its
// wrap-around seams with feathered patches from its inside. "overlap" (patch size), "hardness"
// and "scatter" as fractions, "iterations" candidates per patch when applied (the preview tries
// 10), and "offsetPreview", which shows the former edges crossing in the middle while the window is
// open; the applied result is never offset. The kernel works on the whole layer at once, whatever
// the selection, which masks the result as in every filter.

#include "engine/filters/TavFilterable.h"

class TavSeamlessPatternFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavSeamlessPatternFilter");
    static constexpr int kPreviewIterations = 10;
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("SeamlessPattern"); }
    QString controllerName() const override { return QStringLiteral("TLSeamlessPatternFilterController"); }
    int applyPopup() const override { return 1; }
    bool isFast() const override { return true; }
    // The layer's rectangle.
    TavRect plainBufferRect() const override;
    void updateOperationsParameters() override;

protected:
    TavSeamlessPatternFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
