#include "engine/gpu/TavCPURows.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

TavCPUPixels TavCPUPixels::of(const TavStorage2& storage)
{
    TavCPUPixels pixels;
    pixels.data = storage.data8();
    pixels.bytesPerRow = size_t(storage.bytesPerRow());
    pixels.width = storage.width();
    pixels.height = storage.height();
    pixels.bytesPerPixel = storage.bytesPerPixel();
    pixels.format = storage.format();
    const TavRect placed = TavMipmapBuffer::rectInPixelsForRectInLevel(storage.untrimmedRectInDocumentSpace(),
                                                                         std::max(storage.level(), 1));
    pixels.originX = int(std::lround(placed.minX()));
    pixels.originY = int(std::lround(placed.minY()));
    return pixels;
}

namespace {
// A pooled RAM storage between two passes, given back on leaving.
class PassScratch {
public:
    PassScratch(int64_t format, const TavStorage2& placedLike)
        : m_storage(TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(
              format, TavSize(placedLike.width(), placedLike.height()), false)),
          m_placedLike(TavCPUPixels::of(placedLike))
    {
        m_storage->auxLock();
    }
    ~PassScratch() { m_storage->auxUnlock(); }
    PassScratch(const PassScratch&) = delete;
    PassScratch& operator=(const PassScratch&) = delete;

    // The scratch pixels, placed where the output lies; empty pixels when there is no memory.
    TavCPUPixels pixels() const
    {
        if (!m_storage->data8()) return {};
        TavCPUPixels pixels = TavCPUPixels::of(*m_storage);
        pixels.originX = m_placedLike.originX;
        pixels.originY = m_placedLike.originY;
        return pixels;
    }

private:
    std::shared_ptr<TavAuxStorage> m_storage;
    TavCPUPixels m_placedLike;
};
}  // namespace

namespace {
// The pixels of the output a pass computes, clamped to it.
TavCPUArea passArea(const TavOperation2& operation, const TavCPUPixels& output, int pass, int passes,
                    const std::optional<TavRect>& kept)
{
    if (!kept) return {0, 0, output.width, output.height};
    const TavRect documentArea = pass == passes ? *kept : operation.phaseRectFromRectInLevel(*kept, pass, operation.processinglevel());
    const TavRect pixels = operation.outputPixelsOverDocumentRect(documentArea).intersection(TavRect(0, 0, output.width, output.height));
    if (pixels.isNull() || pixels.isEmpty()) return {};
    return {int(pixels.minX()), int(pixels.minY()), int(pixels.width()), int(pixels.height())};
}
}  // namespace

namespace {
bool coversWhole(const TavCPUArea& area, const TavCPUPixels& pixels)
{
    return area.x == 0 && area.y == 0 && area.width == pixels.width && area.height == pixels.height;
}
}  // namespace

namespace {
// The storages whose pixels the rows left in RAM as their textures' copies, for the rows of the
// passes that read them next: the inputs they read and the pooled outputs they computed whole.
// The pooled storages' copies go when the evaluation ends, for those serve other outputs after
// it. The copies of the others (the buffered tiles of the graph) stay for the evaluations that
// follow, the latest kMostKept of them: a live preview reads the same tiles of the layers under a
// filter at every value, and a copy only holds what the GL has until GL is handed the texture to
// draw into, which drops it.
class KeptInRAM {
public:
    static KeptInRAM& instance()
    {
        static KeptInRAM kept;
        return kept;
    }
    bool keeping() const { return m_depth > 0; }
    // An evaluation that reaches many tiles (a far level's tile from those of level one) keeps
    // the copies of the latest ones alone: the passes over one tile read what they keep next. A
    // run keeps at most its three storages, far fewer than are kept, so none it still holds under
    // a lock is dropped here.
    void keep(const std::shared_ptr<TavStorage2>& storage)
    {
        // One kept again moves to the back, as the latest.
        std::erase_if(m_storages, [&](const std::weak_ptr<TavStorage2>& kept) { return kept.lock() == storage; });
        if (m_storages.size() == kMostKept) {
            drop(m_storages.front());
            m_storages.pop_front();
        }
        m_storages.push_back(storage);
    }
    void enter() { ++m_depth; }
    void leave()
    {
        if (--m_depth > 0) return;
        std::erase_if(m_storages, [](const std::weak_ptr<TavStorage2>& kept) {
            const std::shared_ptr<TavStorage2> storage = kept.lock();
            if (!storage) return true;
            if (!storage->isAux()) return false;
            storage->dropTextureCopy();
            return true;
        });
    }

private:
    static constexpr size_t kMostKept = 16;
    static void drop(const std::weak_ptr<TavStorage2>& kept)
    {
        if (const std::shared_ptr<TavStorage2> storage = kept.lock()) storage->dropTextureCopy();
    }

    int m_depth = 0;
    std::deque<std::weak_ptr<TavStorage2>> m_storages;
};
}  // namespace

TavCPURows::EvaluationScope::EvaluationScope() { KeptInRAM::instance().enter(); }

TavCPURows::EvaluationScope::~EvaluationScope() { KeptInRAM::instance().leave(); }

namespace {
// The pixels of an input, placed already, in RAM: its own, or those of a lock taken for the run
// (to read and write where the run also writes the storage); false where none can be had.
bool takePixelsToRead(const std::shared_ptr<TavStorage2>& storage, bool written, std::optional<TavStorageLock>& lock,
                      TavCPUPixels& pixels)
{
    lock.emplace(*storage, written ? TavStorageLock::Kind::ReadAndWrite : TavStorageLock::Kind::Read);
    if (!lock->hasPixels()) return false;
    if (!written && lock->lockedHere() && KeptInRAM::instance().keeping()) {
        storage->keepPixelsAsTextureCopy();
        KeptInRAM::instance().keep(storage);
    }
    pixels.data = storage->data8();
    pixels.bytesPerRow = size_t(storage->bytesPerRow());
    return true;
}
}  // namespace

namespace {
// Whether the pixels the last pass writes over the whole output stay in RAM beside its texture
// for the passes that read it next: a pooled storage, which only the graph's next pass reads,
// during an evaluation of the graph.
bool keepsOutputInRAM(const TavStorage2& output, const TavStorage2& input, const TavStorage2* input2)
{
    return KeptInRAM::instance().keeping() && output.isAux() && &output != &input && &output != input2;
}
}  // namespace

namespace {
// A per-pixel pass over at most this many bytes of target runs on the calling thread: the
// pixels of a tile it has just read back or computed lie in its caches, and fanning the rows out
// moves them to other cores' caches and wakes the workers, which cost more than the pass (a
// colour overlay's passes over a 1 MiB tile ran twice as long over 15 cores as on one, more so
// with the machine busy). Larger passes, and kernels that read a neighbourhood, fan out.
constexpr size_t kPerPixelBytesForOneThread = size_t(4) << 20;

bool runsOnCallingThread(const TavOperation2& operation, const TavCPURowPass& rows)
{
    const size_t bytes = size_t(rows.area.width) * size_t(rows.area.height) * size_t(rows.target.bytesPerPixel);
    return operation.cpuRowsArePerPixel() && bytes <= kPerPixelBytesForOneThread;
}
}  // namespace

bool TavCPURows::inputsPairUp(const TavOperation2& operation)
{
    const TavStorage2* input1 = operation.inputStorage1().get();
    const TavStorage2* input2 = operation.inputStorage2().get();
    return input1 && input2 && input2->format() == 5 && input2->width() == input1->width() && input2->height() == input1->height();
}

void TavCPURows::run(TavOperation2& operation, const std::optional<TavRect>& keptDocumentArea)
{
    const std::shared_ptr<TavStorage2> input = operation.inputStorage1();
    const std::shared_ptr<TavStorage2> output = operation.outputStorage();
    const int passes = operation.cpuRowPasses();
    if (!input || !output || passes < 1) return;
    // Placing a tile first brings its buffer's geometry up to date, which may rewrite the buffer's
    // tiles: every storage is placed before any pixels are taken.
    const std::shared_ptr<TavStorage2> input2 = operation.inputStorage2();
    const TavCPUPixels outputPixels = TavCPUPixels::of(*output);
    TavCPUPixels source = TavCPUPixels::of(*input);
    TavCPUPixels source2 = input2 ? TavCPUPixels::of(*input2) : TavCPUPixels{};
    std::optional<TavStorageLock> reading, reading2;
    if (!takePixelsToRead(input, input == output, reading, source)) return;
    // An input 2 that is also the output is read before the last pass writes it.
    if (input2 && !takePixelsToRead(input2, input2 == output, reading2, source2)) return;
    // An operation that reads the gathered source in all its phases finds it as input 2 of every
    // pass, as its GL phases after the first do (unless the last pass overwrites it).
    if (!input2 && input != output && operation.needsOriginalStorageInAllPhases()) source2 = source;
    if (!operation.prepareCPURows()) return;

    std::vector<std::unique_ptr<PassScratch>> scratch;
    for (int pass = 1; pass <= passes; ++pass) {
        const TavCPUArea area = passArea(operation, outputPixels, pass, passes, keptDocumentArea);
        std::optional<TavStorageLock> writing;
        TavCPUPixels target;
        if (pass < passes) {
            scratch.push_back(std::make_unique<PassScratch>(operation.cpuPassFormat(pass), *output));
            target = scratch.back()->pixels();
        } else {
            // Taken once every earlier pass is done, so that a run given up leaves the output as
            // it was; a last pass over all of it needs none of its old pixels.
            const bool whole = coversWhole(area, outputPixels);
            writing.emplace(*output, whole ? TavStorageLock::Kind::Overwrite : TavStorageLock::Kind::ReadAndWrite);
            if (writing->hasPixels()) target = TavCPUPixels::of(*output);
            if (target.data && whole && writing->lockedHere() && keepsOutputInRAM(*output, *input, input2.get())) {
                output->keepPixelsAsTextureCopy();
                KeptInRAM::instance().keep(output);
            }
        }
        if (!target.data) return;
        const TavCPURowPass rows{pass, passes, source, target, source2, area};
        const TavOperation2& kernel = operation;
        const auto row = [&](size_t y) { kernel.processCPURow(rows, rows.area.y + int(y)); };
        if (runsOnCallingThread(operation, rows)) {
            for (size_t y = 0; y < size_t(rows.area.height); ++y) row(y);
        } else {
            TavParallelRows::apply(size_t(rows.area.height), row);
        }
        source = target;
    }
}
