#pragma once
// Filters > Sharpen: the sharpen at its default strength and edge mode, applied at once (no
// window, no preview).

#include "engine/filters/TavFilterable.h"

class TavSharpenSimpleFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavSharpenSimpleFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("Sharpen"); }
    QString controllerName() const override { return {}; }
    void updateOperationsParameters() override;

protected:
    TavSharpenSimpleFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
