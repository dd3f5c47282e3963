#pragma once
// The square tip: a square, or a rectangle flattened vertically by its squeeze, whose corners are
// rounded by its border (0 sharp, 1 an ellipse), with a hard core and a soft fall-off, rendered as
// a 16-bit coverage mask. Dabs smaller than one pixel lower their flow instead of shrinking.

#include "engine/brushes/TavStamp.h"

class TavSquareStamp : public TavStamp {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return Square; }
    QString sizePropertyName() const override { return QStringLiteral("diameter"); }
    float clampedDiameter() const override;
    int fixedStorageSizeForSize(int size) const override;
    int infoSize() override;
    float spacingSize() override;
    TavPoint scatterSize() override;
    float previewScale() const override;
    bool lowerFlowFor1PxRadius() const override { return true; }
    quint64 sizeInBytes() const override;
    QString description() const override;
    void renderWithPreview(bool preview) override;
    // Whether the last rendering used 16-bit pixels.
    bool isRendered16Bit() const { return m_rendered16Bit; }

protected:
    TavSquareStamp() = default;
    void buildProperties() override;

private:
    bool m_rendered16Bit = false;
};
