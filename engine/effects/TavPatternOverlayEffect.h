#pragma once
// A tiled pattern laid over the layer's content, inside its shape.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavPatternOverlayEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Pattern Overlay"); }
    bool needsPattern() const override { return true; }
    // Drawn straight from the layer's shape, with no mask of its own.
    bool contentNodeNeeded() const override { return false; }
};
