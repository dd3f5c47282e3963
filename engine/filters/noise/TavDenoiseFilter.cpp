/*
 * Turns the user's quality into a window and a patch radius and sends both to the denoise
 * operation after the base class's update.
 */
#include "engine/filters/noise/TavDenoiseFilter.h"

#include "engine/properties/TavProperties.h"

#include <algorithm>
#include <array>

namespace {
const bool tavDenoiseFilterRegistered = registerFilterKind<TavDenoiseFilter>();

// Window and patch radii by quality − 1: the preview keeps smaller windows at the larger patches.
constexpr std::array<TavDenoiseFilter::Radii, 10> kPreviewRadii{
    {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}};
constexpr std::array<TavDenoiseFilter::Radii, 10> kApplyRadii{
    {{3, 1}, {4, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {7, 3}, {8, 3}, {9, 3}}};
}  // namespace

TavDenoiseFilter::Radii TavDenoiseFilter::radiiForQuality(int quality, bool applying)
{
    // Qualities outside 1 to 10 are clamped, so at() cannot throw. Quality 5 reads row 4: window 3
    // and patch 2 in the preview, window 5 and patch 2 in the apply.
    const size_t row = size_t(std::clamp(quality, 1, 10) - 1);
    return applying ? kApplyRadii.at(row) : kPreviewRadii.at(row);
}

void TavDenoiseFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const Radii radii = radiiForQuality(properties()->integerForKey(TavDenoiseOperation::kQuality), applying());
    operation->setParameterForName(radii.window, TavDenoiseOperation::kWindowRadius);
    operation->setParameterForName(radii.patch, TavDenoiseOperation::kPatchRadius);
}
