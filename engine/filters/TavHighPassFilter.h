#pragma once
// Filters > High Pass...: "radius" (0.1 to 500 px) and "amount" (1 % to 200 %); the edges are
// always clamped.

#include "engine/filters/TavFilterable.h"

class TavHighPassFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavHighPassFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("HighPass"); }
    QString controllerName() const override { return QStringLiteral("TLHighPassFilterController"); }
    void updateOperationsParameters() override;

protected:
    TavHighPassFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
