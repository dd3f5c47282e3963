/*
 * Turns a clone stroke into a heal: before the commit, the cloned pixels are shifted in colour so
 * that they meet the surrounding picture without a seam. Around the painted area the shift is the
 * difference between picture and clone; inside, solve() spreads it smoothly by repeated relaxation
 * over two interleaved sets of pixels, shared among parallel tasks. finalizePaintedArea() gathers
 * the pixels, solves, and writes the corrected clone back to the auxiliary drawable's tiles, from
 * which the inherited blit takes its source.
 */
#include "engine/drawables/TavHealDrawable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <cmath>

namespace {

const bool tavHealDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavHealDrawable"), &TavHealDrawable::newHealDrawable);

constexpr int kSampleAllLayers = 2;
constexpr int kSampleReference = 3;
constexpr int kSampleCurrentAndBelow = 4;
constexpr int kFormatRGBA16 = 7;
constexpr int64_t kMinPixelsPerTask = 128 * 128;

// A channel of a pixel in 8-bit units, from an 8-bit or 16-bit RGBA storage.
float healChannel(const TavStorage2& storage, const uint8_t* row, int x, int channel)
{
    // Dividing by 257 maps 65535 to exactly 255, so both formats share one scale and the solver
    // needs no case for either.
    if (storage.format() == kFormatRGBA16) return float(reinterpret_cast<const uint16_t*>(row)[x * 4 + channel]) / 257.0f;
    return float(row[x * 4 + channel]);
}

}  // namespace

std::shared_ptr<TavDrawable3> TavHealDrawable::newHealDrawable()
{
    return std::shared_ptr<TavHealDrawable>(new TavHealDrawable());
}

void TavHealDrawable::blit()
{
    // The clone source has to be corrected before the inherited blit commits the stroke.
    finalizePaintedArea();
    TavCloneDrawable::blit();
}

float TavHealDrawable::relaxationForSize(int width, int height)
{
    // Four times the result is the over-relaxation factor, which must stay below 2 for the
    // iteration to converge; the formula approaches 2 as the area grows. For 100 by 100 it is 2 -
    // 1 / 16.55 = 1.94, so about 0.485 is returned.
    return (2.0f - 1.0f / (0.1575f * std::sqrt(float(width) * float(height)) + 0.8f)) * 0.25f;
}

float TavHealDrawable::errorLimitForWidth(int width)
{
    // Compared with the sum of squared changes of one iteration, not with an average, so it grows
    // with the width: about 0.0015 for 100 pixels and 0.15 for 1000.
    return 1.53787e-7f * float(width) * float(width);
}

// Updates one task's band of rows for one parity and returns the sum of its squared changes. A
// pixel's four neighbours all have the other parity, so tasks running the same parity never write
// a value that another one reads, and no lock is needed.
double TavHealDrawable::doLaplaceCoreCoresSolutionMaskRelaxationParity(int core, int cores, TavHealSolution& solution, float relaxation,
                                                                       int parity)
{
    const int w = solution.width;
    const int h = solution.height;
    float* u = solution.correction.data();
    const uint8_t* painted = solution.painted.data();
    const float centre = 4.0f * relaxation;
    double error = 0;
    // Border pixels are never updated; rows 0 and h - 1 are skipped whole.
    const int first = std::max(1, int(int64_t(h) * core / cores));
    // The bands meet without gap or overlap: 10 rows among 3 tasks give rows 1-2, 3-5 and 6-8. The
    // product is taken in 64 bits so that it cannot overflow.
    const int end = std::min(h - 1, int(int64_t(h) * (core + 1) / cores));
    for (int y = first; y < end; ++y) {
        // Parity 0 visits the pixels whose x + y is even, parity 1 the odd ones: in row 1, parity
        // 0 starts at x = 1 and parity 1 at x = 2.
        for (int x = (parity + y) % 2 == 0 ? 2 : 1; x <= w - 2; x += 2) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Unpainted pixels hold the known differences and must stay fixed; they are what pulls
            // the painted ones into place.
            if (!painted[i]) continue;
            float* p = u + i * 3;
            const float* left = p - 3;
            const float* right = p + 3;
            const float* above = p - size_t(w) * 3;
            const float* below = p + size_t(w) * 3;
            for (int c = 0; c < 3; ++c) {
                // Moves the value towards the mean of its neighbours. With relaxation 0.25, a
                // value of 0 among four 8s gets delta -8 and lands on 8; a larger relaxation
                // overshoots on purpose to converge faster.
                const float delta = centre * p[c] - relaxation * (left[c] + right[c] + above[c] + below[c]);
                p[c] -= delta;
                error += double(delta) * double(delta);
            }
        }
    }
    return error;
}

float TavHealDrawable::healLaplaceIterationSolutionMaskRelaxation(TavHealSolution& solution, float relaxation, int cores)
{
    // A task's share must outweigh waking a worker twice per iteration.
    const int64_t pixels = int64_t(solution.width) * int64_t(solution.height);
    // An area of 100 by 100 gives 0 and is raised to one task; 512 by 512 gives 16, capped by the
    // cores and the rows.
    const int tasks = int(std::clamp<int64_t>(pixels / kMinPixelsPerTask, 1, std::max(1, std::min(cores, solution.height))));
    // Each task has a slot of its own for each parity, so the sums need no lock.
    std::vector<double> errors(size_t(tasks) * 2, 0.0);
    // The second parity reads what the first wrote, so all tasks of one pass must be done before
    // the next pass starts.
    for (int parity = 0; parity < 2; ++parity)
        TavParallel::apply(size_t(tasks), [&](size_t core) {
            errors[size_t(parity) * size_t(tasks) + core] =
                doLaplaceCoreCoresSolutionMaskRelaxationParity(int(core), tasks, solution, relaxation, parity);
        });
    double sum = 0;
    for (const double e : errors) sum += e;
    return float(sum);
}

int TavHealDrawable::solve(TavHealSolution& solution, int cores)
{
    const float relaxation = relaxationForSize(solution.width, solution.height);
    const float limit = errorLimitForWidth(solution.width);
    // Stops at the first iteration whose total change is below the limit. At the maximum the
    // correction is used as it stands.
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration)
        if (healLaplaceIterationSolutionMaskRelaxation(solution, relaxation, cores) < limit) return iteration;
    return kMaxIterations;
}

void TavHealDrawable::finalizePaintedArea()
{
    const auto own = levelOneTiles();
    const auto aux = auxDrawable();
    const auto cloneTiles = aux ? aux->levelOneTiles() : nullptr;
    const auto layer = merger();
    const auto owner = std::dynamic_pointer_cast<TavImage3>(image());
    if (!own || !cloneTiles || !layer || !owner) return;
    TavRect area = own->contentBounds();
    if (area.isNull()) return;
    // Grown by one pixel so that a ring of unpainted pixels surrounds the stroke and supplies the
    // fixed differences. The cuts keep the area inside both the image and the clone source.
    area = area.insetBy(-1, -1).intersection(TavRect(TavPoint(), owner->size())).intersection(aux->rectInDocumentSpace());
    if (area.isNull()) return;

    std::shared_ptr<TavStorage2> picture;
    switch (cloneSample()) {
    case kSampleAllLayers: picture = owner->renders().mergedRAMStorageAllWithRect(area); break;
    case kSampleReference: picture = owner->renders().referenceRAMStorageWithRect(area); break;
    case kSampleCurrentAndBelow: picture = owner->renders().currentAndBelowRAMStorageWithRect(area); break;
    default:
        if (const auto layerTiles = layer->levelOneTiles()) picture = layerTiles->getRAMStorageWithRect(area);
    }
    const auto paintedArea = own->getRAMStorageWithRect(area);
    const auto clone = cloneTiles->getRAMStorageWithRect(area);
    if (!picture || !paintedArea || !clone) return;

    TavHealSolution solution;
    solution.width = int(area.size.width);
    solution.height = int(area.size.height);
    const size_t pixels = size_t(solution.width) * size_t(solution.height);
    solution.correction.assign(pixels * 3, 0.0f);
    solution.painted.assign(pixels, 0);
    {
        // The locks live only in this block: the read lock on the clone must be gone before it is
        // locked for writing below.
        const TavStorageLock pictureLock(*picture, TavStorageLock::Kind::Read);
        const TavStorageLock paintedLock(*paintedArea, TavStorageLock::Kind::Read);
        const TavStorageLock cloneLock(*clone, TavStorageLock::Kind::Read);
        for (int y = 0; y < solution.height; ++y) {
            const uint8_t* s = picture->data8() + size_t(y) * size_t(picture->bytesPerRow());
            const uint8_t* m = paintedArea->data8() + size_t(y) * size_t(paintedArea->bytesPerRow());
            const uint8_t* c = clone->data8() + size_t(y) * size_t(clone->bytesPerRow());
            for (int x = 0; x < solution.width; ++x) {
                const size_t i = size_t(y) * size_t(solution.width) + size_t(x);
                // Coverage is read from alpha, and the faintest trace counts as painted.
                solution.painted[i] = healChannel(*paintedArea, m, x, 3) > 0 ? 1 : 0;
                if (solution.painted[i]) continue;
                // Picture 120 over clone 100 stores 20. Painted pixels keep their starting 0 until
                // the solver reaches them.
                for (int k = 0; k < 3; ++k) solution.correction[i * 3 + size_t(k)] = healChannel(*picture, s, x, k) - healChannel(*clone, c, x, k);
            }
        }
    }
    solve(solution, TavStorageManager::sharedInstance().cpuCores());
    {
        const TavStorageLock cloneLock(*clone, TavStorageLock::Kind::ReadAndWrite);
        const bool wide = clone->format() == kFormatRGBA16;
        for (int y = 0; y < solution.height; ++y) {
            uint8_t* row = clone->data8() + size_t(y) * size_t(clone->bytesPerRow());
            for (int x = 0; x < solution.width; ++x) {
                const size_t i = size_t(y) * size_t(solution.width) + size_t(x);
                for (int k = 0; k < 3; ++k) {
                    const size_t at = size_t(x) * 4 + size_t(k);
                    // The correction is added to unpainted pixels too, which turns them into the
                    // picture's own values, so the clone runs on evenly across the stroke's edge.
                    const float value = healChannel(*clone, row, x, k) + solution.correction[i * 3 + size_t(k)];
                    // Rounded in the storage's own steps: 16-bit pixels keep their precision.
                    if (wide) reinterpret_cast<uint16_t*>(row)[at] = uint16_t(std::clamp(std::round(value * 257.0f), 0.0f, 65535.0f));
                    else row[at] = uint8_t(std::clamp(std::round(value), 0.0f, 255.0f));
                }
            }
        }
    }
    // The storage is a working copy, so the result counts only once it is back in the tiles; the
    // content node is then marked dirty so that the area is rendered again.
    cloneTiles->applyRAMStorageWithRect(*clone, area);
    if (const auto node = contentNode()) node->dirtyRect(area);
}
