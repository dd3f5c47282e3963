#pragma once
// The drawable of the wet paint and smudge tools. The brush carries a small image of wet paint,
// the wet content W, from dab to dab: every mix-rate-th dab picks up the picture under it into W
// (blurred unless the content is one flat colour), and every dab lays W, between the content
// before the last pick-up (W') and W by its place between pick-ups, with the paint colour mixed
// in by a load that runs down along the stroke, through its tip into the drawable. The wet merge
// combines the drawable with the layer. Mirrored dabs keep a wet content and a load of their own.
// Registered by name as "TavWetPaintDrawable".
//
// Dabs are prepared one after another on the main thread: each pick-up must see the pixels of
// every dab before it.

#include "engine/drawables/TavProcessingDrawable.h"

class TavBrushPresetItem;

class TavWetPaintDrawable : public TavProcessingDrawable {
public:
    static std::shared_ptr<TavDrawable3> newWetPaintDrawable();
    Ptr makeEmpty() const override { return newWetPaintDrawable(); }
    // The freehand tool pushes the wet paint group of its settings.
    Kind strokeDrawingKind() const override { return Kind::WetPaint; }

    // ---- Settings the freehand tool pushes before a stroke -----------------------------------
    float wetness() const { return m_wetness; }
    void setWetness(float v) { m_wetness = v; }
    int64_t paintBlendMode() const { return m_paintBlendMode; }
    void setPaintBlendMode(int64_t mode) override { m_paintBlendMode = mode; }
    float paintAmount() const { return m_paintAmount; }
    void setPaintAmount(float v) { m_paintAmount = v; }
    float paintLoadAmount() const { return m_paintLoadAmount; }
    void setPaintLoadAmount(float v) { m_paintLoadAmount = v; }
    float paintDuration() const { return m_paintDuration; }
    void setPaintDuration(float v) { m_paintDuration = v; }
    bool paintAutoload() const { return m_paintAutoload; }
    void setPaintAutoload(bool v) { m_paintAutoload = v; }
    bool brushAutoclean() const { return m_brushAutoclean; }
    void setBrushAutoclean(bool v) { m_brushAutoclean = v; }
    // 1 Off, 2 Add, 3 Full, 4 Weak.
    int blendTransparencyMode() const { return m_blendTransparencyMode; }
    void setBlendTransparencyMode(int v) { m_blendTransparencyMode = v; }
    bool smudgeOnly() const { return m_smudgeOnly; }
    void setSmudgeOnly(bool v) override { m_smudgeOnly = v; }
    // -1 (the brush's maximum) selects flat mode: the wet content is one colour.
    float wetBlurRadius() const { return m_wetBlurRadius; }
    void setWetBlurRadius(float v) { m_wetBlurRadius = v; }
    bool isFlatBlending() const { return m_wetBlurRadius < -0.5f; }
    float flatHotspot() const { return m_flatHotspot; }
    void setFlatHotspot(float v) { m_flatHotspot = v; }
    bool pigmentBlending() const { return m_pigmentBlending; }
    void setPigmentBlending(bool v) { m_pigmentBlending = v; }
    bool blendEachStamp() const { return m_blendEachStamp; }
    void setBlendEachStamp(bool v) override { m_blendEachStamp = v; }
    // The paint the wet paint tool loaded from the canvas, per side, or null.
    void setSourceStorage(const std::shared_ptr<TavStorage2>& s) override { m_sides[0].source = s; }
    void setSourceSymmStorage(const std::shared_ptr<TavStorage2>& s) override { m_sides[1].source = s; }

    // ---- Own operations --------------------------------------------------------------------
    // The next stroke starts with a full load.
    void loadPaint() override { m_forcePaintLoad = true; }
    // The next pick-up of either side loads afresh.
    void resetLayerBelowStampStorage() override;
    TavSize neededWetContentSizeForStroke(const TavPaintStroke& stroke) const;
    TavSize neededWetContentSizeForBrush(TavBrushPresetItem& brush) const override;
    float currentPaintLoadAmount(bool symmetric) const { return m_sides[symmetric ? 1 : 0].load; }
    // W, W' and P of the dab's side as they stand (null before the side's first pick-up).
    std::shared_ptr<TavStorage2> wetContentStorageOfSide(bool symmetric) const { return m_sides[symmetric ? 1 : 0].wet; }
    std::shared_ptr<TavStorage2> prevWetContentStorageOfSide(bool symmetric) const { return m_sides[symmetric ? 1 : 0].prevWet; }
    // The sample source of the active tool ("sample": 1 current layer … 4 current and below) and
    // whether it is the current layer with Full transparency, where the stroke works on the
    // layer's own pixels.
    int copyContentSampleSource() const override;
    bool isCurrentLayerSampleAndFullTransparency() const;

    // ---- Answers of a drawable -------------------------------------------------------------
    bool packContentCopy() const override { return false; }
    bool copyToAuxDrawable() const { return !isCurrentLayerSampleAndFullTransparency(); }
    std::shared_ptr<TavContentMerger> mergerToCopyContent() override;
    std::shared_ptr<TavContentMerger> mergerToClear() override;
    bool copyContentAfterBlit() const override { return isCurrentLayerSampleAndFullTransparency(); }
    bool cleanAfterBlit() const override { return !isCurrentLayerSampleAndFullTransparency(); }
    bool selectionCutsCurrentContent() const override;
    bool useAuxMergeNodeForSelectedPart() const override;
    OperationFactory mergeNodeOperation() override;
    OperationFactory auxMergeNodeOperation() override;
    bool eraseBlendMode() const override { return m_paintBlendMode == kBlendModeClear; }
    bool paintBlack() const override;
    int clearBehind() const override;
    bool allowSortedDrawing() const override { return !eachStrokeWetness(); }
    void updateOperationsParameters() override;
    // A pattern laid over the whole stroke goes to the real merge operation; otherwise it has none.
    void updatePatternDataInMergeNode();
    void updateDrawOperationWithSecondBrush(bool secondBrush) override;
    void updateFromToolPropertiesWithSecondBrush(bool secondBrush) override;
    void updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke, const std::shared_ptr<TavNode3>& finalizeNode,
                                                           bool secondBrush) override;
    void prepareStroke(TavPaintStroke& stroke) override;

    bool canSavePredictedForStroke(const TavPaintStroke& stroke) override;
    void savePredictiveForStroke(const TavPaintStroke& stroke) override;
    void restorePredictiveForStroke(const TavPaintStroke& stroke) override;
    void cleanSymmetryPredictive() override;

    void doBlit() override;
    void clearOtherData() override;
    void cleanup() override;

protected:
    TavWetPaintDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;

private:
    static constexpr int64_t kBlendModeBehind = 32;
    static constexpr int64_t kBlendModeClear = 33;

    // What one side (ordinary or mirrored dabs) carries.
    struct Side {
        std::shared_ptr<TavStorage2> wet, prevWet, layerBelow, layer2Below, predictedWet, predictedPrevWet, source;
        bool layerBelowPrepared = false;
        bool firstStrokePrepared = false;
        bool firstStrokeWetted = false;
        float load = 0;
        float loadBackup = 0;
    };
    Side& sideOf(const TavPaintStroke& stroke) { return m_sides[stroke.symmetrical() ? 1 : 0]; }
    // Makes the side's storages of the size the dab needs (W transparent, forcing a fresh load
    // when it is made again).
    void prepareStoragesOfSide(const TavPaintStroke& stroke, Side& side);
    std::shared_ptr<TavStorage2> storageOfSize(std::shared_ptr<TavStorage2>& storage, TavSize size, const QString& name, int format) const;
    void pickUp(const TavPaintStroke& stroke, Side& side);
    void loadPictureUnderDab(const TavRect& sample, Side& side);
    void mixPictureUnderDab(const TavPaintStroke& stroke, const TavRect& sample, Side& side, float rate);
    void blur(Side& side);
    void copyToPrevWetIfNecessary(Side& side);
    std::shared_ptr<TavOperation2> realMergeOperation();
    int contentFormat() const;

    Side m_sides[2];
    std::shared_ptr<TavStorage2> m_wetContentCopy;
    std::shared_ptr<TavOperation2> m_wetOperation;
    std::shared_ptr<TavOperation2> m_blurOperation;
    bool m_copyToPrevWet = false;
    bool m_forcePaintLoad = false;
    TavSize m_currentPredictedSize;

    float m_wetness = 0;
    int64_t m_paintBlendMode = 1;
    float m_paintAmount = 0;
    float m_paintLoadAmount = 1;
    float m_paintDuration = 1;
    bool m_paintAutoload = true;
    bool m_brushAutoclean = true;
    int m_blendTransparencyMode = 1;
    bool m_smudgeOnly = false;
    float m_wetBlurRadius = 0;
    float m_flatHotspot = 1;
    bool m_pigmentBlending = false;
    bool m_blendEachStamp = false;
};
