#pragma once
// The surface blur filter: "radius" (1 to 100 px), "threshold" (2 to 255) and "edgeMode". The
// live preview samples its window with a coarser step than the apply.

#include "engine/filters/TavFilterable.h"

class TavSurfaceBlurFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavSurfaceBlurFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("SurfaceBlur"); }
    QString controllerName() const override { return QStringLiteral("TLSurfaceBlurFilterController"); }
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavSurfaceBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
