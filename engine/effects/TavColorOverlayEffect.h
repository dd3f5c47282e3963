#pragma once
// One colour laid over the layer's content, inside its shape: the finalize node paints the colour
// everywhere and the effects subgraph cuts it to the layer.

#include "engine/layers/TavEffect.h"

class TavColorOverlayEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Color Overlay"); }
    bool needsColor() const override { return true; }
    // Drawn straight from the layer's shape, with no mask of its own.
    bool contentNodeNeeded() const override { return false; }
    void updateOperations() override;
    void updateOperationsParameters() override;

protected:
    // White, at full opacity.
    void buildProperties() override;
};
