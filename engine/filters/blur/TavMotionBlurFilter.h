#pragma once
// The motion blur filter: a streak "radius" pixels long in all (0.1 to 500, default 40) at
// "angle" (−180° to 180°, 0 along the y axis, 90° along the x axis), and "edgeMode". No handles:
// the angle is set in the window alone.

#include "engine/filters/blur/TavStreakBlurFilter.h"
#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavMotionBlurOperation.h"

class TavMotionBlurFilter : public TavFilterKind<TavMotionBlurFilter, TavStreakBlurFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavMotionBlurFilter", "MotionBlur", TavFilterNaming::Filters, "TLMotionBlurFilterController", "TavMotionBlurOperation", "Motion Blur Node",
                                                 {"Blur", 20050, "filterMotionBlurClicked", "MotionBlur", "Motion Blur...", 2005}};
    static constexpr const auto& kParameters = TavMotionBlurOperation::kParameters;
};
