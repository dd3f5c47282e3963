#pragma once
// Blurs ("blurOrSharpen" 0) or sharpens (1) the drawable content under a dab: a 3 x 3 filter of
// input 1 (the content around the tile, one pixel wider on every side) whose centre weight follows
// inputAlpha, laid over the content by the tip's coverage (input 2).

#include "engine/dabs/TavDabOperation.h"

class TavDrawBlurSharpenOperation : public TavDabOperation {
public:
    bool needsOutputStorageDetails() const override { return true; }
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const override
    {
        return rect.insetBy(-1, -1);
    }

protected:
    friend class TavOperation2;
    TavDrawBlurSharpenOperation() = default;
    void init() override;
    void setUniforms() override;
};
