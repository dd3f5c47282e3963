#pragma once
// The patch-matching denoise, started by its own menu command: "strength", "smoothing",
// "threshold" and a "quality" (1 to 10) that picks the window and patch radii, from a smaller
// table in the live preview than in the apply.

#include "engine/filters/TavFilterable.h"

class TavDenoiseFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavDenoiseFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLDenoiseFilterController"); }
    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;
    struct Radii {
        int window;
        int patch;
    };
    // The window and patch radii of a quality (1 … 10) in the live preview or the apply.
    static Radii radiiForQuality(int quality, bool applying);

protected:
    TavDenoiseFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
