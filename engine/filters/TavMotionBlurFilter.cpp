/*
 * Builds the motion blur on the shared streak blur base, which takes the node name and the
 * operation factory in a single setup call. buildProperties adds the radius, edge mode and angle,
 * and updateOperationsParameters passes the radius and angle to the kernel after the base's own
 * update.
 */
#include "engine/filters/TavMotionBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavMotionBlurOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <numbers>

namespace {
const bool tavMotionBlurFilterRegistered = TavFilterable::registerFilterClass<TavMotionBlurFilter>(TavMotionBlurFilter::kClassName);
}  // namespace

TavMerger::Ptr TavMotionBlurFilter::newEmpty() { return Ptr(new TavMotionBlurFilter); }

void TavMotionBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    initWithImageMergerNodeOperation(image, merger, QStringLiteral("Motion Blur Node"), &TavOperation2::createAsBase<TavMotionBlurOperation>);
}

void TavMotionBlurFilter::buildProperties()
{
    TavStreakBlurFilter::buildProperties();
    blurproperty::addCurvedRadius(*properties(), QStringLiteral("Radius"), 40);
    blurproperty::addEdgeMode(*properties());
    const float pi = std::numbers::pi_v<float>;
    // The angle is kept in radians and steps by π/180, one degree: 90 steps up from 0 give π/2. No
    // conversion is needed when it is handed to the kernel.
    addAngle(-pi, pi, 0)->setIncrementStep(pi / 180);
}

void TavMotionBlurFilter::updateOperationsParameters()
{
    TavStreakBlurFilter::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(properties()->floatForKey(blurproperty::kRadius), blurproperty::kRadius);
    operation->setParameterForName(properties()->floatForKey(QStringLiteral("angle")), QStringLiteral("angle"));
}
