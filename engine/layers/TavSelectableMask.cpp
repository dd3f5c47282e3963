// The selection commands: each records its undo step, takes the working storage, has the shape
// processor change it and writes it back; the modify commands instead have the modify processor
// rewrite the mask's tiles directly.

#include "engine/layers/TavSelectable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavSelectableDelegate.h"
#include "engine/layers/TavSelectionRenderer.h"
#include "engine/layers/TavSelectionModifyProcessor.h"
#include "engine/layers/TavSelectionShapeProcessor.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {
// A missing dictionary becomes an invalid variant, which fails the map test in
// updateFromUndoRedoWithSelData; an empty dictionary stays a valid map and passes it.
QVariant variantOfDictionary(const std::optional<QVariantMap>& dictionary)
{
    return dictionary ? QVariant(*dictionary) : QVariant();
}

// Copies the overlap of two masks of one byte per pixel. It goes row by row because the two
// storages may differ in bytesPerRow, so a single block copy would shear the picture.
void copyPixelRows(const TavStorage2& source, TavStorage2& target)
{
    const int width = std::min(source.width(), target.width());
    const int height = std::min(source.height(), target.height());
    for (int y = 0; y < height; ++y)
        std::memcpy(target.data8() + qsizetype(y) * target.bytesPerRow(), source.data8() + qsizetype(y) * source.bytesPerRow(), size_t(width));
}
}  // namespace

// ---- Working storage ------------------------------------------------------------------------------

void TavSelectable::lockToWrite()
{
    // lockToRead resets m_lockedToWrite, so the flag has to be set after it. It stays false when
    // no storage could be had, and unlock then has nothing to write back.
    lockToRead();
    m_lockedToWrite = m_storage != nullptr;
}

void TavSelectable::lockToRead()
{
    // One working storage: a command started inside another would lose the outer one's pixels.
    if (m_storage) throw std::logic_error("TavSelectable: the working storage is already taken");
    const auto tiles = contentTiles();
    // The storage spans the mask's whole document rectangle. Without content tiles it stays null,
    // which is why the steps below test m_storage before they touch pixels.
    m_storage = tiles ? tiles->getRAMStorageWithRect(rectInDocumentSpace()) : nullptr;
    m_lockedToWrite = false;
}

void TavSelectable::unlock()
{
    // Does nothing when no storage is taken. After a lockToRead the pixels are dropped unwritten;
    // only lockToWrite makes the changes reach the tiles.
    if (!m_storage) return;
    if (m_lockedToWrite) {
        m_storage->markNotPlain();
        if (const auto tiles = contentTiles()) tiles->applyRAMStorageWithRect(*m_storage, rectInDocumentSpace());
    }
    // Runs after the write-back, since applyRAMStorageWithRect still reads these pixels. Resetting
    // the pointer is what lets the next lock succeed.
    m_storage->cleanup();
    m_storage.reset();
    m_lockedToWrite = false;
}

void TavSelectable::clearWorkingStorage()
{
    // The renderer is cleared even when no storage is taken, so the old outline does not outlive
    // the pixels it was traced from.
    if (m_storage) m_storage->clear();
    selectionRenderer().clear();
}

// ---- Queries ------------------------------------------------------------------------------------

float TavSelectable::percentOfSelectedPixels()
{
    // Gives a fraction from 0 to 1, not a percentage: 50 non-zero pixels out of 200 give 0.25. A
    // barely selected pixel of value 1 counts as much as one of 255. The pixels come through a
    // local storage, so m_storage may be taken or free.
    const TavRect rect = rectInDocumentSpace();
    const auto storage = contentTiles() ? contentTiles()->getRAMStorageWithRect(rect) : nullptr;
    if (!storage) return 0;
    qsizetype selected = 0;
    for (int y = 0; y < storage->height(); ++y) {
        const uint8_t* row = storage->data8() + qsizetype(y) * storage->bytesPerRow();
        selected += std::count_if(row, row + storage->width(), [](uint8_t value) { return value != 0; });
    }
    // The size is read before cleanup, and a mask of no area gives 0 instead of a division by
    // zero.
    const double pixels = double(storage->width()) * double(storage->height());
    storage->cleanup();
    return pixels > 0 ? float(double(selected) / pixels) : 0;
}

bool TavSelectable::hasStoredSelection() const
{
    // A stored selection counts only while its size equals the mask's present one.
    // restoreSelection makes the same comparison with the working storage, so Reselect has nothing
    // to bring back after the mask changes size.
    return m_storedStorage && m_storedStorage->size() == rectInDocumentSpace().size;
}

// ---- Steps --------------------------------------------------------------------------------------

void TavSelectable::addUndoWithTitle(const QString& title)
{
    const auto delegate = m_delegate.lock();
    // With something selected the whole buffer goes into the step, along with the old editing
    // helpers. From an empty mask no pixels need saving, and a handler that deselects is
    // registered instead, holding the current helpers.
    if (isAnythingSelected()) {
        addFullBufferUndoWithTitleSelData(title, variantOfDictionary(delegate ? delegate->oldEditingHelpersDictionary() : std::nullopt));
        return;
    }
    // From an empty mask the way back is a deselect, which keeps what it clears for Reselect.
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    // Without an image or an undo manager no step is recorded. The callers do not look at this, so
    // the command itself still runs.
    if (!undoManager) return;
    TavUndoStepGuard step(owner);
    // The handler captures the helpers by value: it carries them as they were when the step was
    // recorded, whatever happens to the delegate's afterwards.
    const QVariant data = variantOfDictionary(delegate ? delegate->editingHelpersDictionary() : std::nullopt);
    undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavSelectable>(self()),
                                               [data](const std::shared_ptr<TavSelectable>& mask) { mask->deselectForUndoWithSelData(data); });
    step.finalizeWithTitleAuxData(title);
}

void TavSelectable::deselectForUndoWithSelData(const QVariant& selectionData)
{
    // Recorded before preSelect, while the tiles still hold the selection that is about to go.
    addFullBufferUndoWithTitleSelData(QStringLiteral("Deselect"), selectionData);
    preSelect();
    // Must come before the clearing: the stored selection is made from the working storage, which
    // would otherwise already be blank.
    storeSelection();
    clearWorkingStorage();
    postSelect();
    if (const auto delegate = m_delegate.lock()) delegate->removeEditingHelpersIfNecessary();
}

QVariant TavSelectable::undoRedoSelData() const
{
    const auto delegate = m_delegate.lock();
    return variantOfDictionary(delegate ? delegate->editingHelpersDictionary() : std::nullopt);
}

void TavSelectable::updateFromUndoRedoWithSelData(const QVariant& selectionData)
{
    // Data that is no map, such as the invalid variant for missing helpers, leaves the present
    // helpers alone. The bounds and the notification below are handled either way; no pixels are
    // touched here.
    if (const auto delegate = m_delegate.lock(); delegate && selectionData.canConvert<QVariantMap>())
        delegate->setEditingHelpersFromDictionary(selectionData.toMap());
    invalidateContentBounds();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavSelectionDidChange);
}

void TavSelectable::preSelect()
{
    // Opens the bracket that postSelect closes. A second preSelect before that makes lockToRead
    // throw.
    TavNotificationCenter::defaultCenter()->postNotificationName(TavSelectionWillChange);
    lockToWrite();
}

void TavSelectable::postSelect()
{
    // Comes first because all that follows invalidates or redraws what depends on the tiles, and
    // they hold the new pixels only once the storage is written back.
    unlock();
    invalidateContentBounds();
    // The commands do not report which pixels they changed, so the whole plane is marked.
    dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode()->dirtyAll();
    if (const auto owner = image()) {
        if (const auto display = owner->displayNode()) display->dirtyAll();
        // The mask is wired into the graph only while something is selected.
        owner->invalidateGraph();
    }
    updateMarchingAnts();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavSelectionDidChange);
    changed();
    // A mask with no view mode is switched to marching ants after each command that ends here,
    // deselecting included. finalizeChange has no such step.
    if (m_viewMode == kViewNone) setViewMode(kViewMarchingAnts);
}

void TavSelectable::finalizeChange()
{
    // The modify commands' counterpart of postSelect. Their pixels are already in the tiles, so
    // there is no storage to release; the graph and the view mode are not touched from here.
    invalidateContentBounds();
    dirtyAllMipmapNodesInRect(TavRect::infinite());
    updateMarchingAnts();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavSelectionDidChange);
    changed();
}

void TavSelectable::storeSelection()
{
    // The previous stored selection goes first, even when no working storage is taken and nothing
    // replaces it. To store anything, this must run between preSelect and postSelect.
    removeStoredSelection();
    if (!m_storage) return;
    m_storedStorage = TavStorage2::createWithRAMStorage(*m_storage);
    if (!m_storedStorage) return;
    m_storedStorage->setSwapEvenWhenRam(true);
    m_storedStorage->setName(QStringLiteral("Stored Selection"));
}

void TavSelectable::restoreSelection()
{
    // A size mismatch leaves the working storage as it is: a stored 800 by 600 mask is refused for
    // one of 1024 by 768, where copyPixelRows alone would fill just the common corner.
    if (!m_storage || !m_storedStorage || m_storedStorage->size() != m_storage->size()) return;
    // The stored pixels are read only under this lock, and only if it reports having them, as the
    // storage was set up to be swappable.
    const TavStorageLock lock(*m_storedStorage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return;
    copyPixelRows(*m_storedStorage, *m_storage);
    m_storage->markNotPlain();
}

void TavSelectable::removeStoredSelection()
{
    if (!m_storedStorage) return;
    m_storedStorage->cleanup();
    m_storedStorage.reset();
}

TavRect TavSelectable::boundsOfPointsArray(const QList<TavPoint>& points)
{
    // An empty list has no minimum to dereference. The null rectangle also tells
    // borderForRadiusAndBounds that there is no shape.
    if (points.isEmpty()) return TavRect::null();
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](TavPoint a, TavPoint b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](TavPoint a, TavPoint b) { return a.y < b.y; });
    return TavRect(minX->x, minY->y, maxX->x - minX->x, maxY->y - minY->y).integral();
}

int TavSelectable::borderForRadiusAndBounds(int radius, const TavRect& bounds) const
{
    // Finds how far the grown shape reaches past the mask, capped at the radius. For a 100 by 80
    // mask and radius 10, a shape from x 4 to 50 well inside vertically grows to -6, so the border
    // is 6. One starting at x -30 grows to -40, is cut to -10 and gives 10. One that stays inside
    // after growing gives 0.
    const TavSize size = m_storage ? m_storage->size() : rectInDocumentSpace().size;
    const TavRect full(0, 0, size.width, size.height);
    const TavRect grownFull = full.insetBy(-radius, -radius);
    // Null bounds are not grown, since that could turn the absence of a shape into a real
    // rectangle.
    const TavRect grownShape = bounds.isNull() ? bounds : bounds.insetBy(-radius, -radius);
    const TavRect reach = grownShape.unionWith(full).intersection(grownFull);
    if (reach == full) return 0;
    // One width serves all four sides, so the side with the largest overhang decides.
    return std::max({int(-reach.minX()), int(-reach.minY()), int(reach.maxX() - size.width), int(reach.maxY() - size.height)});
}

void TavSelectable::preSelectAddBorder(int border)
{
    // Gives blur and smoothing room to work on the part of a shape beyond the mask's edge. Mask
    // pixel (0, 0) then sits at (border, border), and shape coordinates have to be offset to
    // match.
    if (border != 0 && m_storage) m_storage->addBorderCpu(border);
}

void TavSelectable::postSelectRemoveBorder(int border)
{
    if (border == 0 || !m_storage) return;
    const TavSize size = m_storage->size();
    // Needs the same border that was added. With 10, a storage of 120 by 100 is cut back to the
    // 100 by 80 pixels starting at (10, 10).
    m_storage->cropToRect(TavRect(border, border, size.width - 2 * border, size.height - 2 * border));
}

// ---- Commands -----------------------------------------------------------------------------------

void TavSelectable::runCommand(const char* table, const char* titleKey, bool dropsStoredSelection, const std::function<void()>& work)
{
    // The undo step is taken first, while the tiles still hold the old pixels. Reselect passes
    // false for the next step because its work reads the stored selection.
    addUndoWithTitle(TavLocalization::tr(table, titleKey));
    if (dropsStoredSelection) removeStoredSelection();
    preSelect();
    work();
    postSelect();
}

void TavSelectable::runShapeCommand(const char* titleKey, int radius, const TavRect& bounds, const std::function<void(int border)>& work)
{
    // The border is worked out inside the work, once the storage is taken, and removed before
    // postSelect, which writes the storage back over the mask's own rectangle.
    runCommand("Tools", titleKey, true, [&] {
        const int border = borderForRadiusAndBounds(radius, bounds);
        preSelectAddBorder(border);
        work(border);
        postSelectRemoveBorder(border);
    });
}

void TavSelectable::selectAll()
{
    runCommand("Menu", "SelectAllFull", true, [this] { m_shapeProcessor->processAll(); });
}

void TavSelectable::invert()
{
    runCommand("Menu", "InvertSelection", true, [this] { m_shapeProcessor->processInvert(); });
}

void TavSelectable::sharpen()
{
    runCommand("Menu", "HardEdgeSelection", true, [this] { m_shapeProcessor->processSharpen(); });
}

void TavSelectable::moveWithDelta(TavPoint delta)
{
    runCommand("Tools", "Move", true, [this, delta] { m_shapeProcessor->processMoveWithDelta(delta); });
}

void TavSelectable::selectFromRAMStorageMask(TavStorage2& storage, bool mask)
{
    // Capturing by reference is enough: runCommand calls the work before it returns.
    runCommand("Menu", "AlphaToSelection", true, [&] { m_shapeProcessor->processFromStorageMask(storage, mask); });
}

void TavSelectable::selectMagicWandAtPoint(TavPoint location, float tolerance, bool contiguous, int edge, const std::shared_ptr<TavStorage2>& source)
{
    runCommand("Tools", "Magic Wand", true, [&] {
        m_shapeProcessor->processMagicWand(convertPointFromDocumentSpace(location), source, tolerance, contiguous, edge);
    });
}

void TavSelectable::selectRectangleBlurCorners(const TavRect& rect, float blur, int corners)
{
    // The blur is rounded up to whole pixels, so 2.3 asks for at most 3 pixels of border.
    runShapeCommand("Rectangular Marquee", int(std::ceil(blur)), rect, [&](int border) {
        m_shapeProcessor->processRectangleBlurCorners(convertRectFromDocumentSpace(rect).offsetBy(border, border), blur, corners);
    });
}

void TavSelectable::selectEllipseHardEdgesBlur(const TavRect& rect, bool hardEdges, float blur)
{
    runShapeCommand("Elliptical Marquee", int(std::ceil(blur)), rect, [&](int border) {
        m_shapeProcessor->processEllipseHardEdgesBlur(convertRectFromDocumentSpace(rect).offsetBy(border, border), hardEdges, blur);
    });
}

void TavSelectable::selectLassoHardEdgesBlurSmooth(const QList<TavPoint>& points, bool hardEdges, float blur, float smooth)
{
    // Each part is rounded up by itself: smooth 1.2 and blur 2.5 give 2 + 3 = 5, not the 4 of
    // their rounded sum.
    const int radius = int(std::ceil(smooth)) + int(std::ceil(blur));
    runShapeCommand("Lasso", radius, boundsOfPointsArray(points), [&](int border) {
        m_shapeProcessor->processPolygonHardEdgesBlurSmooth(convertPointsFromDocumentSpaceOffset(points, TavPoint(border, border)), hardEdges,
                                                            blur, smooth);
    });
}

void TavSelectable::selectPolyLassoHardEdgesBlur(const QList<TavPoint>& points, bool hardEdges, float blur)
{
    // Shares the lasso's polygon routine with smooth 0, so the blur alone sets the radius.
    runShapeCommand("Polygon Lasso", int(std::ceil(blur)), boundsOfPointsArray(points), [&](int border) {
        m_shapeProcessor->processPolygonHardEdgesBlurSmooth(convertPointsFromDocumentSpaceOffset(points, TavPoint(border, border)), hardEdges,
                                                            blur, 0);
    });
}

void TavSelectable::deselect()
{
    // Does not go through runCommand because the stored selection is to be replaced from the
    // working storage, which has to happen after preSelect and before the clearing.
    addUndoWithTitle(TavLocalization::tr("Menu", "Deselect"));
    preSelect();
    storeSelection();
    clearWorkingStorage();
    postSelect();
}

void TavSelectable::reselect()
{
    // The stored selection is good for one use. It is kept while the work copies it and removed
    // afterwards, even when its size did not match and nothing was restored.
    runCommand("Menu", "Reselect", false, [this] { restoreSelection(); });
    removeStoredSelection();
}

void TavSelectable::selectFromSelf()
{
    // The pixels are already the mask's: taking and writing back the working storage is the
    // whole of the pixel work.
    preSelect();
    postSelect();
}

void TavSelectable::runModifyCommand(const char* titleKey, const std::function<void(TavSelectionModifyProcessor&)>& work)
{
    // The processor overwrites the tiles in place, so the undo step must come first. preSelect is
    // not called: no working storage takes part.
    addUndoWithTitle(TavLocalization::tr("Menu", titleKey));
    work(*m_modifyProcessor);
    finalizeChange();
}

void TavSelectable::expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    runModifyCommand("ExpandSelection", [&](TavSelectionModifyProcessor& processor) { processor.expandWithRadiusKeepSmoothness(radius, keepSmoothness); });
}

void TavSelectable::contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    runModifyCommand("ContractSelection", [&](TavSelectionModifyProcessor& processor) { processor.contractWithRadiusKeepSmoothness(radius, keepSmoothness); });
}

void TavSelectable::smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    runModifyCommand("SmoothSelection", [&](TavSelectionModifyProcessor& processor) { processor.smoothWithRadiusKeepSmoothness(radius, keepSmoothness); });
}

void TavSelectable::borderWithRadius(int radius)
{
    runModifyCommand("BorderSelection", [&](TavSelectionModifyProcessor& processor) { processor.borderWithRadius(radius); });
}

void TavSelectable::blurWithRadius(int radius)
{
    // No border is added as for the blurred shapes, so the result along the mask's edge depends on
    // the processor's edge mode.
    runModifyCommand("FeatherSelection", [&](TavSelectionModifyProcessor& processor) { processor.blurWithRadius(radius); });
}
