#include "engine/filters/TavClearFilter.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"

namespace {
constexpr int64_t kEdgeModeTransparent = 1;

template<class T>
bool registerClearFilter()
{
    return TavLayerFilters::registerFilter(T::kClassName, [](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
        return TavFilterable::createWithImageMerger<T>(image, merger);
    });
}
const bool tavClearFilterRegistered = registerClearFilter<TavClearFilter>() && registerClearFilter<TavCutFilter>()
                        && registerClearFilter<TavClearInvertedFilter>();

// The selection mask's pixels at full resolution; null when nothing is selected.
std::shared_ptr<TavTiledBuffer> selectionTiles(const TavMerger::ImagePtr& image)
{
    const auto selection = image ? image->selectable() : nullptr;
    if (!selection || !selection->isAnythingSelected()) return nullptr;
    const auto node = selection->contentNode();
    return node && node->mipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
}
}  // namespace

TavMerger::Ptr TavClearFilter::newEmpty() { return Ptr(new TavClearFilter); }
TavMerger::Ptr TavCutFilter::newEmpty() { return Ptr(new TavCutFilter); }
TavMerger::Ptr TavClearInvertedFilter::newEmpty() { return Ptr(new TavClearInvertedFilter); }

QString TavClearFilter::name() const { return TavLocalization::tr("Menu", "Clear"); }
QString TavCutFilter::name() const { return TavLocalization::tr("Menu", "Cut"); }
QString TavClearInvertedFilter::name() const { return TavLocalization::tr("Menu", "Clear Inverted"); }

void TavClearFilter::applyFilterToTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer)
{
    const auto mask = selectionTiles(image());
    if (!mask) {
        buffer->clear();
        for (const auto& tile : buffer->allStorages()) tile->markPlain();
        return;
    }
    const auto layerBuffer = buffer->mipmapBuffer();
    if (!layerBuffer) return;
    // The mask is read over the layer's whole rectangle, unselected (0) beyond the canvas.
    const TavRect rect = layerBuffer->rectInDocumentSpace();
    const auto pixels = buffer->getRAMStorageWithRect(rect);
    const auto weights = mask->getRAMStorageWithRectEdgeMode(rect, kEdgeModeTransparent);
    if (!pixels || !weights) return;
    weightPixelsByMask(*pixels, *weights);
    buffer->applyRAMStorageWithRect(*pixels, rect);
    pixels->cleanup();
    weights->cleanup();
}

void TavClearFilter::weightPixelsByMask(TavStorage2& pixels, const TavStorage2& mask) const
{
    // Layer pixels are premultiplied 8-bit channels, so every channel scales with the weight.
    const int channels = pixels.bytesPerPixel();
    const int maskStep = mask.bytesPerPixel();
    const bool invert = invertSelection();
    for (int y = 0; y < pixels.height(); ++y) {
        uint8_t* row = pixels.data8() + qsizetype(y) * pixels.bytesPerRow();
        const uint8_t* maskRow = mask.data8() + qsizetype(y) * mask.bytesPerRow();
        for (int x = 0; x < pixels.width(); ++x) {
            const unsigned selected = maskRow[x * maskStep];
            const unsigned keep = invert ? selected : 255 - selected;
            uint8_t* pixel = row + x * channels;
            for (int c = 0; c < channels; ++c) pixel[c] = uint8_t((pixel[c] * keep + 127) / 255);
        }
    }
}
