#pragma once
// The pixelize filter: cells of "size" document pixels at every zoom, narrowed or flattened by
// "ratio" (−100 % to 100 %), each the alpha-weighted mean of its pixels.

#include "engine/filters/TavFilterable.h"

class TavPixelizeFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavPixelizeFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLPixelizeFilterController"); }
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavPixelizeFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
