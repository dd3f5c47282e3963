#pragma once
// The motion blur filter: a streak "radius" pixels long in all (0.1 to 500, default 40) at
// "angle" (−180° to 180°, 0 along the y axis, 90° along the x axis), and "edgeMode". No handles:
// the angle is set in the window alone.

#include "engine/filters/TavStreakBlurFilter.h"

class TavMotionBlurFilter : public TavStreakBlurFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavMotionBlurFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return nameWithKey("MotionBlur"); }
    QString controllerName() const override { return QStringLiteral("TLMotionBlurFilterController"); }
    void updateOperationsParameters() override;

protected:
    TavMotionBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};
