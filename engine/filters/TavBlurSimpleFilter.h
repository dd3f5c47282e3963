#pragma once
// Filters > Blur: the fixed 3 x 3 blur with clamped edges, applied at once (it has no window,
// no preview and no parameters of its own).

#include "engine/filters/TavFilterable.h"

class TavBlurSimpleFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavBlurSimpleFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Blur"); }
    QString controllerName() const override { return {}; }
    void updateOperationsParameters() override;

protected:
    TavBlurSimpleFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
};
