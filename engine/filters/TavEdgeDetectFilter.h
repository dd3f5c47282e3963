#pragma once
// Filters > Edge Detect...: "blurRadius" (0 to 50 px of pre-blur), "amount" (10 % to 500 %),
// "threshold" (0 to 100), "edgeMode", "colorMode" (grey, RGB or the pixel's colour) and "black"
// (edges light on black rather than dark on white).

#include "engine/filters/TavFilterable.h"

class TavEdgeDetectFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavEdgeDetectFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("EdgeDetect"); }
    QString controllerName() const override { return QStringLiteral("TLEdgeDetectFilterController"); }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavEdgeDetectFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
