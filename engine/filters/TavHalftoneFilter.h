#pragma once
// The halftone filter: dots (or lines) of "size" pixels at "angle", grey or one screen per colour
// channel, on white or transparent paper, optionally keeping the layer's alpha and with hard
// dot borders; "brightness" (−100 to 100) lightens or darkens every sample before screening.
// Its parameter update skips the base's, which the filter's merge does not need.

#include "engine/filters/TavFilterable.h"

class TavHalftoneFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavHalftoneFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    // The menu's "Halftone", without the window's "...".
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLHalftoneFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavHalftoneFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
