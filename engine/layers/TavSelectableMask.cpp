// The plain pixel work on the selection mask: select all, deselect, invert, reselect and
// selecting from a rendered storage, each as one undo step of the whole mask.

#include "engine/layers/TavSelectable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kMaskFormat = 1;
// A one-component conversion mode: RGBA becomes its alpha; and one that takes a colour's
// luminance over black, so that a mask's transparent parts select nothing.
constexpr int kAlphaMode = 1;
constexpr int kLuminanceMode = 0;
constexpr uint8_t kHalf = 128;

// Rows of a locked RAM storage packed into bytes of `width` each, or the other way round.
void copyRows(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride, int width, int height)
{
    for (int y = 0; y < height; ++y) std::memcpy(target + qsizetype(y) * targetStride, source + qsizetype(y) * sourceStride, size_t(width));
}

// The storage's values as one byte a pixel, converted from its own format.
QByteArray selectionValuesOfStorage(TavStorage2& storage, bool mask)
{
    const int width = int(storage.width());
    const int height = int(storage.height());
    QByteArray values(qsizetype(width) * height, '\0');
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels() || width <= 0 || height <= 0) return values;
    auto* target = reinterpret_cast<uint8_t*>(values.data());
    if (storage.format() == kMaskFormat) {
        copyRows(storage.data8(), storage.bytesPerRow(), target, width, width, height);
    } else {
        TavPixelRowConverter::convertRows(int(storage.format()), kMaskFormat, storage.data8(), storage.bytesPerRow(), target, width, width,
                                          height, 0, 0, 0, mask ? kLuminanceMode : kAlphaMode);
    }
    return values;
}

uint8_t combined(int mode, uint8_t current, uint8_t value)
{
    switch (mode) {
    case TavSelectable::kCombineAdd: return std::max(current, value);
    case TavSelectable::kCombineSubtract: return uint8_t((current * (255 - value) + 127) / 255);
    case TavSelectable::kCombineIntersect: return uint8_t((current * value + 127) / 255);
    default: return value;
    }
}
}  // namespace

QByteArray TavSelectable::maskBytes()
{
    const TavRect rect = rectInDocumentSpace();
    const int width = int(rect.size.width);
    const int height = int(rect.size.height);
    QByteArray bytes(qsizetype(width) * height, '\0');
    const auto storage = contentTiles() ? contentTiles()->getRAMStorageWithRect(rect) : nullptr;
    if (!storage) return bytes;
    const TavStorageLock lock(*storage, TavStorageLock::Kind::Read);
    if (lock.hasPixels()) copyRows(storage->data8(), storage->bytesPerRow(), reinterpret_cast<uint8_t*>(bytes.data()), width, width, height);
    return bytes;
}

void TavSelectable::setMaskBytes(const QByteArray& bytes)
{
    const TavRect rect = rectInDocumentSpace();
    const int width = int(rect.size.width);
    const int height = int(rect.size.height);
    const auto tiles = contentTiles();
    if (!tiles || width <= 0 || height <= 0) return;
    // A storage kept in RAM, as the tiles are written from its bytes.
    const auto storage = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), kMaskFormat);
    storage->allocRAM();
    if (!storage->data8()) {
        storage->cleanup();
        return;
    }
    copyRows(reinterpret_cast<const uint8_t*>(bytes.constData()), width, storage->data8(), storage->bytesPerRow(), width, height);
    storage->markNotPlain();
    tiles->applyRAMStorageWithRect(*storage, rect);
    storage->cleanup();
}

void TavSelectable::selectionDidChange()
{
    invalidateContentBounds();
    dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode()->dirtyAll();
    changed();
    // The mask is wired into the graph only while something is selected.
    if (const auto owner = image()) owner->invalidateGraph();
    updateMarchingAnts();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavSelectionDidChange);
}

void TavSelectable::updateFromUndoRedoWithSelData(const QVariant&)
{
    selectionDidChange();
}

void TavSelectable::addUndoWithTitle(const QString& title)
{
    addFullBufferUndoWithTitleSelData(title, {});
}

void TavSelectable::selectAll()
{
    addUndoWithTitle(TavLocalization::tr("Menu", "SelectAllFull"));
    m_storedSelection.reset();
    if (const auto tiles = contentTiles()) {
        tiles->clear();
        tiles->fillWithColorInRect(TavColor(1, 1, 1, 1), canvasRect());
    }
    selectionDidChange();
}

void TavSelectable::deselect()
{
    addUndoWithTitle(TavLocalization::tr("Menu", "Deselect"));
    m_storedSelection = contentBuffer() ? contentBuffer()->copyWithZone() : nullptr;
    if (const auto tiles = contentTiles()) tiles->clear();
    selectionDidChange();
}

void TavSelectable::invert()
{
    addUndoWithTitle(TavLocalization::tr("Menu", "InvertSelection"));
    m_storedSelection.reset();
    QByteArray bytes = maskBytes();
    for (char& value : bytes) value = char(255 - uint8_t(value));
    setMaskBytes(bytes);
    selectionDidChange();
}

bool TavSelectable::hasStoredSelection() const
{
    return m_storedSelection && m_storedSelection->rectInDocumentSpace().size == rectInDocumentSpace().size;
}

void TavSelectable::reselect()
{
    addUndoWithTitle(TavLocalization::tr("Menu", "Reselect"));
    if (hasStoredSelection()) {
        const auto tiles = contentTiles();
        const TavRect stored = m_storedSelection->rectInDocumentSpace();
        const auto pixels = m_storedSelection->bufferInLevel(1)->getRAMStorageWithRect(stored);
        if (tiles && pixels) {
            tiles->clear();
            // Same size: the stored mask takes the place of the current one.
            tiles->applyRAMStorageWithRect(*pixels, rectInDocumentSpace());
            pixels->cleanup();
        }
    }
    m_storedSelection.reset();
    selectionDidChange();
}

void TavSelectable::selectFromRAMStorageMask(TavStorage2& storage, bool mask)
{
    addUndoWithTitle(TavLocalization::tr("Menu", "AlphaToSelection"));
    m_storedSelection.reset();
    const TavRect rect = rectInDocumentSpace();
    const TavRect placed = storage.rectInDocumentSpace().isNull() ? TavRect(0, 0, storage.width(), storage.height())
                                                                  : storage.rectInDocumentSpace();
    // The storage's values placed over the mask's rectangle, nothing selected outside it.
    const QByteArray values = selectionValuesOfStorage(storage, mask);
    const int width = int(rect.size.width);
    const int storageWidth = int(storage.width());
    const TavRect overlap = placed.intersection(rect);
    QByteArray plane(qsizetype(width) * int(rect.size.height), '\0');
    for (int y = int(overlap.origin.y); !overlap.isNull() && y < int(overlap.origin.y + overlap.size.height); ++y) {
        const qsizetype source = qsizetype(y - int(placed.origin.y)) * storageWidth + int(overlap.origin.x - placed.origin.x);
        const qsizetype target = qsizetype(y - int(rect.origin.y)) * width + int(overlap.origin.x - rect.origin.x);
        std::memcpy(plane.data() + target, values.constData() + source, size_t(overlap.size.width));
    }
    QByteArray bytes = maskBytes();
    std::transform(bytes.cbegin(), bytes.cend(), plane.cbegin(), bytes.begin(),
                   [mode = m_combineMode](char current, char value) { return char(combined(mode, uint8_t(current), uint8_t(value))); });
    setMaskBytes(bytes);
    selectionDidChange();
}

float TavSelectable::percentOfSelectedPixels()
{
    const TavRect canvas = canvasRect();
    const qsizetype pixels = qsizetype(canvas.size.width) * qsizetype(canvas.size.height);
    if (pixels == 0 || !isAnythingSelected()) return 0;
    const auto storage = contentTiles() ? contentTiles()->getRAMStorageWithRect(canvas) : nullptr;
    if (!storage) return 0;
    const TavStorageLock lock(*storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return 0;
    qsizetype selected = 0;
    for (int y = 0; y < int(storage->height()); ++y) {
        const uint8_t* row = storage->data8() + qsizetype(y) * storage->bytesPerRow();
        selected += std::count_if(row, row + storage->width(), [](uint8_t value) { return value >= kHalf; });
    }
    storage->cleanup();
    return float(double(selected) / double(pixels));
}

void TavSelectable::runModifyStandInWithTitle(const char* key)
{
    addUndoWithTitle(TavLocalization::tr("Menu", key));
    selectionDidChange();
}

void TavSelectable::expandWithRadiusKeepSmoothness(int, bool) { runModifyStandInWithTitle("ExpandSelection"); }
void TavSelectable::contractWithRadiusKeepSmoothness(int, bool) { runModifyStandInWithTitle("ContractSelection"); }
void TavSelectable::smoothWithRadiusKeepSmoothness(int, bool) { runModifyStandInWithTitle("SmoothSelection"); }
void TavSelectable::borderWithRadius(int) { runModifyStandInWithTitle("BorderSelection"); }
void TavSelectable::blurWithRadius(int) { runModifyStandInWithTitle("FeatherSelection"); }
void TavSelectable::sharpen() { runModifyStandInWithTitle("HardEdgeSelection"); }
