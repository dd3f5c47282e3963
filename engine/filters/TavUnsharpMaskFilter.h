/*
 * Declares the unsharp mask as a direct subclass of TavFilterable with its own factory, node
 * set-up, properties and hand-over of parameters to the operation.
 */
#pragma once
// Filters > Unsharp Mask...: "radius" (0.1 to 500 px), "amount" (1 % to 500 %), "threshold"
// (0 to 255) and "edgeMode".

#include "engine/filters/TavFilterable.h"

class TavUnsharpMaskFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavUnsharpMaskFilter");
    static Ptr newEmpty();
    // Lets code that holds just a base pointer create an empty filter of the same class.
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("UnsharpMask"); }
    QString controllerName() const override { return QStringLiteral("TLUnsharpMaskFilterController"); }
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavUnsharpMaskFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
