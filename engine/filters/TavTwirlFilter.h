#pragma once
// The twirl filter: "angle" (−720° to 720°, default 180°) of rotation at the centre, falling to
// none at the rim; the kernel switches to its CPU pass while the filter applies.

#include "engine/filters/TavEllipticAreaFilter.h"

class TavTwirlFilter : public TavEllipticAreaFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavTwirlFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString controllerName() const override { return QStringLiteral("TLTwirlFilterController"); }
    void updateOperationsParameters() override;

protected:
    TavTwirlFilter() : TavEllipticAreaFilter("Twirl", "twirl") {}
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void addStrengthProperties() override;
    void writeStrengthParameters(TavOperation2& operation) const override;
};
