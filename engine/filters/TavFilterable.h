#pragma once
// The base of every filter: a temporary node over one raster layer, from the start of the filter
// until it is applied or cancelled. It owns the graph nodes that run the filter's operations on
// the layer's pixels and wires them between the layer's content and the layer's place in the
// graph, so the canvas previews the filter live: masked by the selection (partially selected
// pixels in proportion) and keeping the layer's alpha when its transparency is locked. Applying
// renders the same nodes at full resolution and swaps the result into the layer as one undo
// step titled with the filter's name (TavFilterableApply.cpp).
//
// A subclass is declared through TavFilterKind (TavFilterKind.h): its identity names its node's
// operation and its parameter rows give its properties and operation values. Anything else it adds
// in its initialiser, buildProperties and updateOperationsParameters, each after the base's. The filter keeps its layer weakly: the layer
// owns the filter. Main thread only.

#include "engine/layers/TavFilterOverlay.h"
#include "engine/layers/TavHandleHost.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavMerger.h"

#include <QList>
#include <QVariantMap>

#include <array>
#include <span>
#include <deque>

class TavLoadContentMerger;
struct TavFilterParameter;
class TavObserver;
class TavNotification;
class TavPropertyObject;
class TavSelectable;
class TavStorage2;
class TavTiledBuffer;

class TavFilterable : public TavMerger, public TavTiledBufferFilter, public TavFilterOverlay, public TavHandleDelegate {
public:
    using NodePtr = std::shared_ptr<TavNode3>;
    using ColorPtr = std::shared_ptr<TavPropertyObject>;
    static constexpr int kColorSlots = 6;

    // A filter of the layer. The layer is known before the properties are built, so a
    // subclass's builder may consult it.
    template<class T>
    static std::shared_ptr<T> createWithImageMerger(const ImagePtr& image, const Ptr& merger)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        static_cast<TavFilterable&>(*node).initWithImageMerger(image, merger);
        return node;
    }
    ~TavFilterable() override;

    bool hasEffects() const final { return false; }
    bool isFilterType() const final { return true; }
    std::shared_ptr<TavLoadContentMerger> merger() const;
    // Filters name themselves in description(): the title of the filter, and of its apply's
    // undo step.

    // ---- What a filter answers ---------------------------------------------------------------
    // The class of the filter's window; none for a filter without one. Throws for a filter that
    // does not say.
    virtual QString controllerName() const;
    // The operation class of the node the base makes for the filter, and the node's name; none
    // for a filter that makes its nodes itself.
    virtual QString filterOperationClass() const { return {}; }
    virtual QString filterNodeName() const { return {}; }
    virtual bool hasEditingPreview() const { return true; }
    virtual bool singleStorageProcessing() const { return false; }
    // A document rectangle the filter processes as one RAM buffer; null for none.
    virtual TavRect plainBufferRect() const { return TavRect::null(); }
    virtual bool invertSelection() const { return false; }
    virtual bool ignoreLockedAlpha() const { return false; }
    virtual bool isFast() const { return false; }
    virtual bool allowSmallZoom() const { return false; }
    // Which colour slots the filter uses: "color", "color1" ... "color5".
    virtual bool needsColor() const { return false; }
    virtual bool needsColor1() const { return false; }
    virtual bool needsColor2() const { return false; }
    virtual bool needsColor3() const { return false; }
    virtual bool needsColor4() const { return false; }
    virtual bool needsColor5() const { return false; }
    // Work once the apply has put its result into the layer (for a stepped apply, after its last
    // step), before the completion handler runs.
    virtual void finishApply() {}
    // Asked before an apply changes anything: a filter that cannot process the layer as it is
    // tells the user why and answers true, and the apply then ends with no change and no undo step.
    virtual bool refusesToApply() { return false; }

    // TavFilterOverlay.
    QString filterClassName() const override { return QString::fromStdString(className()); }
    bool hasPreview() const final { return !controllerName().isEmpty(); }
    int applyPopup() const override { return 0; }
    bool useAsLastFilter() const override { return true; }
    bool applying() const final { return m_applying; }
    void addHelpers() override {}
    void applyFilter() override;
    void applyFilterWithCompletionHandler(std::function<void()> handler) override;
    void didResetFilter() override {}

    // ---- Handles -----------------------------------------------------------------------------
    // What the filter's on-canvas handles report: nothing by default.
    void beginHandle(const std::shared_ptr<TavHandle>&) override {}
    void moveHandle(const std::shared_ptr<TavHandle>&) override {}
    void endHandle(const std::shared_ptr<TavHandle>&) override {}

    // ---- Nodes and wiring --------------------------------------------------------------------
    void addFilterNode(const NodePtr& node);
    const QList<NodePtr>& filterNodes() const { return m_filterNodes; }
    NodePtr firstFilterNode() const { return m_filterNodes.isEmpty() ? nullptr : m_filterNodes.first(); }
    NodePtr lastFilterNode() const { return m_filterNodes.isEmpty() ? nullptr : m_filterNodes.last(); }
    std::shared_ptr<TavOperation2> filterOperation() const;
    const NodePtr& filterSelectedNode() const { return m_filterSelectedNode; }
    const NodePtr& layerWithoutSelectionNode() const { return m_layerWithoutSelectionNode; }
    const NodePtr& lockAlphaNode() const { return m_lockAlphaNode; }
    const NodePtr& noPreviewNode() const { return m_noPreviewNode; }
    void connectNodes() override;
    void disconnectNodes() override;
    NodePtr mergeInputNode1() override;
    NodePtr mergeInputNode2() override;
    OperationFactory mergeNodeOperation() override;
    // The layer's transparency is locked (in itself or a group) and the filter respects that.
    bool preserveMergerTransparency() const;

    // ---- Preview -----------------------------------------------------------------------------
    // Redraws the preview after a parameter change: at once for fast filters, else on the next
    // display tick.
    void refresh();
    void propertyChanged(const QString& key) override;
    // While hidden, every filter node passes the layer through; hiding twice keeps the filter's
    // own operations parked.
    void hideFilterPreview();
    void showFilterPreview();
    void updatePlainSourceStorage();
    void cleanupPlainSourceStorage();
    const std::shared_ptr<TavStorage2>& plainSourceStorage() const { return m_plainSourceStorage; }

    // ---- Colours and parameters --------------------------------------------------------------
    // Slot 0 is "color", slot n (1 to 5) is "color<n>".
    ColorPtr colorInSlot(int slot) const { return m_colors.at(slot); }
    ColorPtr defaultColorInSlot(int slot) const { return m_defaultColors.at(slot); }
    void setColorInSlot(const ColorPtr& color, int slot);
    void setDefaultColorInSlot(const ColorPtr& color, int slot) { m_defaultColors.at(slot) = color; }
    ColorPtr color() const { return colorInSlot(0); }
    void setColor(const ColorPtr& color) { setColorInSlot(color, 0); }
    bool needsAnyColor() const;
    // Remembers the colour of every slot the filter uses for the rest of the run.
    void rememberObjects();
    // The document's size as the kernels' "imageWidth" and "imageHeight" (0 without a document).
    void writeDocumentSize(TavOperation2& operation) const;
    // The "reset" action: asks the image to put every parameter back while the filter runs.
    void reset();
    void presetItemChanged(const TavNotification& notification);

    void cleanup() override;

    // ---- Apply (TavFilterableApply.cpp) ------------------------------------------------------
    // The filter's own operations come back if the preview was hidden, applying becomes YES and
    // the operations get their parameters for the final quality.
    void prepareToApply();
    // Renders the result into a new content buffer of the layer, tile by tile.
    void applyFilterForFilterWithPreview();
    void applyFilterToNextStorage();
    void applyFilterToStorage(const std::shared_ptr<TavStorage2>& tile);
    void finishApplyFilter();
    void applyPlainBufferFilter();
    // Runs the first operation over every tile of the buffer (read from a copy of it): no graph,
    // no undo. The layer-resize pre-blur and post-sharpen use it.
    void applyFilterToTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer) override;
    void applyFilterToTiledBufferDestBuffer(TavTiledBuffer& source, TavTiledBuffer& destination);

    // The filter table (TavFilterCatalog::tableRows).
    static QList<QVariantMap> getAllDicts();
    // Whether a filter class of the name exists: two rows of the table name classes that do not,
    // and their menu commands are disabled.
    static bool isFilterClassAvailable(const QString& className);
    // Makes the class startable by its name.
    template<class T>
    static bool registerFilterClass(const QString& className)
    {
        return TavLayerFilters::registerFilter(className, [](const ImagePtr& image, const Ptr& merger) { return createWithImageMerger<T>(image, merger); });
    }

protected:
    TavFilterable() = default;
    // Builds the properties, then makes the node of the filter's operation class, if it names
    // one; subclasses make further nodes after calling this.
    virtual void initWithImageMerger(const ImagePtr& image, const Ptr& merger);
    void buildProperties() override;
    // The parameter rows the filter's properties and operation values come from; none by default.
    virtual std::span<const TavFilterParameter> parameterRows() const { return {}; }
    // Work before the properties are built: a random seed, a colour slot's starting colour.
    virtual void prepareProperties() {}
    // The properties a filter builds in code, after those of its parameter rows; none by default.
    virtual void addPropertiesAfterRows() {}
    // A node of the filter's own, named, running a new operation of the class.
    static NodePtr createNodeWithNameOperation(const QString& name, OperationFactory operation);

    // A movable pivot or dot handle of the filter session's host with the filter as its delegate;
    // null without a host (no tools).
    std::shared_ptr<TavHandle> addMovablePivotHelper() { return addMovableHandle(TavHandleShape::Pivot); }
    std::shared_ptr<TavHandle> addMovableDotHelper() { return addMovableHandle(TavHandleShape::Dot); }

    // The filter's title: its key in the "Filters" table, followed by "..." when it has a window.
    QString nameWithKey(const char* key) const;

private:
    std::shared_ptr<TavHandle> addMovableHandle(TavHandleShape shape);
    // The selection that masks the preview: none for the selection layer itself or when nothing
    // is selected.
    std::shared_ptr<TavSelectable> maskingSelection() const;
    void addColorSlot(int slot);
    // The apply's one undo step: the tiles within the selection's bounds when the result keeps the
    // content's offset and acts inside the selection, else the whole buffer.
    void registerApplyUndo(TavLoadContentMerger& layer, TavPoint resultOffset);
    // Both apply entry points: the path the filter's answers choose.
    void applyWithCompletionHandler(std::function<void()> handler);
    // Where every path ends, once its result is in the layer: finishApply, then the completion
    // handler.
    void endApply();
    // The stepped apply's next turn: queued while the GPU may be used, else at once.
    void continueWithStep(void (TavFilterable::*step)());

    bool m_cleanedUp = false;
    QList<NodePtr> m_filterNodes;
    NodePtr m_filterSelectedNode;
    NodePtr m_layerWithoutSelectionNode;
    NodePtr m_lockAlphaNode;
    NodePtr m_noPreviewNode;
    std::shared_ptr<TavObserver> m_presetItemDidChangeObserver;
    std::shared_ptr<TavStorage2> m_plainSourceStorage;
    TavRect m_plainSourceRect = TavRect::null();
    std::deque<std::shared_ptr<TavStorage2>> m_storagesToApplyFilter;
    int64_t m_storagesToApplyFilterCount = 0;
    std::function<void()> m_completionHandlerAfterApply;
    // The merge node holds the result of an unfinished tile-by-tile apply.
    bool m_mergeNodeHoldsResult = false;
    bool m_applying = false;
    std::weak_ptr<TavLoadContentMerger> m_merger;
    std::array<ColorPtr, kColorSlots> m_colors;
    std::array<ColorPtr, kColorSlots> m_defaultColors;
};
