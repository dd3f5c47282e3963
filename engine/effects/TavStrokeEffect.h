#pragma once
// A coloured line along the edge of the layer's shape, outside, inside or centred on it.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavStrokeEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Stroke"); }
    bool needsColor() const override { return true; }
};
