#pragma once
// The base of every colour and tone adjustment. A kind supplies its operation class, its
// parameters, how they become operation values, its window and its name; this class supplies the
// rest: the node that runs the operation and its wiring in the two ways an adjustment is used,
//
//   - as an adjustment layer: a node of the layer tree whose own picture is the composite below
//     it, adjusted, merged back over that composite with the layer's opacity, blending, masks and
//     effects; saved with the document and edited again in its window;
//   - as a quick adjustment: attached to one raster layer, previewed live on it (inside the
//     selection when there is one) and then written into its pixels as one undo step
//     (TavAdjustment2Quick.cpp);
//
// the save and restore of its colour and gradient items around an edit, its dictionary form and
// copying, and the refresh when a colour or gradient it uses changes during an edit.
//
// Kinds are made by class name (TavEditableAdjustment's registry) and, for those that can be
// stored, by layer type (TavMerger's type registry); see TavAdjustmentKind.h. Main thread only.

#include "engine/adjustments/TavAdjustmentParameters.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavProcessorMerger.h"
#include "util/TavImageAdditions.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

class TavColorPresetItem;
class TavGradientPresetItem;
class TavHistogram;
class TavLoadContentMerger;
class TavNotification;
class TavObserver;
class TavPresetTool;
class TavSelectable;
class TavStorage2;

class TavAdjustment2 : public TavProcessorMerger, public TavEditableAdjustment {
public:
    using NodePtr = std::shared_ptr<TavNode3>;
    using ColorPtr = std::shared_ptr<TavColorPresetItem>;
    using GradientPtr = std::shared_ptr<TavGradientPresetItem>;

    // Posted on the default centre by objectChanged: "change" 1, "key", "adjustment", "properties".
    static inline const QString TavAdjustmentObjectDidChangeNotification = QStringLiteral("TavAdjustmentObjectDidChangeNotification");

    // A quick adjustment of the kind on the layer.
    template<class T>
    static std::shared_ptr<T> createQuickAdjustmentWithImageMerger(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        static_cast<TavAdjustment2&>(*node).initQuickAdjustmentWithImageMerger(image, merger);
        return node;
    }

    ~TavAdjustment2() override;

    // ---- What a kind answers -----------------------------------------------------------------
    // A kind must answer these three; the base throws.
    QString controllerName() const override;
    virtual QString adjustmentOperationClass() const;
    void resetAdjustments() override;
    // The display name; none in the base.
    QString adjustmentName() const override { return {}; }
    // The named application image the layers panel shows for the layer; none in the base.
    virtual QString thumbnailName() const { return {}; }
    // The operation must see the whole layer at once, on the CPU, without a live preview.
    virtual bool singleStorageProcessing() const { return false; }
    bool needsColor() const override { return false; }
    virtual bool needsGradient() const { return false; }
    // The rows of the kind's own parameters in the order it creates them, for its window; none in
    // the base.
    virtual std::span<const TavAdjustmentParameter> parameterRows() const { return {}; }

    // ---- Layer answers -----------------------------------------------------------------------
    bool hasEffects() const override { return !m_quickAdjustment; }
    bool isAdjustmentType() const override { return true; }
    bool isQuickAdjustment() const { return m_quickAdjustment; }
    // The layer a quick adjustment works on; null for an adjustment layer.
    std::shared_ptr<TavLoadContentMerger> merger() const { return m_merger.lock(); }
    // The adjustment node's name.
    QString description() const override;
    // The adjustment node is named "<name> Adjustment".
    void setNameQuiet(const QString& name) override;
    // The kind's thumbnail image, whatever size, scale and background are asked for.
    QImage thumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor& background) override;
    QVariantMap dictionaryValue() override;
    void cleanup() override;

    // ---- Nodes -------------------------------------------------------------------------------
    NodePtr adjustmentNode() const override { return m_adjustmentNode; }
    // The operation the adjustment node runs; null once cleaned up.
    std::shared_ptr<TavOperation2> adjustmentOperation() const;
    const NodePtr& quickAdjustmentSelectedNode() const { return m_quickAdjustmentSelectedNode; }
    const NodePtr& layerWithoutSelectionNode() const { return m_layerWithoutSelectionNode; }
    void connectNodes() override;
    void disconnectNodes() override;
    // The layer's own picture: what lies below, adjusted.
    NodePtr realContentNode() override { return m_adjustmentNode; }
    NodePtr mergeInputNode1() override;
    NodePtr mergeInputNode2() override;
    OperationFactory mergeNodeOperation() override;
    // The kind's values first (each kind, then this), then a quick adjustment's "opacity" 1.
    void updateOperationsParameters() override;
    void invalidateParameters() override { TavMerger::invalidateParameters(); }

    // ---- Editing -----------------------------------------------------------------------------
    void prepareModalEditing() override;
    void cancelModalEditing() override;
    void cleanupAdjustment() override {}
    // While hidden, the adjustment node passes its input through; twice hidden is hidden once.
    void showPreview() override;
    void hidePreview() override;
    // Redraws with the parameters read again: every tile of the adjustment node dirty, the
    // canvas refreshed at once.
    void refresh();
    // Tells the windows that an object value of the adjustment changed.
    void objectChanged(const QString& key);
    // Refreshes when a colour or gradient the kind uses may have changed during an edit.
    virtual void presetItemChanged(const TavNotification& notification);
    // The active tool of the tools library; null without one.
    static std::shared_ptr<TavPresetTool> tool();

    // ---- Histogram ---------------------------------------------------------------------------
    // The window's picture of one histogram (TavHistogram::PictureType) of what the adjustment
    // works on: the active layer, under the selection, during a quick adjustment; the composite
    // below an adjustment layer. 347 points wide at the scale, 256 pixels high. The count is made
    // on the first call and kept for the next ones until resetHistogram.
    TavBitmapImage histogramImageWithType(int type, bool dark, double scale = exif::screenScale());
    // Drops the kept count: the next picture counts again.
    void resetHistogram();
    // The kept count; null before the first picture.
    const std::shared_ptr<TavHistogram>& histogram() const { return m_histogram; }

    // ---- Colour and gradient -----------------------------------------------------------------
    std::shared_ptr<TavPropertyObject> color() const override;
    // Stores the item; a different one refreshes.
    void setColor(const std::shared_ptr<TavPropertyObject>& color) override;
    const ColorPtr& colorItem() const { return m_color; }
    const ColorPtr& defaultColor() const { return m_defaultColor; }
    const GradientPtr& gradient() const { return m_gradient; }
    void setGradient(const GradientPtr& gradient);
    const GradientPtr& defaultGradient() const { return m_defaultGradient; }

    // ---- Quick apply (TavAdjustment2Quick.cpp) -----------------------------------------------
    // Writes the adjusted pixels into the layer as one undo step named after the adjustment.
    void applyQuickAdjustment() override;
    // Renders the tile of the new content at the location.
    void applyQuickAdjToStorage(const std::shared_ptr<TavStorage2>& tile);
    // The new content becomes the layer's.
    void finishApplyQuickAdj();

protected:
    TavAdjustment2() = default;
    void initWithImage(const ImagePtr& image) override;
    virtual void initQuickAdjustmentWithImageMerger(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger);
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;
    // Colour and gradient slots and the reset action, then the layer's parameters. A kind adds
    // its own after calling this.
    void buildProperties() override;
    // The properties' "resetProperties" action.
    void resetProperties() { resetAdjustments(); }
    // Gives the active tool the adjustment's colour item, so that the tool's colour well shows it.
    void showColorInTool() const;
    // A named object slot of the property set, read and written through the accessors, whose
    // reset writes a copy of the default.
    void addObjectSlot(const QString& name, const QString& defaultName, std::function<std::shared_ptr<TavPropertyObject>()> getter,
                       std::function<void(const std::shared_ptr<TavPropertyObject>&)> setter,
                       std::function<std::shared_ptr<TavPropertyObject>()> defaultGetter);

private:
    // What every initialiser ends with: the adjustment node and the preset-item observation.
    void commonAdjustmentInit();
    // The kind's operation, or a pass-through when nobody registered it.
    std::shared_ptr<TavOperation2> newAdjustmentOperation() const;

    // ---- Quick-adjustment wiring (TavAdjustment2Quick.cpp) -----------------------------------
    // The selection that masks a quick adjustment: none for the selection layer itself or when
    // nothing is selected.
    std::shared_ptr<TavSelectable> maskingSelection() const;
    void createSelectionNodesIfNecessary();
    void connectNodesForQuickAdjustment();
    void disconnectNodesForQuickAdjustment();
    NodePtr quickMergeInputNode1();
    NodePtr quickMergeInputNode2();
    // The apply's undo step, taken before the pixels change.
    void addQuickApplyUndo(TavLoadContentMerger& layer, TavPoint resultOffset);
    void applyThroughGraph(TavLoadContentMerger& layer, const std::shared_ptr<TavMipmapBuffer>& result);
    void applyToSingleStorage(TavLoadContentMerger& layer, const std::shared_ptr<TavMipmapBuffer>& result);
    // The new buffer becomes the layer's content; the old one is released unless the apply's
    // undo step holds it.
    void installContent(TavLoadContentMerger& layer, const std::shared_ptr<TavMipmapBuffer>& result);
    // Counts what histogramImageWithType pictures; null when the image has nothing to show.
    std::shared_ptr<TavHistogram> countHistogram() const;

    bool m_cleanedUp = false;
    NodePtr m_quickAdjustmentSelectedNode;
    NodePtr m_layerWithoutSelectionNode;
    std::shared_ptr<TavObserver> m_presetItemDidChangeObserver;
    bool m_quickAdjustment = false;
    ColorPtr m_colorForCancel;
    GradientPtr m_gradientForCancel;
    std::weak_ptr<TavLoadContentMerger> m_merger;
    // The content buffer the running apply's whole-buffer undo step holds.
    std::weak_ptr<TavMipmapBuffer> m_contentHeldByUndo;
    NodePtr m_adjustmentNode;
    ColorPtr m_color;
    ColorPtr m_defaultColor;
    GradientPtr m_gradient;
    GradientPtr m_defaultGradient;
    std::shared_ptr<TavHistogram> m_histogram;
};
