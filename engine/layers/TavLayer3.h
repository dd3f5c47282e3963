#pragma once
// The raster layer (type "layer"): a content layer with effects whose transparency and pixels
// can be locked.

#include "engine/layers/TavLoadContentMerger.h"

class TavLayer3 : public TavLoadContentMerger {
public:
    // A new uninitialised raster layer; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("layer"); }
    bool hasEffects() const override { return true; }
    Ptr makeEmpty() const override { return newEmpty(); }
    // "<name> Layer rect: {{x, y}, {w, h}} oper:<class of the content operation>".
    QString description() const override;
    // A rename is no parameter change of the layer.
    void propertyChanged(const QString& key) override;

protected:
    TavLayer3() = default;
    void buildProperties() override;
};
