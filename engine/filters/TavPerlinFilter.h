#pragma once
// The Perlin noise filter: the clouds' noise as one octave that replaces the layer's colours,
// with the clouds' tone, switches, cell size (20 px by default), ratio and seed.

#include "engine/filters/TavCloudsFilter.h"

class TavPerlinFilter : public TavCloudsFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavPerlinFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("PerlinNoise"); }
    QString controllerName() const override { return QStringLiteral("TLPerlinFilterController"); }

protected:
    TavPerlinFilter() = default;
    bool layersOctaves() const override { return false; }
};
