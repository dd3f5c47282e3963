#pragma once
// The circle waves filter: "count" (1 to 100, default 10) concentric waves of rotation up to
// "angle" (−180° to 180°, default 30°).

#include "engine/filters/TavEllipticAreaFilter.h"

class TavCircleWavesFilter : public TavEllipticAreaFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavCircleWavesFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString controllerName() const override { return QStringLiteral("TLCircleWavesFilterController"); }

protected:
    TavCircleWavesFilter() : TavEllipticAreaFilter("CircleWaves", "circleWaves") {}
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void addStrengthProperties() override;
    void writeStrengthParameters(TavOperation2& operation) const override;
};
