/*
 * Warps a source image by a grid of displacement vectors, reading each output pixel from the
 * source at its own document location plus the displacement found there. The vectors come from the
 * first auxiliary storage and the image from the second. The work is done by a shader or, when
 * "highestQuality" is set, by a CPU pass that decodes the needed part of the grid once and then
 * fills the output rows in parallel. Both passes take the geometry and scaling from the same
 * parameters.
 */
#include "engine/tools/TavElastifyOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"
#include "engine/tools/TavElastifyVectors.h"
#include "platform/TavParallel.h"

#include <cmath>

namespace {

// The value itself is not needed: initialising it registers the class while the program's static
// objects are set up.
const bool tavElastifyOperationRegistered = TavOperationRegistry::registerOperation<TavElastifyOperation>(TavElastifyOperation::kClassName);

// Except for "highestQuality", these strings are both parameter keys and uniform names, so a
// changed spelling has to be changed in the shader text too.
const QString kElastifyBoundsOrigin = QStringLiteral("elastifyBoundsOrigin");
const QString kElastifyBoundsSize = QStringLiteral("elastifyBoundsSize");
const QString kElastifyVectorsSize = QStringLiteral("vectorsSize");
const QString kElastifyStoringMultiplier = QStringLiteral("storingMultiplier");
const QString kElastifyPixelsPerVector = QStringLiteral("pixelsPerVector");
const QString kElastifyClampedEdges = QStringLiteral("clampedEdges");
const QString kElastifyInterpolation = QStringLiteral("interpolation");
const QString kElastifyShowOriginal = QStringLiteral("showOriginal");
const QString kElastifyMultiplier = QStringLiteral("multiplier");
const QString kElastifyHighestQuality = QStringLiteral("highestQuality");

// Displacements below this, in document pixels, copy the source pixel.
constexpr double kNoDisplacement = 0.001;

// Where a document location's displacement comes from: the field over the liquify bounds, its
// stored vectors turned into document pixels.
struct Displacements {
    TavElastifyVectors::DecodedField field;
    TavPoint origin;
    TavSize bounds;
    // Document pixels per stored unit: pixels per vector / storing multiplier * multiplier. With
    // 20, 10 and 0.5 it is 1. Zero turns every displacement into none.
    double scale = 0;

    // Turns the location into a fraction of the bounds, then into a position in grid cells. With
    // origin 100, width 200 and 50 cells, x = 150 gives 0.25 * 50 = 12.5. The bounds must not be
    // empty, which processCPU checks before building this.
    TavPoint at(double x, double y) const
    {
        const TavPoint v = field.storedAtPosition((x - origin.x) / bounds.width * field.width, (y - origin.y) / bounds.height * field.height);
        return {v.x * scale, v.y * scale};
    }
};

// Rounds to the nearest step, so 0.5 gives 128. The clamp comes before the cast because converting
// an out-of-range double to uint8_t is undefined.
uint8_t channelOf(double v) { return uint8_t(std::clamp(std::floor(v * 255 + 0.5), 0.0, 255.0)); }

// The alpha-weighted mean of four samples; transparent when all are.
uint32_t averageOf(const uint32_t samples[4])
{
    // Weighting by alpha keeps the colour of transparent samples out of the result: one opaque red
    // and three transparent samples give full red with alpha 64, not a darkened red.
    double colour[3] = {0, 0, 0}, alpha = 0;
    for (int i = 0; i < 4; ++i) {
        const double a = (samples[i] >> 24) / 255.0;
        for (int c = 0; c < 3; ++c) colour[c] += a * ((samples[i] >> (8 * c)) & 255) / 255.0;
        alpha += a;
    }
    // Also keeps the divisions by alpha below from dividing by zero.
    if (alpha == 0) return 0;
    return TavSampler::packPixel(channelOf(colour[0] / alpha), channelOf(colour[1] / alpha), channelOf(colour[2] / alpha), channelOf(alpha / 4));
}

}  // namespace

void TavElastifyOperation::init()
{
    TavOperation2::init();
    addTextureUniforms();
    // Each name set in setUniforms is declared here.
    for (const QString& name : {kElastifyBoundsOrigin, kElastifyBoundsSize, kElastifyVectorsSize, kElastifyStoringMultiplier, kElastifyPixelsPerVector, kElastifyClampedEdges,
                                kElastifyInterpolation, kElastifyShowOriginal, kElastifyMultiplier})
        addUniform(name);
    // The two texts form one shader, the vector text first, since GLSL needs a name declared
    // before it is used.
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavElastifyVectors.glsl") + TavShaderResource::text("TavElastifyOperation.glsl"));
}

bool TavElastifyOperation::allowGPUProcessing() const { return !TavOperationParameters::boolValue(*this, kElastifyHighestQuality); }

// Derived from allowGPUProcessing so that the two answers cannot disagree.
int TavElastifyOperation::processingMode() const { return allowGPUProcessing() ? kModeGPU : kModeCPU; }

void TavElastifyOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformPointForName(TavOperationParameters::pointValue(*this, kElastifyBoundsOrigin), kElastifyBoundsOrigin);
    setUniformSizeForName(TavOperationParameters::sizeValue(*this, kElastifyBoundsSize), kElastifyBoundsSize);
    setUniformSizeForName(TavOperationParameters::sizeValue(*this, kElastifyVectorsSize), kElastifyVectorsSize);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kElastifyStoringMultiplier, 0), kElastifyStoringMultiplier);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kElastifyPixelsPerVector, 0), kElastifyPixelsPerVector);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kElastifyMultiplier, 0), kElastifyMultiplier);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kElastifyClampedEdges) ? 1 : 0, kElastifyClampedEdges);
    // The shader tells two cases apart: interpolation 1 is passed as 0 and any other value as 1.
    setUniformIntForName(TavOperationParameters::intValue(*this, kElastifyInterpolation) == 1 ? 0 : 1, kElastifyInterpolation);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kElastifyShowOriginal) ? 1 : 0, kElastifyShowOriginal);
}

void TavElastifyOperation::processCPU()
{
    const StorageRef& output = outputStorage();
    const StorageRef& field = auxStorage();
    const StorageRef& source = auxStorage2();
    if (!output || !field || !source) return;
    // The locks last until the function returns, because the decoded field, the sampler and the
    // writer are all built on these storages' pixels.
    const TavStorageLock outputLock(*output, TavStorageLock::Kind::Overwrite);
    const TavStorageLock fieldLock(*field, TavStorageLock::Kind::Read);
    const TavStorageLock sourceLock(*source, TavStorageLock::Kind::Read);
    if (!outputLock.hasPixels() || !fieldLock.hasPixels() || !sourceLock.hasPixels()) return;

    const TavSize grid = TavOperationParameters::sizeValue(*this, kElastifyVectorsSize);
    const float storing = TavOperationParameters::floatValue(*this, kElastifyStoringMultiplier, 0);
    const TavPoint origin = TavOperationParameters::pointValue(*this, kElastifyBoundsOrigin);
    const TavSize bounds = TavOperationParameters::sizeValue(*this, kElastifyBoundsSize);
    // The field storage holds two rows for each row of the grid, so a 50 x 40 grid needs at least
    // 50 x 80 pixels. Empty bounds would divide by zero when locations are turned into cells.
    if (grid.width < 1 || grid.height < 1 || field->width() < grid.width || field->height() < 2 * grid.height || bounds.width <= 0 ||
        bounds.height <= 0)
        return;
    // The cells under the output, and one around them for the bilinear reads, decoded once.
    const TavRect placed = output->untrimmedRectInDocumentSpace();
    // Gives the half-open range of cells along one axis. For an output from 100 to 200 over bounds
    // starting at 0, 1000 long with 50 cells, the edges fall on cells 5 and 10 and the range is 4
    // to 12.
    const auto cellsAlong = [](double from, double to, double start, double side, double cells) {
        const int first = int(std::floor((from - start) / side * cells)) - 1;
        const int end = int(std::ceil((to - start) / side * cells)) + 2;
        // Clamping leaves at least one cell even for an output wholly outside the bounds: beyond
        // the far side of 50 cells the range is 49 to 50.
        return std::pair{std::clamp(first, 0, int(cells) - 1), std::clamp(end, 1, int(cells))};
    };
    const auto [cx0, cx1] = cellsAlong(placed.minX(), placed.maxX(), origin.x, bounds.width, grid.width);
    const auto [cy0, cy1] = cellsAlong(placed.minY(), placed.maxY(), origin.y, bounds.height, grid.height);
    const Displacements displacements{
        TavElastifyVectors::DecodedField({field->data8(), size_t(field->bytesPerRow()), int(grid.width), int(grid.height)},
                                         cx0, cy0, std::max(cx1, cx0 + 1), std::max(cy1, cy0 + 1)),
        origin, bounds,
        storing > 0 ? double(TavOperationParameters::floatValue(*this, kElastifyPixelsPerVector, 0)) / storing *
                          TavOperationParameters::floatValue(*this, kElastifyMultiplier, 0)
                    : 0};
    const int interpolation = TavOperationParameters::intValue(*this, kElastifyInterpolation);
    const std::unique_ptr<TavSampler> sampler = TavSamplerClassForInterpolation(interpolation)(*source);
    // Decides what a displacement pointing past the source's edge reads: the clamped edge or
    // transparency.
    sampler->setEdgeMode(TavOperationParameters::boolValue(*this, kElastifyClampedEdges) ? TavSampler::kEdgeClamp : TavSampler::kEdgeTransparent);
    TavWriter writer(*output);

    // Output pixel (x, y) at document location origin + (x + 0.5, y + 0.5) pixels of the level;
    // the source is read in its own pixels, its rect at level 1.
    const double step = placed.width() / output->width();
    // Moves the output's rect into coordinates counted from the untrimmed corner, as x and y below
    // are. With the rect starting at 130 and the untrimmed one at 128, valid pixels start at x =
    // 2.
    const TavRect valid = output->rectInPixels().offsetBy(-output->untrimmedRectInPixels().origin.x, -output->untrimmedRectInPixels().origin.y);
    const TavPoint sourceOrigin = source->rectInPixels().origin;
    // Takes a document location and a displacement, and subtracts the source's origin because the
    // sampler counts from the source's own corner.
    const auto sample = [&](double x, double y, TavPoint d) { return sampler->sampleAtXAndY(x + d.x - sourceOrigin.x, y + d.y - sourceOrigin.y); };
    // Rows share the sampler, the writer and the decoded field, and each writes only its own
    // pixels.
    TavParallel::apply(size_t(output->height()), [&](size_t row) {
        const int y = int(row);
        for (int x = 0; x < output->width(); ++x) {
            if (x < valid.minX() || x >= valid.maxX() || y < valid.minY() || y >= valid.maxY()) {
                // Pixels outside the valid rect are cleared rather than skipped, as the storage is
                // locked for overwriting and each pixel needs a value.
                writer.storePixel(0, x, y);
                continue;
            }
            // The half addresses the pixel's centre: with the output placed at 64 and a step of 4,
            // pixel 0 lies at 66. The step comes from the width and serves both axes, so pixels
            // are taken as square.
            const double px = placed.minX() + (x + 0.5) * step, py = placed.minY() + (y + 0.5) * step;
            const TavPoint d = displacements.at(px, py);
            uint32_t pixel;
            // Both components have to be below the limit. The pixel is then read once at its own
            // location, whatever the interpolation, so untouched areas are not averaged.
            if (std::fabs(d.x) < kNoDisplacement && std::fabs(d.y) < kNoDisplacement) pixel = sample(px, py, TavPoint());
            else if (interpolation == 1) pixel = sample(px, py, d);
            else {
                uint32_t samples[4];
                const double offsets[2] = {-0.25, 0.25};
                for (int i = 0; i < 4; ++i)
                    samples[i] = sample(px, py, displacements.at(px + offsets[i % 2], py + offsets[i / 2]));
                pixel = averageOf(samples);
            }
            writer.storePixel(pixel, x, y);
        }
    });
}
