#pragma once
// A transform preview: the small merger that stands for a layer (or the selection mask) while it
// is transformed interactively. The layer's untouched pixels feed a transform node whose
// operation resamples them (the subclass chooses it); with a selection in the image only the
// selected part is transformed and the rest stays where it was; a box blur can stand in front of
// the transform, which the commit uses against aliasing when it scales down. The merge node
// combines the parts and is what the layer shows while the preview exists.
//
// The layer owns the transformable; the transformable keeps the layer weakly, so that a layer
// dropped without ending its transform frees both. Main thread only.

#include "engine/layers/TavMerger.h"
#include "platform/TavHook.h"

#include <optional>

class TavContentMerger;
class TavTiledBuffer;

class TavTransformable2 : public TavMerger {
public:
    static inline const QString kInterpolationKey = QStringLiteral("interpolation");

    // A preview of the layer's transform.
    template<class T>
    static std::shared_ptr<T> createWithImageMerger(const ImagePtr& image, const Ptr& merger)
    {
        auto node = createWithImage<T>(image);
        static_cast<TavTransformable2&>(*node).initWithMerger(merger);
        return node;
    }
    ~TavTransformable2() override;

    bool hasEffects() const override { return false; }
    QString description() const override;
    void cleanup() override;

    // The layer under transformation.
    Ptr merger() const { return m_merger.lock(); }
    const std::shared_ptr<TavNode3>& transformNode() const { return m_transformNode; }
    // The content bounds the transform starts from: the selection's with a selection in the
    // image, else the layer's; fixed when the preview is made.
    TavRect mergerContentBounds() const { return m_mergerContentBounds; }
    // YES keeps the selected pixels in the layer under the transformed copy (a duplicate moved).
    // Read when the selection nodes are made.
    bool dontCutSelectedPart() const { return m_dontCutSelectedPart; }
    void setDontCutSelectedPart(bool dontCut) { m_dontCutSelectedPart = dontCut; }

    // The registered name of the transform node's operation class.
    virtual QString transformOperationClass() const;
    // Gives the transform node a fresh operation of that class.
    void updateTransformNodeOperation();
    // YES: the whole layer is transformed and only its selected part kept; NO: the selected part
    // is cut out, then transformed.
    virtual bool clipToSelection() const;
    // YES puts a box blur in front of the transform.
    virtual bool blurredSource() const { return false; }

    void connectNodes() override;
    void disconnectNodes() override;
    std::shared_ptr<TavNode3> mergeInputNode1() override;
    std::shared_ptr<TavNode3> mergeInputNode2() override;
    std::shared_ptr<TavNode3> realContentNode() override { return m_transformNode; }
    OperationFactory mergeNodeOperation() override;
    void updateOperationsParameters() override;

    // The commit's first part: a full undo copy of the layer's content; the selection mask
    // connects its nodes again. Subclasses then render the result.
    virtual void applyTransforming();

    // The pre-blur for a scaling by (sx, sy) with the interpolation: none at 0.5 and above or
    // for nearest, else (1/s - 2) / 1.8 for the smaller factor s, at most the larger side of
    // the content bounds (a wider box covers the same content). Nothing without a blur node.
    void setTransformBlurRadiusForScalingByInterpolation(TavPoint scale, int interpolation);
    void resetTransformBlur();
    static double transformBlurRadiusForScalingByInterpolationBounds(TavPoint scale, int interpolation, const TavRect& bounds);

    // The nodes made on demand; null until then.
    const std::shared_ptr<TavNode3>& layerSelectedNode() const { return m_layerSelectedNode; }
    const std::shared_ptr<TavNode3>& layerWithoutSelectionNode() const { return m_layerWithoutSelectionNode; }
    const std::shared_ptr<TavNode3>& layerBlurredNode() const { return m_layerBlurredNode; }

    // The active tool's "interpolation" option when it is a transform or liquify tool; the tools
    // floor installs the lookup.
    static void setActiveToolInterpolationLookup(std::optional<int> (*lookup)()) { s_activeToolInterpolation.install(lookup); }
    static std::optional<int> activeToolInterpolation() { return s_activeToolInterpolation(); }

protected:
    TavTransformable2() = default;
    void buildProperties() override;
    // The image has a selection and the layer is not the selection mask.
    bool transformsSelectedPart() const;
    std::shared_ptr<TavContentMerger> contentLayer() const;

    // What renderMergeIntoContent leaves: level 1 of the new content, and whether the preview's
    // nodes were wired for the render only (the image may have left the layer out of the graph it
    // rebuilt for the commit), to be unwired once the commit is done.
    struct RenderedContent {
        std::shared_ptr<TavTiledBuffer> tiles;
        bool wiredForCommit = false;
    };
    // Renders the preview's merge over the rect, with its parameters brought up to date, into a
    // new buffer in the format of the layer's content, and makes that the layer's content, the
    // old one cleaned up. Needs the graph processor.
    RenderedContent renderMergeIntoContent(TavContentMerger& layer, const TavRect& rect);

private:
    void initWithMerger(const Ptr& merger);
    void createSelectionNodesIfNecessary();
    void createBlurredNodeIfNecessary();
    bool imageHasSelection() const;

    bool m_cleanedUp = false;
    std::shared_ptr<TavNode3> m_layerSelectedNode;
    std::shared_ptr<TavNode3> m_layerWithoutSelectionNode;
    std::shared_ptr<TavNode3> m_layerBlurredNode;
    bool m_dontCutSelectedPart = false;
    std::shared_ptr<TavNode3> m_transformNode;
    std::weak_ptr<TavMerger> m_merger;
    TavRect m_mergerContentBounds = TavRect::null();

    static constinit inline TavHook<std::optional<int>> s_activeToolInterpolation;
};
