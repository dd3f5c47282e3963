#pragma once
// A line of one colour along the edge of the layer's shape, outside, inside or centred on it:
// the content node draws the hard band mask of the distance kernel, the finalize node paints the
// colour over the band and the layer's own coverage.

#include "engine/layers/TavEffect.h"

class TavStrokeEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Stroke"); }
    bool needsColor() const override { return true; }
    void updateOperations() override;
    void updateOperationsParameters() override;
    // "radius" follows the smaller factor, in whole pixels.
    void resizeWithScale(TavPoint scale) override;

protected:
    // "radius" and "position"; black, at full opacity.
    void buildProperties() override;
};
