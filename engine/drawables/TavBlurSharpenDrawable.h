#pragma once
// The drawable of the blur and sharpen tools: a copy of the layer's pixels that each dab blurs
// ("blurOrSharpen" 0) or sharpens (1) under its tip, with the dab's flow as strength. The filter
// reads one pixel around the tile, so dabs are drawn one by one through the neighbourhood copy.
// Registered by name as "TavBlurSharpenDrawable".

#include "engine/drawables/TavProcessingDrawable.h"

class TavBlurSharpenDrawable : public TavProcessingDrawable {
public:
    static std::shared_ptr<TavDrawable3> newBlurSharpenDrawable();
    Ptr makeEmpty() const override { return newBlurSharpenDrawable(); }

    int blurOrSharpen() const { return m_blurOrSharpen; }
    void setBlurOrSharpen(int value) override { m_blurOrSharpen = value; }

    // A new draw operation for every batch.
    void updateDrawOperationWithSecondBrush(bool secondBrush) override;
    void updateFromToolPropertiesWithSecondBrush(bool secondBrush) override;

protected:
    TavBlurSharpenDrawable() = default;

private:
    int m_blurOrSharpen = 0;
};
