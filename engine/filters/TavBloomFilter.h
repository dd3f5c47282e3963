#pragma once
// The bloom filter: a glow of the parts brighter than "threshold", of "radius" px, shaped by
// "burn" and added over the layer with "opacity". The preview blurs a sparse grid; the apply
// blurs every pixel.

#include "engine/filters/TavFilterable.h"

class TavBloomFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavBloomFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLBloomFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavBloomFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
