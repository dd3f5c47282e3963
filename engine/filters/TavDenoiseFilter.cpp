/*
 * Sets up a denoise kernel and turns a single quality number into a window radius and a patch
 * radius. Two tables hold these pairs, one for the preview and one for the apply, and each
 * parameter update picks the table by applying(). Strength, smoothing and threshold go to the
 * kernel unchanged under their property keys.
 */
#include "engine/filters/TavDenoiseFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavDenoiseOperation.h"
#include "engine/properties/TavProperties.h"

#include <algorithm>
#include <array>

namespace {
const bool tavDenoiseFilterRegistered = TavFilterable::registerFilterClass<TavDenoiseFilter>(TavDenoiseFilter::kClassName);

const QString kDenoiseStrength = QStringLiteral("strength");
const QString kDenoiseSmoothing = QStringLiteral("smoothing");
const QString kDenoiseThreshold = QStringLiteral("threshold");
const QString kDenoiseQuality = QStringLiteral("quality");

// Window and patch radii by quality − 1: the preview keeps smaller windows at the larger patches.
constexpr std::array<TavDenoiseFilter::Radii, 10> kPreviewRadii{
    {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}};
// The first two rows equal those of the preview; from quality 3 on they differ, with {5, 1} there
// and {3, 2} here. The window does not grow steadily: it drops from 4 to 3 where the patch goes
// from 1 to 2. Both tables need a row for each index from 0 to 9.
constexpr std::array<TavDenoiseFilter::Radii, 10> kApplyRadii{
    {{3, 1}, {4, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {7, 3}, {8, 3}, {9, 3}}};
}  // namespace

TavMerger::Ptr TavDenoiseFilter::newEmpty() { return Ptr(new TavDenoiseFilter); }

// Its own name, as its menu item carries it: "Denoise" is the fast denoise.
QString TavDenoiseFilter::description() const { return nameWithKey("DenoiseAdvanced"); }

TavDenoiseFilter::Radii TavDenoiseFilter::radiiForQuality(int quality, bool applying)
{
    // Clamping comes before the subtraction and the cast: quality 0 gives row 0 and 15 gives row
    // 9. Unclamped, 0 − 1 would turn into a huge unsigned index and at() would throw.
    const size_t row = size_t(std::clamp(quality, 1, 10) - 1);
    return applying ? kApplyRadii.at(row) : kPreviewRadii.at(row);
}

void TavDenoiseFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavDenoiseOperation>));
}

void TavDenoiseFilter::buildProperties()
{
    TavFilterable::buildProperties();
    noiseproperty::addPercent(*properties(), kDenoiseStrength, QStringLiteral("Strength"), 0, 1, 1);
    noiseproperty::addPercent(*properties(), kDenoiseSmoothing, QStringLiteral("Smoothing"), 0, 1, 0.5f);
    noiseproperty::addPercent(*properties(), kDenoiseThreshold, QStringLiteral("Threshold"), 0, 1, 0.5f);
    // The limits match the ten rows of the radius tables; a wider range here would have its extra
    // values clamped to the last row.
    noiseproperty::addWholeNumber(*properties(), kDenoiseQuality, QStringLiteral("Quality"), 1, 10, 5);
}

void TavDenoiseFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    // The radii are looked up again at each update, since the same quality means different work:
    // the default 5 gives window 3 and patch 2 in the preview, but window 5 and patch 2 in the
    // apply.
    const Radii radii = radiiForQuality(properties()->integerForKey(kDenoiseQuality), applying());
    operation->setParameterForName(radii.window, QStringLiteral("windowRadius"));
    operation->setParameterForName(radii.patch, QStringLiteral("patchRadius"));
    for (const QString& key : {kDenoiseStrength, kDenoiseSmoothing, kDenoiseThreshold}) operation->setParameterForName(properties()->floatForKey(key), key);
}
