#pragma once
// The gaussian blur filter: "radius" (0.1 to 500 px) and "edgeMode". The live preview blurs a
// sparse grid and interpolates between its pixels; the apply computes every pixel.

#include "engine/filters/TavFilterable.h"

class TavGaussianBlurFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavGaussianBlurFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("GaussianBlur"); }
    QString controllerName() const override { return QStringLiteral("TLGaussianBlurFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavGaussianBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
