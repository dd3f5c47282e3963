#pragma once
// The radial (spin) blur filter: a sweep of "angle" in all (1° up to 45°, less where the
// document is so large that the arc at its far side would outgrow a GPU texture; default 5°)
// around a centre inside the document, and "edgeMode".

#include "engine/filters/TavCentredBlurFilter.h"

class TavRadialBlurFilter : public TavCentredBlurFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavRadialBlurFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("RadialBlur"); }
    QString controllerName() const override { return QStringLiteral("TLRadialBlurFilterController"); }
    void updateOperationsParameters() override;

protected:
    TavRadialBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
