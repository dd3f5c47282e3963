/*
 * Renders clouds in one of two ways from the same parameters: setUniforms feeds the shader, while
 * prepareCPURows fills a settings struct for TavCloudsRows. Cell size and octave count go through
 * shared helpers, so both ways get the same limits. prepareCPURows has to run before the rows are
 * processed, because they read only the settings stored in m_rows.
 */
#include "engine/filters/render/TavCloudsOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavProcessRandom.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavCloudsOperationRegistered =
    TavOperationRegistry::registerOperation<TavCloudsOperation>(QStringLiteral("TavCloudsOperation"));

const QString kCloudsSizeKey = TavCloudsOperation::kCloudsSize, kCloudsRatio = TavCloudsOperation::kRatio,
              kCloudsTurbulence = TavCloudsOperation::kTurbulence, kCloudsColors = TavCloudsOperation::kColors,
              kCloudsSeamless = TavCloudsOperation::kSeamless, kCloudsOctaves = TavCloudsOperation::kOctaves,
              kCloudsBrightness = TavCloudsOperation::kBrightness, kCloudsContrast = TavCloudsOperation::kContrast,
              kCloudsDetails = TavCloudsOperation::kDetails, kCloudsBlending = TavCloudsOperation::kBlending;
constexpr int kCloudsMostOctaves = TavCloudsRows::kMostOctaves;

// A cell narrower than a pixel shows nothing but aliasing; the filters keep to a pixel or more.
float cellSize(const TavOperation2& operation) { return std::max(TavOperationParameters::floatValue(operation, kCloudsSizeKey, 100), 1.0f); }
// A count of 0 or less gives one octave, and one above kCloudsMostOctaves gives that maximum.
int octaveCount(const TavOperation2& operation)
{
    return std::clamp(TavOperationParameters::intValue(operation, kCloudsOctaves), 1, kCloudsMostOctaves);
}
}  // namespace

void TavCloudsOperation::init()
{
    initWithUniformsShader({kCloudsSizeKey, kCloudsRatio, kCloudsTurbulence, kCloudsColors, kCloudsSeamless, kCloudsOctaves, kCloudsBrightness, kCloudsContrast, kCloudsDetails, kCloudsBlending},
                           "TavCloudsOperation.glsl");
}

void TavCloudsOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    // Zero is the neutral value for these four: no tone change, no stretch, and no weight for
    // octaves after the first.
    for (const QString& key : {kCloudsDetails, kCloudsBrightness, kCloudsContrast, kCloudsRatio})
        setUniformFloatForName(TavOperationParameters::floatValue(*this, key, 0), key);
    setUniformFloatForName(cellSize(*this), kCloudsSizeKey);
    setUniformIntForName(octaveCount(*this), kCloudsOctaves);
    setUniformIntForName(TavOperationParameters::intValue(*this, kCloudsBlending), kCloudsBlending);
    for (const QString& key : {kCloudsSeamless, kCloudsTurbulence, kCloudsColors})
        setUniformIntForName(TavOperationParameters::boolValue(*this, key) ? 1 : 0, key);
}

bool TavCloudsOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    // The rows load and store pixels as four 8-bit channels, so both sides must have that format.
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavCloudsOperation::prepareCPURows()
{
    TavCloudsRows::Settings settings;
    // With size 100 and ratio 0 on a 1000 × 500 image, setSettings derives 10 × 5 square cells for
    // the first octave and 20 × 10 for the second.
    settings.size = cellSize(*this);
    settings.ratio = TavOperationParameters::floatValue(*this, kCloudsRatio, 0);
    // The rows divide document coordinates by these sizes; setSettings raises them to at least 1,
    // so a 0 here cannot divide by zero.
    settings.imageWidth = float(TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageWidth)));
    settings.imageHeight = float(TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageHeight)));
    settings.octaves = octaveCount(*this);
    // Details of 0.5 weigh three octaves 1, 0.5 and 0.25; the rows divide their sum by 1.75 to
    // keep the range.
    settings.details = TavOperationParameters::floatValue(*this, kCloudsDetails, 0);
    settings.brightness = TavOperationParameters::floatValue(*this, kCloudsBrightness, 0);
    settings.contrast = TavOperationParameters::floatValue(*this, kCloudsContrast, 0);
    settings.turbulence = TavOperationParameters::boolValue(*this, kCloudsTurbulence);
    settings.colors = TavOperationParameters::boolValue(*this, kCloudsColors);
    settings.seamless = TavOperationParameters::boolValue(*this, kCloudsSeamless);
    // Mode 1 skips reading the layer, and a number without a formula in the rows shows the plain
    // cloud.
    settings.blending = TavOperationParameters::intValue(*this, kCloudsBlending);
    // Without a seed each run draws its own, as the GL pass does.
    settings.randomSeed = TavOperationParameters::contains(*this, kRandomSeed) ? TavOperationParameters::floatValue(*this, kRandomSeed, 0)
                                                                               : TavProcessRandom::randomFraction();
    // Turns output pixels into document pixels, so the clouds stay in place at reduced levels.
    // Level 1 or below gives 1 and level 3 gives 4, where pixel 10 samples document position (10 +
    // 0.5) · 4 = 42.
    settings.documentScale = float(std::ldexp(1.0, std::max(mipmapLevelOfOutputStorage(), 1) - 1));
    // Derives the octaves' cells, offsets and weights once, so all rows of the run share one
    // lattice and one seed.
    m_rows.setSettings(settings);
    return true;
}
