/*
 * Wraps a picture into a disc or unrolls one, working backwards: for each output pixel a mapping
 * function gives the source position to sample. processCPU() locks both storages, picks one of the
 * two mappings and one sampler, and runs the rows through them. The mappings work in full-size
 * source coordinates, and the grid translates output columns and rows into these, so a reduced
 * level shows the same picture.
 */
#include "engine/filters/distort/TavPolarCoordinatesOperation.h"

#include "util/TavGeomUtilities.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavFullSizeGrid.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"

#include <cmath>

namespace {
const bool tavPolarCoordinatesOperationRegistered =
    TavOperationRegistry::registerOperation<TavPolarCoordinatesOperation>(QStringLiteral("TavPolarCoordinatesOperation"));

constexpr double kPi = 3.141592653589793;

// The source position (relative to the source's origin) that full-size position (X, Y) of the
// output shows, in a W × H source.
TavPoint rectangularToPolar(double x, double y, double w, double h)
{
    // Measured from the pixel's centre, with x scaled by h / w so that the disc becomes an ellipse
    // filling the rectangle. In a 200 × 100 source, output (49.5, 49.5) gives dx = 25 and dy = 0,
    // an angle of π/2, and reads source (50, 50).
    const double dx = (w / 2 - (x + 0.5)) * h / w, dy = h / 2 - (y + 0.5);
    double theta = std::fmod(std::atan2(dx, dy), kTwoPi);
    // atan2 gives negative angles for the right half; -π/2 becomes 3π/2, which is column 150 of
    // 200 rather than -50.
    if (theta < 0) theta += kTwoPi;
    return TavPoint(theta * w / kTwoPi, 2 * std::sqrt(dx * dx + dy * dy));
}

TavPoint polarToRectangular(double x, double y, double w, double h)
{
    // The added π makes column 0 point straight up, as in the other mapping: with 200 × 100, (0,
    // 100) gives a = π and rho = 50 and reads (100, 0), the top centre.
    const double a = x * kTwoPi / w + kPi, rho = y / 2;
    return TavPoint(w / 2 + rho * std::sin(a) * w / h, h / 2 + rho * std::cos(a));
}
}  // namespace

int TavPolarCoordinatesOperation::edgeMode() const { return TavKernelParameters::edgeMode(*this); }

void TavPolarCoordinatesOperation::processCPU()
{
    const StorageRef& source = plainStorage();
    const StorageRef& output = outputStorage();
    // Both mappings divide by the width or the height, so an empty source ends here with the
    // output untouched.
    if (!source || !output || source->width() <= 0 || source->height() <= 0) return;
    const TavStorageLock reading(*source, TavStorageLock::Kind::Read);
    const TavStorageLock writing(*output, TavStorageLock::Kind::ReadAndWrite);
    if (!reading.hasPixels() || !writing.hasPixels()) return;

    const TavFullSizeGrid grid = TavFullSizeGrid::forOutputOfLevel(*output, mipmapLevelOfOutputStorage(), *source);
    const double w = source->width(), h = source->height();
    const auto position = TavOperationParameters::intValue(*this, kCoordinateChange) == 1 ? &rectangularToPolar : &polarToRectangular;

    TavWriter writer(*output);
    // Generic over the sampler call, so the choice of interpolation is made once and not for each
    // pixel.
    const auto run = [&](const auto& read) {
        TavKernelRows::forEachRow(grid.endRow - grid.firstRow, [&](int row) {
            // Rows are handed out from 0, while the grid's own range may start later.
            const int i = grid.firstRow + row;
            const double y = grid.row(i);
            for (int j = grid.firstColumn; j < grid.endColumn; ++j) {
                const TavPoint p = position(grid.column(j), y, w, h);
                writer.storePixel(read(p.x, p.y), j, i);
            }
        });
    };
    if (TavOperationParameters::boolValue(*this, kInterpolation)) {
        TavLinearSampler linear(*source);
        // Set before the rows start, because they all share this sampler.
        linear.setEdgeMode(edgeMode());
        run([&linear](double x, double y) { return linear.sampleAt(x, y); });
    } else {
        TavNearestSampler nearest(*source);
        nearest.setEdgeMode(edgeMode());
        run([&nearest](double x, double y) { return nearest.sampleAtXAndY(x, y); });
    }
}
