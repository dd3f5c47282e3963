/*
 * Twists an elliptic area with the twirl kernel. The elliptic-area base handles what such filters
 * share, and this class supplies the angle through the two strength overrides. Its own refresh
 * adds the quality flag after the base's.
 */
#include "engine/filters/TavTwirlFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavTwirlOperation.h"
#include "engine/properties/TavProperties.h"

#include <numbers>

namespace {
const bool tavTwirlFilterRegistered = TavFilterable::registerFilterClass<TavTwirlFilter>(TavTwirlFilter::kClassName);

const QString kAngle = QStringLiteral("angle");
}  // namespace

TavMerger::Ptr TavTwirlFilter::newEmpty() { return Ptr(new TavTwirlFilter); }

void TavTwirlFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    initWithImageMergerOperation(image, merger, &TavOperation2::createAsBase<TavTwirlOperation>);
}

void TavTwirlFilter::addStrengthProperties()
{
    constexpr float pi = std::numbers::pi_v<float>;
    // In radians: two full turns either way, ±4π or ±720°, starting at π, half a turn.
    addAngle(-4 * pi, 4 * pi, pi);
}

void TavTwirlFilter::writeStrengthParameters(TavOperation2& operation) const
{
    operation.setParameterForName(properties()->floatForKey(kAngle), kAngle);
}

void TavTwirlFilter::updateOperationsParameters()
{
    TavEllipticAreaFilter::updateOperationsParameters();
    // Must follow applying(), since the kernel chooses its CPU pass by this flag.
    if (const auto operation = filterOperation()) operation->setParameterForName(applying(), QStringLiteral("highestQuality"));
}
