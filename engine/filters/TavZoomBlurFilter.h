#pragma once
// The zoom blur filter: rays away from a centre that may lie up to a document's size outside it,
// reaching 2 × "radius" pixels a side at the document's longest side from the centre (0.1 to
// 500, default 40; the kernel limits it to what a GPU texture holds), and "edgeMode".

#include "engine/filters/TavCentredBlurFilter.h"

class TavZoomBlurFilter : public TavCentredBlurFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavZoomBlurFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("ZoomBlur"); }
    QString controllerName() const override { return QStringLiteral("TLZoomBlurFilterController"); }
    void updateOperationsParameters() override;

protected:
    TavZoomBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
