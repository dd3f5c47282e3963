// The Image menu's size commands: the dialogs' entry points, trimming, reveal all, crop to the
// selection, the canvas resize every one of them ends in, and resampling the whole picture. Each
// is one whole-document undo step whose undo sets the old canvas size before the layer contents.

#include "engine/image/geometry/TavImageGeometry.h"

#include "engine/image/TavImage3.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"

#include <cmath>

namespace {

using namespace TavImage3Internals;

// These numbers go unchanged to the buffer's own trimContentBoundsWithMode, so they must agree
// with the modes it knows.
constexpr int kTrimTransparent = 1;
constexpr int kTrimTopLeftColor = 2;
constexpr int kTrimBottomRightColor = 3;

// Half of a size difference, rounded to whole pixels with halves away from zero.
double canvasHalf(double difference) { return std::round(difference / 2); }

// Does nothing when there is no shared app controller.
void startModalSheetFeature(const char* className)
{
    if (const auto controller = TavImageAppController::shared()) controller->startFeatureAsSheetModal(QString::fromLatin1(className), true, true);
}

// The level-1 pixels of the bottom entry of the tree when it is a raster layer; null otherwise.
std::shared_ptr<TavTiledBuffer> bottomRasterLayerTiles(const TavImage3& image, std::shared_ptr<TavLoadContentMerger>* layer = nullptr)
{
    // The first entry of allMergers is taken as the bottom one. If it is not a layer, or has no
    // mipmap buffer yet, the result is null and the search does not go on to the layers above. The
    // out parameter is written on success only, so callers must test the returned tiles before
    // using it.
    const auto mergers = image.layers().allMergers();
    const auto bottom = mergers.isEmpty() || !mergers.first()->isLayerType() ? nullptr : rasterLayer(mergers.first());
    const auto node = bottom ? bottom->contentNode() : nullptr;
    if (!node || !node->hasMipmapBuffer()) return nullptr;
    if (layer) *layer = bottom;
    return node->mipmapBuffer()->bufferInLevel(1);
}

}  // namespace

void TavImageGeometry::imageResizeImage() { startModalSheetFeature("TavResizeImageFeature"); }

void TavImageGeometry::imageResizeCanvas() { startModalSheetFeature("TavResizeCanvasFeature"); }

void TavImageGeometry::imageAssignColorProfile() { startModalSheetFeature("TavAssignColorProfileFeature"); }

void TavImageGeometry::imageMatchColorProfile() { startModalSheetFeature("TavMatchColorProfileFeature"); }

// ---- Trim, reveal, crop -------------------------------------------------------------------------

TavRect TavImageGeometry::trimContentBoundsWithMode(int mode)
{
    // The display buffer is cleaned before it is fetched, so the bounds are measured on the
    // cleaned picture. Without a buffer the result is an empty rectangle, which
    // trimToBoundsUndoTitle ignores.
    m_image.renders().cleanDisplayBuffer();
    const auto buffer = m_image.renders().getGLBufferForLevel(1);
    return buffer ? buffer->trimContentBoundsWithMode(mode) : TavRect();
}

TavRect TavImageGeometry::smartContentBounds()
{
    m_image.renders().cleanDisplayBuffer();
    const auto buffer = m_image.renders().getGLBufferForLevel(1);
    return buffer ? buffer->smartContentBounds() : TavRect();
}

void TavImageGeometry::trimToBoundsUndoTitle(const TavRect& bounds, const QString& title)
{
    // An empty picture has no bounds to trim to: the canvas would become 0 x 0.
    if (bounds.isEmpty() || bounds == TavRect(0, 0, m_image.size().width, m_image.size().height)) return;
    // The offset is the negated origin. Bounds at (10, 20) of 300 x 200 give a 300 x 200 canvas
    // and the offset (-10, -20), which moves the old pixel (10, 20) to (0, 0). Crop is false, so
    // layer content outside the new canvas is kept.
    resizeCanvasToOffsetExtensionColorCropUndoTitle(bounds.size, TavPoint(-bounds.origin.x, -bounds.origin.y), std::nullopt, false, title);
}

void TavImageGeometry::imageTrimTransparent()
{
    trimToBoundsUndoTitle(trimContentBoundsWithMode(kTrimTransparent), QStringLiteral("Trim Transparent Pixels"));
}

void TavImageGeometry::imageTrimTopLeft()
{
    trimToBoundsUndoTitle(trimContentBoundsWithMode(kTrimTopLeftColor), QStringLiteral("Trim Top Left Pixel Color"));
}

void TavImageGeometry::imageTrimBottomRight()
{
    trimToBoundsUndoTitle(trimContentBoundsWithMode(kTrimBottomRightColor), QStringLiteral("Trim Bottom Right Pixel Color"));
}

void TavImageGeometry::imageRevealAll()
{
    const TavRect canvas(0, 0, m_image.size().width, m_image.size().height);
    // Starting from the canvas means the result can grow but never shrink. With a 100 x 100 canvas
    // and a layer of 50 x 50 at (-20, 10), the union is 120 x 100 at (-20, 0), and the picture
    // moves by (20, 0).
    TavRect all = canvas;
    for (const auto& merger : m_image.layers().allContentMergers()) all = all.unionWith(merger->contentBoundsInDocumentSpace());
    // Everything is shown already: no step that changes nothing.
    if (all == canvas) return;
    resizeCanvasToOffsetExtensionColorCropUndoTitle(all.size, TavPoint(-all.origin.x, -all.origin.y), std::nullopt, false,
                                                    TavLocalization::tr("Layers", "Reveal All"));
}

bool TavImageGeometry::imageCanCropToSelection() const { return m_image.layers().hasSelection(); }

void TavImageGeometry::imageCropToSelection()
{
    // Asked again: a stale menu or a shortcut may run it without a selection, which would crop
    // the canvas and every layer to nothing.
    if (!imageCanCropToSelection() || !m_image.selectable()) return;
    const TavRect bounds = m_image.selectable()->contentBoundsInDocumentSpace();
    // A selection that covers exactly the canvas changes nothing either, so layer content beyond
    // the edges is not cut in that case.
    if (bounds.isEmpty() || bounds == TavRect(0, 0, m_image.size().width, m_image.size().height)) return;
    resizeCanvasToOffsetExtensionColorCropUndoTitle(bounds.size, TavPoint(-bounds.origin.x, -bounds.origin.y), std::nullopt, true,
                                                    QStringLiteral("Crop Image To Selection"));
}

// ---- Canvas resize ------------------------------------------------------------------------------

TavPoint TavImageGeometry::canvasOffsetForAnchor(TavSize oldSize, TavSize newSize, int anchor)
{
    // Growing 100 x 50 to 201 x 80 gives dw 101 and dh 30: anchor 1 yields (51, 15) and anchor 9
    // yields (101, 30). When the canvas shrinks the differences are negative, and so are the
    // offsets: a dw of -101 is halved to -51. Anchor 2 has no case of its own and takes the
    // default, which leaves the old picture in the top-left corner.
    const double dw = newSize.width - oldSize.width;
    const double dh = newSize.height - oldSize.height;
    switch (anchor) {
    case 1: return TavPoint(canvasHalf(dw), canvasHalf(dh));
    case 3: return TavPoint(canvasHalf(dw), 0);
    case 4: return TavPoint(dw, 0);
    case 5: return TavPoint(0, canvasHalf(dh));
    case 6: return TavPoint(dw, canvasHalf(dh));
    case 7: return TavPoint(0, dh);
    case 8: return TavPoint(canvasHalf(dw), dh);
    case 9: return TavPoint(dw, dh);
    default: return TavPoint(0, 0);
    }
}

void TavImageGeometry::resizeCanvasToAnchorExtensionColorCrop(TavSize size, int anchor, const std::optional<TavColor>& color, bool crop)
{
    // The offset is worked out from the current size, so this has to happen before the canvas
    // changes.
    resizeCanvasToOffsetExtensionColorCropUndoTitle(size, canvasOffsetForAnchor(m_image.size(), size, anchor), color, crop,
                                                    QStringLiteral("Resize Canvas"));
}

std::optional<TavColor> TavImageGeometry::extensionColorForCanvasResize()
{
    const auto tiles = bottomRasterLayerTiles(m_image);
    if (!tiles) return std::nullopt;
    const double w = m_image.size().width;
    const double h = m_image.size().height;
    // The top-right corner is read at y 0, which floors to the same pixel row as 0.5.
    const TavColor corner = tiles->colorAtLocation(TavPoint(0.5, 0.5));
    // Half a pixel inside the far edges: at a width of 100, x 99.5 falls in the last column, while
    // 100 would lie outside the canvas.
    for (const TavPoint point : {TavPoint(w - 0.5, 0), TavPoint(0.5, h - 0.5), TavPoint(w - 0.5, h - 0.5)})
        if (tiles->colorAtLocation(point) != corner) return std::nullopt;
    return corner;
}

// Expects the canvas and the layers to be in their new state already: the new size is read from
// the image, and only the old one is passed in.
void TavImageGeometry::fillCanvasMarginsWithColor(TavSize oldSize, TavPoint offset, const TavColor& color)
{
    std::shared_ptr<TavLoadContentMerger> layer;
    const auto tiles = bottomRasterLayerTiles(m_image, &layer);
    if (!tiles) return;
    const double w = oldSize.width, h = oldSize.height, W = m_image.size().width, H = m_image.size().height;
    const double dx = offset.x, dy = offset.y;
    // Growing 100 x 100 to 200 x 150 with the offset (50, 25) fills 25 rows at the top, 25 rows
    // from y 125, 50 columns at the left and 50 columns from x 150. The strips overlap in the
    // corners, which does no harm with a single colour. A side that did not grow fails its test
    // and is skipped.
    if (dy > 0) tiles->fillWithColorInRect(color, TavRect(0, 0, W, dy));
    if (H > h + dy) tiles->fillWithColorInRect(color, TavRect(0, h + dy, W, H - dy - h));
    if (dx > 0) tiles->fillWithColorInRect(color, TavRect(0, 0, dx, H));
    if (W > w + dx) tiles->fillWithColorInRect(color, TavRect(w + dx, 0, W - dx - w, H));
    // The fill wrote straight into the level-1 tiles, so what is derived from them has to be
    // marked stale by hand.
    layer->dirtyAllMipmapNodesInRect(TavRect::infinite());
    layer->contentNode()->dirtyAll();
    layer->changed();
}

// Undo actions run in reverse order of registration. fullUndoStart is therefore registered after
// the content backups, so that undoing sets the old size before the contents return, and
// fullUndoEnd is registered first so that it runs last. Changing the order of these registrations
// would restore layers into a canvas of the wrong size.
void TavImageGeometry::resizeCanvasToOffsetExtensionColorCropUndoTitle(TavSize size, TavPoint offset, const std::optional<TavColor>& color,
                                                                bool crop, const QString& title)
{
    // A resize-canvas dialog or the crop tool holds a feature session already.
    const bool ownFeature = !m_image.isFeaturing();
    // Only a session opened here is ended below; one that belongs to a dialog or tool stays open
    // for its owner.
    if (ownFeature) m_image.sessions().startNilFeature();
    const TavSize oldSize = m_image.size();
    // Asked once, so that the backup, the move and the crop of the selection all follow the same
    // answer.
    const bool selection = m_image.layers().hasSelection();
    const TavRect canvas(0, 0, size.width, size.height);
    m_image.startOperation();
    m_image.runUndoStep(title, true, "TavImageGeometry::resizeCanvasToOffsetExtensionColorCropUndoTitle", [&] {
        m_image.registerUndo([size](TavImage3& image) { image.fullUndoEnd(size); });
        // The backups must be taken before the first offset or crop. They also cover the margin
        // fill, which registers no undo itself.
        m_image.rootLayers()->addFullUndo();
        if (selection) m_image.selectable()->addFullUndo();
        if (const auto& guides = m_image.helpers().guides()) guides->addFullUndo();
        m_image.registerUndo([oldSize](TavImage3& image) { image.fullUndoStart(oldSize); });

        // Has to come before setSize, because it reads the image's size as the old one.
        perspectiveResizeToOffset(size, offset);
        m_image.setSize(size);
        m_image.rootLayers()->offsetBy(offset);
        // Cropping follows the offset because the rectangle is in the new canvas's coordinates.
        // Cropping first would cut the layers at their old position.
        if (crop) m_image.rootLayers()->cropToRect(canvas);
        if (const auto& guides = m_image.helpers().guides()) guides->offsetBy(offset);
        if (selection) {
            m_image.selectable()->offsetBy(offset);
            if (crop) m_image.selectable()->cropToRect(canvas);
        }
        // Last of the content changes: it needs the new canvas size and the bottom layer already
        // moved by the offset.
        if (color) fillCanvasMarginsWithColor(oldSize, offset, *color);

        m_image.endOperation();
        TavCanvasRequests::scaleToFit();
        m_image.updateLayersTreeView();
    });
    if (ownFeature) m_image.sessions().endFeature();
}

// ---- Resample -----------------------------------------------------------------------------------

void TavImageGeometry::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    const TavSize oldSize = m_image.size();
    const bool selection = m_image.layers().hasSelection();
    m_image.startOperation();
    m_image.runUndoStep(TavLocalization::tr("MenuSettings", "ResizeImage"), true, "TavImageGeometry::resizeToInterpolationResolution", [&] {
        m_image.registerUndo([size](TavImage3& image) { image.fullUndoEnd(size); });
        m_image.rootLayers()->addFullUndo();
        if (selection) m_image.selectable()->addFullUndo();
        m_image.registerUndo([oldSize](TavImage3& image) { image.fullUndoStart(oldSize); });

        // The perspective points need no change here: they are fractions of the canvas, so 0.5
        // stays the middle at any size. The symmetry axis is not rescaled but hidden and reset.
        m_image.setSize(size);
        m_image.helpers().hideAndResetSymmetry();
        m_image.rootLayers()->resizeToInterpolationResolution(size, interpolation, resolution);
        if (selection) m_image.selectable()->resizeToInterpolationResolution(size, interpolation, resolution);
        m_image.properties()->setIntegerForKey(resolution, QStringLiteral("resolution"));

        m_image.endOperation();
        TavCanvasRequests::scaleToFit();
        m_image.updateLayersTreeView();
    });
}

// ---- Another picture in its place ----------------------------------------------------------------

void TavImageGeometry::replaceContentWithImageUndoTitle(const TavImage3& source, const QString& title)
{
    const TavSize oldSize = m_image.size();
    const TavSize size = source.size();
    const bool selection = m_image.layers().hasSelection();
    const auto& root = m_image.rootLayers();
    m_image.startOperation();
    m_image.runUndoStep(title, true, "TavImageGeometry::replaceContentWithImageUndoTitle", [&] {
        // Undone, the canvas takes its old size before the old layers come back.
        m_image.registerUndo([size](TavImage3& image) { image.fullUndoEnd(size); });
        if (selection) m_image.selectable()->addFullUndo();
        // A list of its own, so that deleting the layers cannot change the list being worked
        // through.
        const TavImage3::MergerList replaced = root->mergersArray();
        m_image.layers().deleteMergersUndoGrouping(replaced, false);
        int index = 0;
        TavImage3::MergerPtr copy;
        for (const auto& merger : source.rootLayers()->mergersArray()) {
            copy = merger->clone(m_image.shared_from_this());
            copy->setName(merger->name());
            // The rising index keeps the source's stacking order. The source itself is only read;
            // this document receives clones.
            m_image.layers().addMergerInGroupAtIndex(copy, root, index++);
        }
        // Registered after the layers were exchanged, so in reverse order the old size is set
        // before that exchange is undone.
        m_image.registerUndo([oldSize](TavImage3& image) { image.fullUndoStart(oldSize); });

        m_image.setSize(size);
        // Cut but not moved, as both pictures start at (0, 0).
        if (selection) m_image.selectable()->cropToRect(TavRect(0, 0, size.width, size.height));
        const QString resolution = QStringLiteral("resolution");
        m_image.properties()->setIntegerForKey(source.properties()->integerForKey(resolution), resolution);
        if (source.colorProfile() != m_image.colorProfile()) applyColorProfileWithName(source.colorProfile());
        // After the loop, copy is the last layer added, the topmost one. It is null when the
        // source has no layers, and then nothing is activated.
        if (copy) m_image.layers().activateMerger(copy);

        m_image.endOperation();
        TavCanvasRequests::scaleToFit();
        m_image.updateLayersTreeView();
    });
}

// ---- Perspective points and symmetry axis -------------------------------------------------------

void TavImageGeometry::setFloatPropertiesWithUndo(const QStringList& keys, const QList<float>& values)
{
    // The current values are read before any is overwritten. The undo calls this same method,
    // which registers the values it replaces in turn, and that gives the redo. Both lists must run
    // in the same order, with a value for each key, and each key must name an existing property,
    // since neither is checked.
    QList<float> current;
    for (const QString& key : keys) current.append(m_image.properties()->floatForKey(key));
    m_image.registerUndo([keys, current](TavImage3& image) { image.geometry().setFloatPropertiesWithUndo(keys, current); });
    // Exact values: the property set's own setter would round them to the shown decimals.
    for (qsizetype i = 0; i < keys.size(); ++i) m_image.properties()->propertyForKey(keys[i])->setValue(values[i]);
}

void TavImageGeometry::updatePerspectivePointsP1P2P3(TavPoint p1, TavPoint p2, TavPoint p3)
{
    static const QStringList keys{QStringLiteral("persP1X"), QStringLiteral("persP1Y"), QStringLiteral("persP2X"),
                                  QStringLiteral("persP2Y"), QStringLiteral("persP3X"), QStringLiteral("persP3Y")};
    setFloatPropertiesWithUndo(keys, {float(p1.x), float(p1.y), float(p2.x), float(p2.y), float(p3.x), float(p3.y)});
}

void TavImageGeometry::perspectiveResizeToOffset(TavSize size, TavPoint offset)
{
    // Avoids a division by zero; the points then keep their values.
    if (size.width <= 0 || size.height <= 0) return;
    const auto moved = [&](const char* x, const char* y) {
        // Fraction to old pixel, plus the offset, back to a fraction of the new size. A point at
        // 0.5 on a width of 100 is pixel 50; moved by 25 on a new width of 200 it becomes 75 / 200
        // = 0.375.
        return TavPoint((m_image.properties()->floatForKey(QString::fromLatin1(x)) * m_image.size().width + offset.x) / size.width,
                        (m_image.properties()->floatForKey(QString::fromLatin1(y)) * m_image.size().height + offset.y) / size.height);
    };
    updatePerspectivePointsP1P2P3(moved("persP1X", "persP1Y"), moved("persP2X", "persP2Y"), moved("persP3X", "persP3Y"));
}

void TavImageGeometry::udpateSymmetryP1P2(TavPoint p1, TavPoint p2)
{
    static const QStringList keys{QStringLiteral("symmP1X"), QStringLiteral("symmP1Y"), QStringLiteral("symmP2X"), QStringLiteral("symmP2Y")};
    setFloatPropertiesWithUndo(keys, {float(p1.x), float(p1.y), float(p2.x), float(p2.y)});
}

void TavImageGeometry::scaleSymmetry(TavPoint scale)
{
    const auto value = [this](const char* key) { return double(m_image.properties()->floatForKey(QString::fromLatin1(key))); };
    // Each axis has its own factor: a point (40, 30) scaled by (2, 0.5) becomes (80, 15). The undo
    // stores the old points rather than dividing back, so no rounding creeps in.
    udpateSymmetryP1P2(TavPoint(value("symmP1X") * scale.x, value("symmP1Y") * scale.y),
                       TavPoint(value("symmP2X") * scale.x, value("symmP2Y") * scale.y));
}

void TavImageGeometry::scaleToFit() { TavCanvasRequests::scaleToFit(); }

void TavImageGeometry::scaleToFill() { TavCanvasRequests::scaleToFill(); }
