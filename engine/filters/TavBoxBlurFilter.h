#pragma once
// The box blur filter: "radius" (0.1 to 500 px) and "edgeMode". The live preview blurs a sparse
// grid and interpolates; the apply runs the two-phase box blur on every pixel. Layers also run it
// synchronously over their own buffer to pre-blur before scaling down.

#include "engine/filters/TavFilterable.h"

class TavBoxBlurFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavBoxBlurFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("BoxBlur"); }
    QString controllerName() const override { return QStringLiteral("TLBoxBlurFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;

protected:
    TavBoxBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
