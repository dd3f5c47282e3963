#pragma once
// Filters > Find Edges: edge detect with fixed values, per-channel edges dark on white with no
// pre-blur and clamped borders, applied at once (no window, no preview, no parameters).

#include "engine/filters/TavFilterable.h"

class TavEdgeDetectSimpleFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavEdgeDetectSimpleFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Edge Detect"); }
    QString controllerName() const override { return {}; }
    void updateOperationsParameters() override;

protected:
    TavEdgeDetectSimpleFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
};
