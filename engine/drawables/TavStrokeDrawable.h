#pragma once
// The drawable of every brush tool. It receives the dabs a freehand tool's paint path produces,
// keeps them until the canvas wants to display, prepares their output geometry over all cores,
// adds their mirror images when the image symmetry is on, and draws each dab with the class's
// draw operation into the tiles of its level-1 buffer (the auxiliary drawable's for second-brush
// dabs). It collects the layer tiles the commit must write and tells the canvas once per
// displayed batch ("TavStrokeDidDraw" {"blit": false}).
//
// Dabs are drawn either dab by dab over the tiles each covers, or, when every dab reads only the
// tile it writes, tile by tile over the dabs that cover it (sorted drawing), which keeps a tile
// bound while many dabs land in it.
//
// The class is abstract: a derived class chooses the draw operation and the merge and finalize
// behaviour. Main thread only, except the per-dab preparation, which reads the drawable's fields.

#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/dabs/TavPredictedDabs.h"
#include "engine/drawables/TavStrokePattern.h"
#include "engine/layers/TavDrawable3.h"

#include <QList>

#include <memory>
#include <optional>
#include <random>
#include <vector>

class TavCurve;
class TavDabOperation;
class TavPaintStroke;
class TavTiledBuffer;

class TavStrokeDrawable : public TavDrawable3, public TavStrokeDrawing {
public:
    using Stroke = std::shared_ptr<TavPaintStroke>;
    using Strokes = std::vector<Stroke>;

    bool isStrokeDrawable() const override { return true; }

    // ---- Called by the freehand tool --------------------------------------------------------
    // One piece of stroke: main-brush dabs (display only when no second-brush dabs follow), then,
    // for the dual brush, its dabs with secondBrush true. Dabs wait until a display is asked for,
    // the predicted flag changes or the stroke begins.
    void drawStrokeArraySecondBrushDisplayPredicted(Strokes strokes, bool secondBrush, bool display, bool predicted) override;
    // Draws what is stored (main-brush dabs first), then asks the canvas for the commit.
    void blit() override;
    // The commit; the next dab begins a new stroke.
    void doBlit() override;
    bool firstStroke() const { return m_firstStroke; }
    void setFirstStroke(bool first) override { m_firstStroke = first; }
    // The undo title of the next commit and dropping the uncommitted stroke belong to the layer
    // this drawable paints for.
    void setBlitReason(const QString& reason) override;
    void clearDrawableAndRefresh() override;
    void prepareDrawableForAutoshapeUpdate() override;

    // ---- Brush values the tool pushes before every piece ------------------------------------
    bool paintDualBrush() const { return m_paintDualBrush; }
    // A change rebuilds the image graph: the finalize wiring depends on it.
    void setPaintDualBrush(bool value);
    bool paintDualBrushEachStamp() const { return m_paintDualBrushEachStamp; }
    void setPaintDualBrushEachStamp(bool value) { m_paintDualBrushEachStamp = value; }
    bool paintDualBrushTexture() const { return m_paintDualBrushTexture; }
    void setPaintDualBrushTexture(bool value) { m_paintDualBrushTexture = value; }
    bool patternOverrideStampBriCon() const { return m_patternOverrideStampBriCon; }
    void setPatternOverrideStampBriCon(bool value) { m_patternOverrideStampBriCon = value; }
    bool noise() const { return m_noise; }
    void setNoise(bool value) { m_noise = value; }
    bool paintHardEdges() const { return m_paintHardEdges; }
    void setPaintHardEdges(bool value) { m_paintHardEdges = value; }
    bool symmetryAllowed() const { return m_symmetryAllowed; }
    void setSymmetryAllowed(bool value) { m_symmetryAllowed = value; }
    int strokeNumber() const { return m_strokeNumber; }
    void setStrokeNumber(int value) { m_strokeNumber = value; }
    int mixRate() const { return m_mixRate; }
    void setMixRate(int value) { m_mixRate = value; }
    float paintWet() const { return m_paintWet; }
    void setPaintWet(float value) { m_paintWet = value; }
    float glazing() const { return m_glazing; }
    void setGlazing(float value) { m_glazing = value; }
    float emboss() const { return m_emboss; }
    void setEmboss(float value) { m_emboss = value; }
    float patternEmboss() const { return m_patternEmboss; }
    void setPatternEmboss(float value) { m_patternEmboss = value; }
    float paintOpacity() const { return m_paintOpacity; }
    // A new value mid-stroke acts on everything drawn already: the next batch re-evaluates the
    // whole drawable.
    void setPaintOpacity(float value);
    // The second tip's values for a dab that applies it per stamp or as a texture.
    void setAuxStampFlow(float v) override { m_auxStampFlow = v; }
    void setAuxJitterCount(int v) override { m_auxJitterCount = v; }
    void setAuxStampBlending(int v) override { m_auxStampBlending = v; }
    int auxStampBlending() const { return m_auxStampBlending; }
    int patternOffsetRandomness() const { return m_patternOffsetRandomness; }
    void setPatternOffsetRandomness(int value) { m_patternOffsetRandomness = value; }
    // The brush pattern; the drawables that lay one apply it to their operations.
    const TavStrokePattern& pattern() const { return m_pattern; }
    void setPaintPatternEnabled(bool v) override { m_pattern.enabled = v; }
    void setPaintPatternEachStroke(bool v) override { m_pattern.eachStroke = v; }
    void setPatternStorage(const std::shared_ptr<TavStorage2>& storage) override { m_pattern.storage = storage; }
    void setPatternInvert(bool v) override { m_pattern.invert = v; }
    void setPatternScale(float v) override { m_pattern.scale = v; }
    void setPatternAngle(float v) override { m_pattern.angle = v; }
    void setPatternOpacity(float v) override { m_pattern.opacity = v; }
    void setPatternBrightness(float v) override { m_pattern.brightness = v; }
    void setPatternContrast(float v) override { m_pattern.contrast = v; }
    void setPatternBlending(int v) override { m_pattern.blending = v; }
    void setPatternFiltering(int v) override { m_pattern.filtering = v; }
    // The response curve of wet edges for the current paintWet, rebuilt when that changed.
    const std::shared_ptr<TavCurve>& wetCurve();
    float wetCurveStrength() const { return m_wetCurveStrength; }
    bool fakeDot() const { return m_fakeDot; }
    void setFakeDot(bool value) { m_fakeDot = value; }
    float dissolveSeed() const { return m_dissolveSeed; }
    TavRect dirtyRect() const { return m_dirtyRect; }
    TavRect secondBrushDirtyRect() const { return m_secondBrushDirtyRect; }
    bool displayStroke() const { return m_displayStroke; }
    bool dirtyWholeDrawable() const { return m_dirtyWholeDrawable; }
    bool dirtyWholeAuxDrawable() const { return m_dirtyWholeAuxDrawable; }
    const Strokes& storedStrokes() const { return m_storedStrokes; }
    const Strokes& storedSecondStrokes() const { return m_storedSecondStrokes; }
    // The generator of the dissolve seed and the noise seeds, drawn on the main thread; tests seed it.
    void seedRandom(uint32_t seed) { m_random.seed(seed); }

    // ---- Draw operation ---------------------------------------------------------------------
    const std::shared_ptr<TavOperation2>& drawOperation() const { return m_drawOperation; }
    void setDrawOperation(const std::shared_ptr<TavOperation2>& operation) { m_drawOperation = operation; }
    // Scratch storages in the content format, re-made when drawInputStorageCopySize changes.
    const std::shared_ptr<TavStorage2>& drawInputStorageCopy();
    std::shared_ptr<TavStorage2> drawOutputStorage();
    TavSize drawInputStorageCopySize() const { return m_drawInputStorageCopySize; }
    void setDrawInputStorageCopySize(TavSize size) { m_drawInputStorageCopySize = size; }
    const std::shared_ptr<TavOperation2>& copyOperation();

    // ---- Finalize pass ----------------------------------------------------------------------
    // The node "Drawable Finalize", made on first use; throws "This merger does not have
    // finalizeNode: " when the class has none.
    std::shared_ptr<TavNode3> finalizeNode();
    // 1 when the second brush is combined in the finalize pass (two inputs), else 0.
    virtual int useDoubleInputFinalizeNode() const { return m_paintDualBrush ? 1 : 0; }
    virtual OperationFactory finalizeNodeOperation();
    std::shared_ptr<TavNode3> processedMipmapNode() override;
    std::shared_ptr<TavNode3> mergeInputNode2() override;
    void connectNodes() override;
    void disconnectNodes() override;

    // ---- What a stroke drawable class answers -----------------------------------------------
    virtual bool hasFinalizeNode() const { return false; }
    virtual bool allowSortedDrawing() const { return false; }
    virtual bool ditheringAllowed() const { return false; }
    virtual int clearBehind() const { return 0; }
    virtual bool paintBlack() const { return false; }
    virtual bool highQualityResizeAllowed() const { return false; }
    // Per-dab work a class does before the dab is drawn (the wet paint drawable's sampling).
    virtual void prepareStroke(TavPaintStroke&) {}
    // Chooses the draw operation for the batch; abstract.
    virtual void updateDrawOperationWithSecondBrush(bool secondBrush);
    // Pushes the tool's values into the draw and finalize operations once per batch.
    virtual void updateFromToolPropertiesWithSecondBrush(bool secondBrush);
    // Pushes one dab's values into the draw operation.
    virtual void updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke, const std::shared_ptr<TavNode3>& finalizeNode,
                                                                   bool secondBrush);

    // ---- Steps of the drawing ---------------------------------------------------------------
    void drawStoredStrokeArrayWithDisplayPredicted(bool display, bool predicted);
    // The batch's dabs are taken by value, and handed on by move to the prepared list: each copy of
    // the list counts every dab's reference up and down again, atomically.
    void drawStrokeArray2SecondBrushDisplayPredicted(Strokes strokes, bool secondBrush, bool display, bool predicted);
    // Prepared dabs with their mirrored copies after all of them.
    Strokes prepareStrokesSecondBrush(Strokes strokes, bool secondBrush);
    // Prepares the dabs whose index i satisfies i mod cores = core. Reads the drawable only.
    void processStrokesSecondBrushCoreCores(const Strokes& strokes, bool secondBrush, int core, int cores) const;
    bool velocityBasedWetness() const { return m_mixRate == 20; }
    bool eachStrokeWetness() const { return m_mixRate == 1; }
    bool useSortedDrawingWithStrokeOnBuffer(const Strokes& strokes, TavTiledBuffer& buffer);
    void drawSortedStrokesInRangeOnBufferSecondBrush(const Strokes& strokes, size_t location, size_t length, bool secondBrush);
    void drawStrokesOnBufferSecondBrush(const Strokes& strokes, TavTiledBuffer& buffer, bool secondBrush);
    TavRect drawStrokeOnBufferSecondBrush(TavPaintStroke& stroke, TavTiledBuffer& buffer, bool secondBrush);
    void drawStrokeOnStorageCacheIndexSecondBrush(TavPaintStroke& stroke, const std::shared_ptr<TavStorage2>& tile, size_t cacheIndex,
                                                  bool secondBrush);
    // Caches the buffer's tiles the prepared dabs reach, with their rects as last set.
    void prepareCachedRectsForBuffer(TavTiledBuffer& buffer, const Strokes& strokes);
    // Calls visit with the cache index of every cached tile whose rect shares area with the bound.
    template <class Visit>
    void forEachCachedTileIntersecting(const TavRect& bound, Visit visit) const;
    void freeCachedRects();
    void prepareStrokeIfNecessary(TavPaintStroke& stroke);
    Strokes symmetryStrokesFromStroke(const TavPaintStroke& stroke) const;
    Strokes strokesAfterApplyingSymmetryFromStrokes(Strokes strokes) const;

    // ---- Provisional dabs drawn ahead of the pen ----------------------------------------------
    // The backups of the tiles under the current prediction, made with the drawable.
    TavPredictedDabs& predictedDabs();
    // Hooks for a class that keeps state besides pixels: whether it can undo a prediction of it
    // (NO draws predicted batches as real dabs), and saving and restoring that state.
    virtual bool canSavePredictedForStroke(const TavPaintStroke&) { return true; }
    virtual void savePredictiveForStroke(const TavPaintStroke&) {}
    virtual void cleanSymmetryPredictive() {}
    virtual void restorePredictiveForStroke(const TavPaintStroke&) {}
    // Forgets the backups without restoring them.
    void cleanPredictive();

    // ---- Through the layer ------------------------------------------------------------------
    // After the layer's: the warm-up dab of the active tool, once per process.
    void prepare() override;
    // Clears the pixels and the predicted-dab bookkeeping.
    void clear();
    void clearOtherData() override;
    void cleanup() override;
    ~TavStrokeDrawable() override;

    // Whether this process has drawn its warm-up dab; tests reset it.
    static bool warmUpDabDrawn();
    static void setWarmUpDabDrawn(bool drawn);

protected:
    TavStrokeDrawable() = default;
    // The draw operation combines the second tip inside each stamp, as a texture, or not at all.
    void updateSecondTipOfDrawOperation();
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;

private:
    // A run of sorted dabs, over which the draw operation keeps the dabs it draws on the CPU
    // (TavDabOperation::setDefersCPUDabs()) until draw(); a run that fails part of the way drops
    // them.
    class KeptDabs {
    public:
        explicit KeptDabs(const std::shared_ptr<TavOperation2>& operation);
        ~KeptDabs();
        KeptDabs(const KeptDabs&) = delete;
        KeptDabs& operator=(const KeptDabs&) = delete;
        void draw() const;

    private:
        std::shared_ptr<TavDabOperation> m_operation;
    };
    // Draws the dabs the draw operation keeps, before a tile they draw into is read.
    void drawKeptDabs();

    // Keeps the graph in step with the finalize node the class asks for.
    void updateFinalizeNodeWiring();
    // The tile's draw input: the tile itself when the operation can read the destination, else
    // the scratch copy refreshed over the area (the whole tile for a null area).
    const std::shared_ptr<TavStorage2>& destinationInputForTile(const std::shared_ptr<TavStorage2>& tile, const TavRect& changedArea);
    void setDrawInputRectForStroke(const TavPaintStroke& stroke, TavPoint origin);
    void drawStrokeThroughNeighbourhood(TavPaintStroke& stroke, TavTiledBuffer& buffer, const std::shared_ptr<TavStorage2>& tile,
                                        const TavRect& source);
    // Before a predicted dab changes the tile: the draw operation settles its inputs' packing,
    // then the tile is backed up with it.
    void saveTileBeforePredictedDraw(const std::shared_ptr<TavStorage2>& tile);
    void addDrawnBound(const TavRect& bound, bool secondBrush);
    void restorePredictedBeforeBatch(const Strokes& strokes, bool predicted, bool display);
    void savePredictedStateAfterPreparation(const Strokes& prepared);
    // The second tip's values of a dab whose second tip is applied per stamp or as texture.
    void transferSecondTip(const TavPaintStroke& stroke);
    void collectLayerTilesInRect(const TavRect& rect);
    void markDrawnContentDirty(bool secondBrush, const TavRect& rect);
    void postStrokeDidDraw(bool blit);
    std::shared_ptr<TavStorage2> makeScratchStorage(const QString& name) const;
    float nextRandomSeed();

    TavRect m_dirtyRect = TavRect::null();
    TavRect m_secondBrushDirtyRect = TavRect::null();
    float m_dissolveSeed = 0;
    bool m_displayStroke = false;
    bool m_fakeDot = false;
    // The commit asked for is the warm-up dab's, which runs after fakeDot is cleared again.
    bool m_warmUpCommitPending = false;
    std::shared_ptr<TavStorage2> m_drawInputStorageCopy;
    std::shared_ptr<TavStorage2> m_drawOutputStorage;
    TavSize m_drawInputStorageCopySize{512, 512};
    std::shared_ptr<TavOperation2> m_copyOperation;
    TavRect m_prevDirtyStrokeRect = TavRect::null();
    std::vector<TavRect> m_cachedRectsInDocumentSpace;
    std::vector<TavRect> m_cachedUntrimmedRectsInDocumentSpace;
    std::vector<std::shared_ptr<TavStorage2>> m_cachedTiles;
    std::shared_ptr<TavNode3> m_drawStrokeFinalizeNode;
    // While a batch draws, whether its dabs paint black, asked of the layer once a batch: the
    // answer rests on the layer's kind and place, which no dab changes.
    std::optional<bool> m_drawStrokePaintsBlack;
    bool m_dirtyWholeDrawable = false;
    bool m_dirtyWholeAuxDrawable = false;
    Strokes m_storedStrokes;
    Strokes m_storedSecondStrokes;
    bool m_prevPredicted = false;
    std::shared_ptr<TavCurve> m_wetCurve;
    float m_wetCurveStrength = 0;
    bool m_firstStroke = true;
    bool m_paintDualBrush = false;
    bool m_paintDualBrushEachStamp = false;
    bool m_paintDualBrushTexture = false;
    bool m_patternOverrideStampBriCon = false;
    bool m_noise = false;
    bool m_paintHardEdges = false;
    bool m_symmetryAllowed = false;
    int m_strokeNumber = 0;
    int m_mixRate = 0;
    float m_paintWet = 0;
    float m_glazing = 0;
    float m_emboss = 0;
    float m_patternEmboss = 0;
    float m_paintOpacity = 1;
    int m_patternOffsetRandomness = 0;
    TavStrokePattern m_pattern;
    float m_auxStampFlow = 0;
    int m_auxJitterCount = 0;
    int m_auxStampBlending = 0;
    std::shared_ptr<TavOperation2> m_drawOperation;
    std::shared_ptr<TavNode3> m_finalizeNode;
    bool m_strokeCleanedUp = false;
    // Noise seeds of the batch being prepared, drawn in dab order before the parallel phase.
    std::vector<float> m_batchNoiseSeeds;
    std::unique_ptr<TavPredictedDabs> m_predictedDabs;
    bool m_startsPrediction = false;
    std::mt19937 m_random{std::random_device{}()};
};
