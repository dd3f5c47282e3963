#pragma once
// What the motion, radial and zoom blur filters share: one node running their streak kernel, whose
// document size and "highestQuality" (only while applying, so the preview samples sparsely) every
// refresh writes, and the progress bar while they apply.

#include "engine/filters/TavFilterable.h"

class TavStreakBlurFilter : public TavFilterable {
public:
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavStreakBlurFilter() = default;
    // The document's size when asked; empty without a document.
    TavSize documentSize() const;
};
