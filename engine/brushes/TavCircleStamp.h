#pragma once
// The round tip: a circle, or an ellipse flattened vertically by its squeeze, with a hard core and
// a soft fall-off, rendered as an 8-bit coverage mask of odd side so that its centre falls on a
// pixel centre.

#include "engine/brushes/TavStamp.h"

class TavCircleStamp : public TavStamp {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return Circle; }
    QString sizePropertyName() const override { return QStringLiteral("diameter"); }
    float clampedDiameter() const override;
    int fixedStorageSizeForSize(int size) const override;
    int infoSize() override;
    float spacingSize() override;
    TavPoint scatterSize() override;
    float previewScale() const override;
    quint64 sizeInBytes() const override;
    QString description() const override;
    void renderWithPreview(bool preview) override;

protected:
    TavCircleStamp() = default;
    void buildProperties() override;
};
