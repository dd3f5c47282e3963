/*
 * Declares the median filter as a TavFilterable that supplies its own setup, properties and kernel
 * parameters.
 */
#pragma once
// The median filter: "radius" (1 to 100 px) and "edgeMode"; preview and apply alike.

#include "engine/filters/TavFilterable.h"

class TavMedianFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavMedianFilter");
    // The constructor is protected, so outside code obtains an instance here; makeEmpty gives the
    // same result through a base-class pointer.
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Median"); }
    QString controllerName() const override { return QStringLiteral("TLMedianFilterController"); }
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;

protected:
    TavMedianFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
