#pragma once
// The pinch filter: "amount" (−100 % to 100 %, default 50 %) pulls the area towards its centre or,
// negative, pushes it outwards.

#include "engine/filters/TavEllipticAreaFilter.h"

class TavPinchFilter : public TavEllipticAreaFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavPinchFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString controllerName() const override { return QStringLiteral("TLPinchFilterController"); }

protected:
    TavPinchFilter() : TavEllipticAreaFilter("Pinch", "pinch") {}
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void addStrengthProperties() override;
    void writeStrengthParameters(TavOperation2& operation) const override;
};
