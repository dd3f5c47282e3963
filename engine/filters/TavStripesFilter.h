#pragma once
// The stripes filter: bands of the "color" slot (black at first) at "stripeOpacity", "thickness"
// and "spacing" pixels, at "angle", anchored at the selection's top-left corner or else at the
// document origin.

#include "engine/filters/TavFilterable.h"

class TavStripesFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavStripesFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Stripes"); }
    QString controllerName() const override { return QStringLiteral("TLStripesFilterController"); }
    bool isFast() const override { return true; }
    bool needsColor() const override { return true; }
    void updateOperationsParameters() override;
    // Where the first band starts, fixed when the properties are built.
    TavPoint origin() const { return m_origin; }

protected:
    TavStripesFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;

private:
    TavPoint m_origin;
};
