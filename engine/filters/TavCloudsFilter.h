#pragma once
// The clouds filter: fractal noise of "octaves" with "details", tone ("brightness", "contrast"),
// "turbulence", "colors", "seamless", cell "size" and "ratio", mixed with the layer by a blend
// mode of the "Cloud Blendings" list. Every opening draws a new "randomize" seed (1 to 1000,
// not saved), which Reset keeps.

#include "engine/filters/TavFilterable.h"

class TavCloudsFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavCloudsFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Clouds"); }
    QString controllerName() const override { return QStringLiteral("TLCloudsFilterController"); }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavCloudsFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
    // Whether the noise has octaves and details and is blended with the layer; without, one
    // octave replaces the layer's colours.
    virtual bool layersOctaves() const { return true; }
};
