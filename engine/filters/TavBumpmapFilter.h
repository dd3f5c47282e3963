#pragma once
// The bump map filter: the emboss's relief added onto the layer, with the emboss's light angle,
// height, amount and edge mode (no colour relief).

#include "engine/filters/TavEmbossFilter.h"

class TavBumpmapFilter : public TavEmbossFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavBumpmapFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLBumpmapFilterController"); }
    void updateOperationsParameters() override;

protected:
    TavBumpmapFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
