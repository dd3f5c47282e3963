#pragma once
// The document's renders: the display graph rebuilt and rewired from the tree, the display
// buffer cleaned and exported, the merge engine that renders entries alone or merges them into
// one layer, the merged, below and reference renders the layers ask for, the animation frames,
// and the brush previews. Its rules:
// - Every render borrows the display graph: nothing may change the layer tree between a store
//   and its restore, or between a start and its finalize.
// - A render that shows entries alone puts every entry's switches (and masking) back however it
//   ends, and leaves the display covering the canvas again.
// - Storages a render answers belong to the caller, except the display's own mipmap buffer
//   (isDisplayMipmapBuffer tells).
// - Cleaning the display brings only level 1 up to date; the other levels are left to the
//   canvas passes.
// It keeps no state of its own: what it renders is the core's tree and display.

#include "engine/layers/TavMerger.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TavBrushPresetItem;
class TavImage3;
class TavLoadContentMerger;
class TavMipmapBuffer;
class TavNode3;
class TavStorage2;
class TavTiledBuffer;

class TavImageRenders {
public:
    using MergerPtr = std::shared_ptr<TavMerger>;
    using MergerList = QList<MergerPtr>;

    explicit TavImageRenders(TavImage3& image) : m_image(image) {}
    TavImageRenders(const TavImageRenders&) = delete;
    TavImageRenders& operator=(const TavImageRenders&) = delete;

    // ---- The display graph and buffer, exports (TavImageRendersDisplayBuffer.cpp) ---------------
    // Rebuilds the graph now from the tree as it stands.
    void rebuildGraph();
    // Rewires the graph from the tree; the display chooses its levels' mipmap nodes afresh.
    void reconnectGraph();
    void updateTilesVisibility();
    // The display buffer of the document's mipmap level.
    std::shared_ptr<TavTiledBuffer> getGLBuffer();
    std::shared_ptr<TavTiledBuffer> getGLBufferForLevel(int level) const;
    // Bring dirty display tiles up to date: all of level 1, all of a level, one level-1 tile,
    // every level-1 tile the area meets. Cleaning all levels is left to the canvas passes.
    void cleanDisplayBuffer() { cleanDisplayBufferInLevel(1); }
    void cleanDisplayBufferInLevel(int level);
    void cleanDisplayBufferInAllLevels() {}
    void cleanDisplayBufferAtLocation(TavPoint location);
    void cleanDisplayBufferInArea(const TavRect& area);
    // The whole picture without the quick mask, as one RAM storage the caller owns.
    std::shared_ptr<TavStorage2> exportStorageWithAttachedCGImage(bool attachImage);
    QImage exportOSImage();
    QImage exportOSImageWithScreenScale();
    // The picture fitted into the box, never above maxScale, read from the cheapest mipmap level.
    // The display's own buffer when no resize was needed: the caller must not clean that one up
    // (isDisplayMipmapBuffer tells).
    std::shared_ptr<TavMipmapBuffer> getMipmapBufferWithMaxSizeMaxScale(TavSize box, double maxScale);
    bool isDisplayMipmapBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer) const;
    QImage getOSImageWithMaxSizeMaxScale(TavSize box, double maxScale);
    QImage getUnscaledOSImageWithMinSize(TavSize box);
    // Exactly the size, fitted, filled or (larger than the picture, with fill) cropped; a null
    // image for a width or height of 0 or less.
    QImage getOSImageWithExactSizeMaxScaleFill(TavSize exactSize, double maxScale, bool fill);
    // The document profile's colour space; none without a profile or usable profile data.
    std::optional<QColorSpace> createCurrentColorSpaceIfPossible() const;
    // Encoded image data tagged with the document's EXIF (or its own properties) for export.
    QByteArray addExifToImageData(const QByteArray& data);
    // The picture for image, pattern and brush presets: fitted within 4000 x 4000, never
    // enlarged, one grey channel when mono; the caller owns it.
    std::shared_ptr<TavStorage2> presetStorageWithMono(bool mono);
    static constexpr double kPresetMaxSide = 4000;

    // ---- Merge engine (TavImageRendersMergeEngine.cpp) ------------------------------------------
    void storeAllMergersEnabledProperty();
    void restoreAllMergersEnabledProperty();
    static void storeMaskingForMergers(const MergerList& mergers);
    void resetMaskingForMergers(const MergerList& mergers);
    void restoreMaskingForMergers(const MergerList& mergers);
    // Shows only the entries (and the contents of listed groups) through neutral enclosing
    // groups; answers the rectangle the render must cover (the canvas and the content drawn).
    TavRect enableForMergeWithMergersForceEnableForceDisablingEffects(const MergerList& mergers, bool forceEnable,
                                                                      bool forceDisablingEffects);
    // Replaces the entries to delete by one new raster layer of what the entries to draw show,
    // as one undo step; the target (last entry drawn) gives its place. keepBottomSettings moves
    // its settings onto the new layer instead of into the pixels, keepBottomEffects its effects.
    void mergeMergersMergersToDeleteUndoTitleNewLayerNameKeepBottomSettingsKeepBottomEffectsOpaqueColor(
        const MergerList& mergers, const MergerList& mergersToDelete, const QString& undoTitle, const QString& newLayerName,
        bool keepBottomSettings, bool keepBottomEffects, const std::optional<TavColor>& opaqueColor);
    // A new raster layer of what the display shows in the area (over the colour when given);
    // the display covers the canvas again afterwards.
    std::shared_ptr<TavLoadContentMerger> rasterLayerFromDisplayRenderOfAreaNameOpaqueColor(const TavRect& area, const QString& name,
                                                                                           const std::optional<TavColor>& opaqueColor);
    std::shared_ptr<TavStorage2> mergedRamStorageForMasksForMergerAllDisabledBounds(const MergerPtr& merger, bool& allDisabled,
                                                                                    TavRect& bounds);
    TavRect mergedBoundsForMasksForMergerAllDisabled(const MergerPtr& merger, bool& allDisabled) const;
    // Masks and clipping masks over a base are kept as they are.
    void disableClippingMaskWhenNecessary() {}

    // ---- Merged renders (TavImageRendersMergedRenders.cpp) --------------------------------------
    // The core answers the layer floor's render requests through these.
    std::shared_ptr<TavTiledBuffer> mergedTileBuffer();
    std::shared_ptr<TavStorage2> mergedRAMStorageAllWithRect(const TavRect& rect);
    std::shared_ptr<TavStorage2> mergedRAMStorage(bool merged);
    std::shared_ptr<TavStorage2> mergedRAMStorageForMerger(const MergerPtr& merger);
    std::shared_ptr<TavStorage2> currentAndBelowRAMStorage() { return currentAndBelowRAMStorageWithRect(TavRect::infinite()); }
    std::shared_ptr<TavStorage2> currentAndBelowRAMStorageWithRect(const TavRect& rect) { return currentAndBelowRAMStorageWithRectBelowOnly(rect, false); }
    std::shared_ptr<TavStorage2> belowRAMStorageWithRect(const TavRect& rect) { return currentAndBelowRAMStorageWithRectBelowOnly(rect, true); }
    std::shared_ptr<TavStorage2> currentAndBelowRAMStorageWithRectBelowOnly(const TavRect& rect, bool belowOnly);
    std::shared_ptr<TavTiledBuffer> currentAndBelowTileBufferStart(bool belowOnly);
    void currentAndBelowTileBufferFinalize();
    // The marked reference entries, tree order.
    MergerList referencedLayers() const;
    std::shared_ptr<TavStorage2> referenceRAMStorage() { return referenceRAMStorageWithRect(TavRect::infinite()); }
    std::shared_ptr<TavStorage2> referenceRAMStorageWithRect(const TavRect& rect);
    std::shared_ptr<TavTiledBuffer> referenceTileBufferStartWithMergersDisableMasking(const MergerList& mergers, bool& disableMasking);
    void referenceTileBufferFinalizeWithMergersRestoreMasking(const MergerList& mergers, bool restoreMasking);
    std::shared_ptr<TavStorage2> mergedRAMStorageForActiveAdjustmentLayer();
    void enableSourceMergersForAdjustmentLayer(const MergerPtr& adjustment);
    static bool areAllMergersReallyHidden(const MergerList& mergers);
    static bool areAllMergersMask(const MergerList& mergers);
    static bool areAllMaskingMergersConnectedToTheSameBase(const MergerList& mergers);

    // ---- Animation frames (TavImageRendersAnimationFrames.cpp) ----------------------------------
    // One per root layer that takes part, always-visible layers in each.
    MergerList animationRootMergers() const;
    std::shared_ptr<TavStorage2> storageForRootMerger(const MergerPtr& merger);
    std::optional<QList<std::shared_ptr<TavStorage2>>> rootLayersStoragesIncludingAlwaysVisibleLayers();
    std::optional<QList<std::shared_ptr<TavStorage2>>> rootLayersStoragesIncludingDuplicates();
    QList<std::shared_ptr<TavStorage2>> rootMergersStorages();
    int numberOfRootMergersStorages() const;

    // ---- Brush previews and the smoothing rope (TavImageRendersBrushPreview.cpp) ----------------
    // The tools floor installs the painter of the sample stroke, since brushes
    // and tools live above the document. Painting on a preview image without one does nothing.
    using BrushPreviewPainter = std::function<void(TavImage3& image, const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge)>;
    static void setBrushPreviewPainter(BrushPreviewPainter painter);
    // Paints the brush's sample stroke into this preview image's top layer and brings the graph
    // up to date; the brush comes out unchanged.
    void paintBrushPreviewWithBrushAllowHardEdge(const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge);
    // The smoothing rope the canvas draws while the active tool smooths in the Spring or Rope mode:
    // bands of width 1 (each four corners), the rope first and the circle around its painted end
    // after. Nothing while "TLSettingShowSmoothingRopeKey" is off or the tool shows no rope.
    static std::optional<QList<QList<TavPoint>>> smoothingRopeArray();
    // Diagnostics that write nothing.
    void logNodes() const;
    static void logNodeLevel(const std::shared_ptr<TavNode3>& node, int level);


private:
    TavImage3& m_image;
};
