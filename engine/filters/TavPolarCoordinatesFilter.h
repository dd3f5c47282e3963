#pragma once
// The polar coordinates filter: "coordinateChange" 1 wraps the layer, or the selected part of it,
// into a disc, 2 unrolls a disc into a rectangle; the kernel reads the full-size pixels of the
// selection's bounding box (or the layer) as one RAM storage, and the selection mask limits what
// changes.

#include "engine/filters/TavFilterable.h"

class TavPolarCoordinatesFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavPolarCoordinatesFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("PolarCoordinates"); }
    QString controllerName() const override { return QStringLiteral("TLPolarCoordinatesFilterController"); }
    int applyPopup() const override { return 1; }
    // The layer's rectangle; with a selection, its bounding box rounded out to whole pixels
    // within the layer and the selection layer.
    TavRect plainBufferRect() const override;
    void updateOperationsParameters() override;

protected:
    TavPolarCoordinatesFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
