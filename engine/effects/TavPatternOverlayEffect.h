#pragma once
// A tiled pattern laid over the layer's content, inside its shape. The pattern repeats over the
// picture from its origin, one pattern pixel covering "scale" picture pixels, and stays in place
// when the layer moves.

#include "engine/layers/TavEffect.h"

class TavPatternOverlayEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Pattern Overlay"); }
    bool needsPattern() const override { return true; }
    // Drawn straight from the layer's shape, with no mask of its own.
    bool contentNodeNeeded() const override { return false; }
    void updateOperations() override;
    // The pattern's storage at the scale, and its size and scale as the finalize pass reads them.
    void updateOperationsParameters() override;
    // "scale" follows the smaller factor; a transform leaves the pattern fixed to the picture.
    void resizeWithScale(TavPoint scale) override;

protected:
    void buildProperties() override;
};
