#pragma once
// What the motion, radial and zoom blur filters share: one node running their streak kernel, whose
// "edgeMode", document size and "highestQuality" (only while applying, so the preview samples
// sparsely) every refresh writes, and the progress bar while they apply.

#include "engine/filters/TavFilterable.h"

class TavStreakBlurFilter : public TavFilterable {
public:
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavStreakBlurFilter() = default;
    // The base's, then the node of the name running a new kernel of the class.
    void initWithImageMergerNodeOperation(const ImagePtr& image, const Ptr& merger, const QString& nodeName, OperationFactory operation);
    // "angle" stored in radians and shown in degrees with two decimals.
    std::shared_ptr<TavProperty> addAngle(float minimum, float maximum, float defaultValue);
    // The document's size when asked; empty without a document.
    TavSize documentSize() const;
};
