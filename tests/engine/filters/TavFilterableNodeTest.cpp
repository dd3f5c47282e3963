// The filter node: how it wires its preview between the layer and the layer's merge, the
// preview switch, the refresh after a parameter change, and its parameters and colour slots.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "tests/support/RequestRecorder.h"

// Starts small test filters on a raster layer through the fixture and checks what they leave in
// the node graph, the properties and the refresh requests. A started filter reads the layer's
// mipmap node and feeds its own merge node, with masking nodes put between them when a selection
// or a transparency lock asks for it. The tests compare input names as ordered lists, so a swapped
// input fails as well as a missing one. Filters share the layer and the remembered property
// values, so a test ends its filter before it starts the next, and puts back a value it had
// remembered.
class FilterableNodeTest : public FilterTest {};

TEST_F(FilterableNodeTest, WiringFollowsSelectionLocksAndPreviewKind)
{
    // Empty selectedInputs mean that no selection nodes are checked, and empty lockInputs do the
    // same for the lock node. The merge inputs and operation are checked in every case.
    struct Case {
        const char* what;
        bool select;
        bool lockTransparency;
        bool outside;
        QStringList mergeInputs;
        QString mergeOperation;
        QStringList selectedInputs;
        QStringList unselectedInputs;
        QStringList lockInputs;
    };
    const QString layerNode = QStringLiteral("Paint Mipmap 1");
    const QString green = QStringLiteral("Green Node");
    const QString lock = QStringLiteral("Filterable Lock Alpha Node");
    const QString selected = QStringLiteral("Filterable Selection Node");
    const QString unselected = QStringLiteral("Filterable Invert Selection Node");
    const QString mask = QStringLiteral("Selectable Mipmap 1");
    // With a selection the merge sums two parts: the layer under one mask and the filter's output
    // under the opposite one. The lock node takes the filter's output and the layer, and then
    // stands where the filter node stood: as the merge's input without a selection, as the masked
    // input with one.
    const QList<Case> cases{
        {"no selection", false, false, false, {green}, "TavPassthroughOperation", {}, {}, {}},
        {"locked transparency", false, true, false, {lock}, "TavPassthroughOperation", {}, {}, {green, layerNode}},
        {"selection", true, false, false, {unselected, selected}, "TavSumMergeOperation", {green, mask}, {layerNode, mask}, {}},
        {"selection, locked", true, true, false, {unselected, selected}, "TavSumMergeOperation", {lock, mask}, {layerNode, mask}, {green, layerNode}},
        {"selection, outside", true, false, true, {unselected, selected}, "TavSumMergeOperation", {green, mask}, {layerNode, mask}, {}},
    };
    for (const Case& c : cases) {
        // The mask belongs to the image and outlasts a filter, so it is emptied for each case.
        // Otherwise a case without a selection would depend on what ran before it.
        image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->clear();
        if (c.select) selectRect(TavRect(0, 0, 16, 16));
        // Set for each case, also to false, because the layer keeps the value after the filter has
        // ended. It comes before the start, since the wiring is read straight after it.
        setQuiet(raster, "lockTransparency", c.lockTransparency);
        const std::shared_ptr<GreenFilter> filter = c.outside ? std::static_pointer_cast<GreenFilter>(startFilter<GreenOutsideFilter>())
                                                              : startFilter<GreenFilter>();
        EXPECT_EQ(raster->filterable(), filter) << c.what;
        // The filter reads the unmasked layer in every case; the selection and the lock act on its
        // result.
        EXPECT_EQ(inputNames(filter->firstFilterNode()), QStringList{layerNode}) << c.what;
        EXPECT_EQ(inputNames(filter->mergeNode()), c.mergeInputs) << c.what;
        EXPECT_EQ(filter->mergeNode()->operation()->className(), c.mergeOperation) << c.what;
        if (!c.selectedInputs.isEmpty()) {
            EXPECT_EQ(inputNames(filter->filterSelectedNode()), c.selectedInputs) << c.what;
            EXPECT_EQ(inputNames(filter->layerWithoutSelectionNode()), c.unselectedInputs) << c.what;
            // Filtering outside the selection keeps the inputs of both nodes and swaps their two
            // mask operations.
            EXPECT_EQ(filter->filterSelectedNode()->operation()->className(), c.outside ? "TavMaskMonoInvertedOperation" : "TavMaskMonoOperation")
                << c.what;
            EXPECT_EQ(filter->layerWithoutSelectionNode()->operation()->className(),
                      c.outside ? "TavMaskMonoOperation" : "TavMaskMonoInvertedOperation")
                << c.what;
        }
        if (!c.lockInputs.isEmpty()) {
            EXPECT_EQ(inputNames(filter->lockAlphaNode()), c.lockInputs) << c.what;
            EXPECT_EQ(filter->lockAlphaNode()->operation()->className(), "TavMaskTopOperation") << c.what;
        }
        endFilter();
        // Nothing of the filter stays in the graph.
        for (const auto& consumer : raster->firstMipmapNode()->parentNodes()) EXPECT_FALSE(consumer->name().startsWith("Filterable")) << c.what;
    }
}

// A selection exists throughout, yet neither filter gets selection nodes: the first works on the
// selection layer itself, the second has no preview while editing.
TEST_F(FilterableNodeTest, TheSelectionLayerAndFiltersWithoutEditingPreviewAreNotMasked)
{
    selectRect(TavRect(0, 0, 16, 16));
    const auto selection = image->selectable();
    // Created directly and not through startFilter, so the test connects, disconnects and cleans
    // up by itself, in that order.
    const auto onSelection = TavFilterable::createWithImageMerger<GreenFilter>(image, selection);
    onSelection->connectNodes();
    EXPECT_FALSE(onSelection->filterSelectedNode());
    EXPECT_EQ(inputNames(onSelection->mergeNode()), QStringList{QStringLiteral("Green Node")});
    onSelection->disconnectNodes();
    onSelection->cleanup();

    const auto plain = startFilter<PlainBlueFilter>();
    EXPECT_FALSE(plain->filterSelectedNode());
    // The chain is layer, no-preview node, merge with a passthrough. The filter's own output is
    // not among the merge's inputs, so the merge passes on the unfiltered layer.
    EXPECT_EQ(inputNames(plain->mergeNode()), QStringList{QStringLiteral("Filterable No Preview Node")});
    EXPECT_EQ(inputNames(plain->noPreviewNode()), QStringList{QStringLiteral("Paint Mipmap 1")});
    EXPECT_EQ(plain->mergeNode()->operation()->className(), "TavPassthroughOperation");
    endFilter();
}

// Hiding puts a passthrough in place of the filter's operation and keeps the operation as a backup
// on the first node. The second hide must not overwrite that backup with the passthrough, or
// showing would bring back the passthrough.
TEST_F(FilterableNodeTest, HidingTwiceAndShowingOnceGivesBackTheFiltersOperation)
{
    const auto filter = startFilter<GreenFilter>();
    const auto own = filter->filterOperation();
    filter->hideFilterPreview();
    filter->hideFilterPreview();
    EXPECT_EQ(filter->filterOperation()->className(), "TavPassthroughOperation");
    EXPECT_EQ(filter->firstFilterNode()->operationBak(), own);
    filter->showFilterPreview();
    EXPECT_EQ(filter->filterOperation(), own);
    // The backup is emptied on showing, so a later hide starts from the same state as the first.
    EXPECT_FALSE(filter->firstFilterNode()->operationBak());
    endFilter();
}

TEST_F(FilterableNodeTest, RefreshRedrawsAtOnceOnlyForFastFiltersAndFollowsColourItems)
{
    // One entry for each refresh request, holding its "synchronously" flag; the size therefore
    // counts the requests.
    std::vector<bool> synchronous;
    const auto token = std::make_shared<int>(0);
    // The callback holds a reference to the local vector, so the observer has to be removed before
    // the test returns. The token identifies it for that removal.
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification& n) { synchronous.push_back(n.objectDictionary().value("synchronously").toBool()); },
        TavCanvasRequests::TavCanvasRefreshRequest);
    for (const bool fast : {false, true}) {
        GreenFilter::fast = fast;
        const auto filter = startFilter<GreenFilter>();
        // Drops the requests that the start itself sent, so that the count below belongs to the
        // parameter change alone.
        synchronous.clear();
        filter->properties()->setIntegerForKey(50, QStringLiteral("amount"));
        // Stops the test on a wrong count, because front() on an empty vector is undefined.
        ASSERT_EQ(synchronous.size(), 1u) << fast;
        EXPECT_EQ(synchronous.front(), fast);
        EXPECT_TRUE(filter->parametersAreInvalid());

        // Any colour item's value change, not only the filter's own.
        synchronous.clear();
        const auto other = TavColorPresetItem::colorWithColor(TavColor(0.2, 0.3, 0.4, 1));
        other->properties()->setFloatForKey(0.5, QStringLiteral("a"));
        EXPECT_EQ(synchronous.size(), 1u) << fast;
        endFilter();
    }
    document->center->removeObserver(TavObjectRef(token));
}

TEST_F(FilterableNodeTest, ColourSlotsDefaultToWhiteAndResetRestoresEveryParameter)
{
    const auto filter = startFilter<GreenFilter>();
    // The filter has slots 0 and 3 but no slot 1: asking for a slot it lacks gives null, not a
    // white item.
    for (const int slot : {0, 3}) {
        const auto item = std::dynamic_pointer_cast<TavColorPresetItem>(filter->colorInSlot(slot));
        ASSERT_TRUE(item) << slot;
        EXPECT_EQ(item->color(), TavColor(1, 1, 1, 1)) << slot;
        EXPECT_TRUE(filter->defaultColorInSlot(slot)) << slot;
    }
    EXPECT_FALSE(filter->colorInSlot(1));
    // The item of slot 3 is also an object property, under the slot's number.
    EXPECT_TRUE(filter->properties()->hasObjectNamed(QStringLiteral("color3")));

    const auto unit = filter->properties()->propertyForKey(QStringLiteral("iosKeyboardUnit"));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->minimumValue(), 0);
    EXPECT_EQ(unit->maximumValue(), 7);
    EXPECT_EQ(unit->defaultValue(), 0);
    EXPECT_FALSE(unit->save());

    // The reset action works only while the image runs a filter session.
    filter->properties()->setIntegerForKey(70, QStringLiteral("amount"));
    // Changes the colour as well as the amount, so the second half can show that one reset
    // restores both kinds of parameter.
    filter->setColor(TavColorPresetItem::colorWithColor(TavColor(0, 0, 0, 1)));
    filter->reset();
    EXPECT_EQ(filter->properties()->integerForKey(QStringLiteral("amount")), 70);
    endFilter();

    // With false as the last argument the session stays open for editing, so the filter can be
    // fetched as the active one and its reset takes effect.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(GreenFilter::kClassName, false);
    const auto running = std::dynamic_pointer_cast<GreenFilter>(image->sessions().activeFilterable());
    ASSERT_TRUE(running);
    running->properties()->setIntegerForKey(70, QStringLiteral("amount"));
    running->setColor(TavColorPresetItem::colorWithColor(TavColor(0, 0, 0, 1)));
    running->reset();
    EXPECT_EQ(running->properties()->integerForKey(QStringLiteral("amount")), 10);
    EXPECT_EQ(std::dynamic_pointer_cast<TavColorPresetItem>(running->color())->color(), TavColor(1, 1, 1, 1));
    image->sessions().cancelFilter();
}

TEST_F(FilterableNodeTest, RememberedValuesReopenInTheNextFilterOfTheClass)
{
    const auto first = startFilter<GreenFilter>();
    first->properties()->setIntegerForKey(33, QStringLiteral("amount"));
    first->properties()->rememberAllValues();
    endFilter();
    const auto next = startFilter<GreenFilter>();
    EXPECT_EQ(next->properties()->integerForKey(QStringLiteral("amount")), 33);
    // Remembered values outlive the filter. Putting 10 back, the value a reset gives, keeps 33
    // from reaching filters opened by later tests.
    next->properties()->setIntegerForKey(10, QStringLiteral("amount"));
    next->properties()->rememberAllValues();
    endFilter();
}

TEST_F(FilterableNodeTest, OneFilterPerLayerAndCleanupOnce)
{
    const auto filter = startFilter<GreenFilter>();
    // The factory would build a second GreenFilter for the same layer; the layer has to keep the
    // one it already has.
    raster->startFilteringWithClass([](const TavMerger::ImagePtr& owner, const TavMerger::Ptr& layer) -> TavMerger::Ptr {
        return TavFilterable::createWithImageMerger<GreenFilter>(owner, layer);
    });
    EXPECT_EQ(raster->filterable(), filter);
    // Taken before the end, so that the node can still be asked for its operation once the filter
    // has let go of it.
    const auto node = filter->firstFilterNode();
    endFilter();
    EXPECT_FALSE(node->operation());
    // The filter has already been ended here; one more cleanup has to leave it without nodes and
    // do no harm.
    filter->cleanup();
    EXPECT_FALSE(filter->filterSelectedNode());

    // A filter without its window class says so when asked.
    const auto blur = TavFilterable::createWithImageMerger<TwoPhaseBlurFilter>(image, raster);
    EXPECT_TRUE(blur->controllerName().isEmpty());
}
