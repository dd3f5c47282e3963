// The RAM copy of a storage's texture that CPU drawing reads and writes between two GL uses.

#include "engine/storage/TavStorage2.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavTextureFormat.h"
#include "engine/storage/TavStorageManager.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {
// A changed box is uploaded with the one it shares the upload with when their bounding box has
// at most this many pixels more than the two: below that, one call costs less than two.
constexpr int64_t kPixelsWorthAnUpload = 32 * 32;
// Past this many boxes they are uploaded as their bounding box.
constexpr size_t kMaxChangedBoxes = 64;

constexpr int32_t kCacheSetsSpan = 4096;
constexpr int32_t kCacheLine = 64;

int32_t copyRowBytes(int32_t bytesPerRow)
{
    return bytesPerRow % kCacheSetsSpan == 0 ? bytesPerRow + kCacheLine : bytesPerRow;
}
}  // namespace

uint8_t* TavStorage2::textureCopyInRAM(int firstRow, int rowCount)
{
    if (m_swapped || m_data8 || m_framebuffer == kNoGLObject) return nullptr;
    touch();
    if (!m_textureCopy) {
        if (!TavTextureFormat::forPixelFormat(m_format)) return nullptr;
        m_bytesPerRow = fixBytesPerRow(width() * m_bytesPerPixel);
        m_textureCopyBytesPerRow = copyRowBytes(m_bytesPerRow);
        m_textureCopy.reset(static_cast<uint8_t*>(std::malloc(size_t(m_textureCopyBytesPerRow) * size_t(height()))));
        if (!m_textureCopy) return nullptr;
        m_textureCopyRowsRead.assign(size_t(height()), 0);
    }
    firstRow = std::clamp(firstRow, 0, height());
    rowCount = std::clamp(rowCount, 0, height() - firstRow);
    // The rows not read yet, read back in one call from the first to the last of them.
    const auto rows = m_textureCopyRowsRead.begin();
    const auto first = std::find(rows + firstRow, rows + firstRow + rowCount, uint8_t(0));
    if (first != rows + firstRow + rowCount) {
        const auto last = std::find(std::make_reverse_iterator(rows + firstRow + rowCount), std::make_reverse_iterator(first), uint8_t(0));
        const int y0 = int(first - rows), y1 = int(last.base() - rows);
        const auto tf = TavTextureFormat::forPixelFormat(m_format);
        // Read without making the texture the one drawn into: the boxes drawn on the CPU are
        // uploaded into it next, each of which would first finish a software rasteriser's work.
        TavGPUContext::sharedContext().readBoxOfFramebuffer(m_framebuffer, m_size, 0, y0, width(), y1 - y0, tf->format, tf->type,
                                                           m_textureCopyBytesPerRow / m_bytesPerPixel,
                                                           m_textureCopy.get() + size_t(y0) * size_t(m_textureCopyBytesPerRow));
        std::fill(rows + y0, rows + y1, uint8_t(1));
    }
    return m_textureCopy.get();
}

bool TavStorage2::adoptPixelsAsTextureCopy()
{
    // The copy's rows are longer than the pixels' where those are a whole number of 4 KiB.
    if (copyRowBytes(m_bytesPerRow) != m_bytesPerRow) return false;
    // The boxes the texture lacks stay due: they lie in these pixels.
    std::vector<PixelBox> ahead = std::exchange(m_textureCopyChanges, {});
    discardTextureCopy();
    TavStorageManager::sharedInstance().storageWillCleanup(*this);
    m_mallocSizeInBytes = 0;
    m_textureCopy.reset(std::exchange(m_data8, nullptr));
    m_textureCopyBytesPerRow = m_bytesPerRow;
    m_textureCopyRowsRead.assign(size_t(height()), 1);
    m_textureCopyChanges = std::move(ahead);
    return true;
}

bool TavStorage2::takeTextureCopyAsPixels()
{
    const int32_t rowBytes = fixBytesPerRow(width() * m_bytesPerPixel);
    if (!m_textureCopy || m_textureCopyBytesPerRow != rowBytes ||
        std::find(m_textureCopyRowsRead.begin(), m_textureCopyRowsRead.end(), uint8_t(0)) != m_textureCopyRowsRead.end())
        return false;
    releaseRAMPixelsKeepingLock();
    m_bytesPerRow = rowBytes;
    // The boxes the texture lacks go with the pixels: uploaded at the unlock unless the pixels
    // become the copy again, or before GL next uses the texture.
    std::vector<PixelBox> ahead = std::exchange(m_textureCopyChanges, {});
    uint8_t* pixels = m_textureCopy.release();
    discardTextureCopy();
    m_textureCopyChanges = std::move(ahead);
    return adoptAllocation(pixels, sizeInBytes());
}

void TavStorage2::markTextureCopyChanged(int x, int y, int w, int h)
{
    if (!m_textureCopy || w <= 0 || h <= 0) return;
    markNotPlain();
    addBoxAheadOfTexture(x, y, w, h);
}

void TavStorage2::addBoxAheadOfTexture(int x, int y, int w, int h) const
{
    const auto bounding = [](const PixelBox& a, const PixelBox& b) {
        PixelBox box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1), 0};
        box.area = int64_t(box.x1 - box.x0) * (box.y1 - box.y0);
        return box;
    };
    PixelBox box{x, y, x + w, y + h, int64_t(w) * h};
    // The boxes left apart are moved up over those merged, in one pass. Each merge can bring the
    // grown box within reach of a later one.
    auto kept = m_textureCopyChanges.begin();
    for (auto it = kept; it != m_textureCopyChanges.end(); ++it) {
        const PixelBox merged = bounding(*it, box);
        if (merged.area <= it->area + box.area + kPixelsWorthAnUpload) {
            box = merged;
            continue;
        }
        if (kept != it) *kept = *it;
        ++kept;
    }
    m_textureCopyChanges.erase(kept, m_textureCopyChanges.end());
    if (m_textureCopyChanges.size() >= kMaxChangedBoxes) {
        for (const PixelBox& other : m_textureCopyChanges) box = bounding(box, other);
        m_textureCopyChanges.clear();
    }
    m_textureCopyChanges.push_back(box);
}

void TavStorage2::uploadTextureCopyChanges() const
{
    if (m_textureCopyChanges.empty()) return;
    // The boxes lie in the copy, or in the pixels a lock took from it.
    const uint8_t* pixels = m_textureCopy ? m_textureCopy.get() : m_data8;
    const int32_t bytesPerRow = m_textureCopy ? m_textureCopyBytesPerRow : m_bytesPerRow;
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    if (!pixels || !tf) {
        m_textureCopyChanges.clear();
        return;
    }
    TavGPUContext& context = TavGPUContext::sharedContext();
    TavGLFunctions& gl = context.gl();
    context.bindGLTextureInUnitMinFilterMagFilterWithClamp(m_texture, GL_TEXTURE0, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, bytesPerRow / m_bytesPerPixel);
    for (const PixelBox& box : m_textureCopyChanges) {
        const uint8_t* first = pixels + size_t(box.y0) * size_t(bytesPerRow) + size_t(box.x0) * size_t(m_bytesPerPixel);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, tf->format, tf->type, first);
    }
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_textureCopyChanges.clear();
}

void TavStorage2::settleTextureCopy() const
{
    uploadTextureCopyChanges();
    discardTextureCopy();
}

void TavStorage2::discardTextureCopy() const
{
    m_textureCopy.reset();
    m_textureCopyRowsRead.clear();
    m_textureCopyChanges.clear();
}
