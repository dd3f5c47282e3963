#pragma once
// The emboss filter: grey (or per-channel "color") relief from the light "angle", "height" pixels
// between the two samples and "amount" of gain. The bump map filter shares its parameters.

#include "engine/filters/TavFilterable.h"

class TavEmbossFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavEmbossFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLEmbossFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavEmbossFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
    // The node running a new kernel of the factory.
    void addReliefNode(OperationFactory operation);
    // "angle", "height", "amount", each after its predecessor, around the member's own.
    void addAngleHeightAmount();
    // "edgeMode", "angle", "height" and "amount" into the kernel.
    void writeReliefParameters(TavOperation2& operation) const;
};
