#pragma once
// The denoise of the filter table: the fast L*a*b* smoothing with "threshold", "chromaRadius" and
// "lumaRadius" (0 to 10 px; 0 keeps that component as it is), optional 3 × 3 "patch"
// comparison and re-"sharpen"ing.

#include "engine/filters/TavFilterable.h"

class TavFastDenoiseFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavFastDenoiseFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLFastDenoiseFilterController"); }
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavFastDenoiseFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
