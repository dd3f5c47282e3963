#pragma once
// Filters > Sharpen...: the 3 x 3 sharpen, "strength" 1–100 (handed to the kernel as
// (strength − 1) / 100, so 1 changes nothing) and "edgeMode". Layers scaled down with a cubic
// interpolation run it as their post-sharpen.

#include "engine/filters/TavFilterable.h"

class TavSharpenFilter : public TavFilterable {
public:
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Sharpen"); }
    QString controllerName() const override { return QStringLiteral("TLSharpenFilterController"); }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavSharpenFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
