// Undo steps restore the layer state of their document, keep their names through undo and redo,
// survive exceptions, and the whole-document step sets the canvas size before the layers.

#include "ActiveDocumentStandIn.h"
#include "LayerTreeFixture.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavUndoHooks.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/layers/TavCanvasRequests.h"

#include <QJsonObject>

#include <stdexcept>

namespace {

using Documents = ActiveDocumentStandIn;

class UndoStepsTest : public LayerTreeTest {
protected:
    UndoStepsTest()
    {
        // Default member initializers run before this body, so documents already exists although
        // it is declared further down; image comes from the base class.
        documents->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(documents);
    }
    // The destructor also runs when an assertion ends a test early, so the process-wide controller
    // does not outlast the fixture.
    ~UndoStepsTest() override { TavDocumentControllerInterface::setSharedDocumentController(nullptr); }

    TavUndoManager& undo() { return *image->undoManager(); }
    // Selects exactly these layers.
    void selectOnly(const MergerList& layers)
    {
        // Clearing the whole tree first makes the result independent of the earlier selection; an
        // empty list leaves nothing selected.
        for (const auto& node : image->rootLayers()->allDescendants()) node->deselect();
        for (const auto& node : layers) node->select();
    }
    // A command that selects `after` and sets the group's expansion; its inverse selects `stray`
    // while it runs (as inverse operations that activate layers do), then registers itself again.
    void selectCommand(const MergerList& after, const std::shared_ptr<TavLayersGroup>& group, bool expand, const MergerPtr& stray,
                       const QString& title)
    {
        // The guard comes before any change, so the step records the old selection and expansion.
        // The new state is recorded by the finalize at the end, after the changes.
        TavUndoStepGuard step(image);
        const MergerList before = image->selectedLayers();
        const bool wasExpanded = group->isExpanded();
        undo().registerUndoWithTargetHandler(image, [this, before, group, wasExpanded, stray, title](const std::shared_ptr<TavImage3>&) {
            selectCommand(before, group, wasExpanded, stray, title);
            // This runs after the inner command has finalized, so the stray layer is in neither
            // recorded state. Undoing to a would leave a and c selected if nothing restored the
            // recorded selection afterwards.
            stray->select();
        });
        selectOnly(after);
        expand ? group->expand() : group->deexpand();
        step.finalizeWithTitleAuxData(title);
    }

    std::shared_ptr<Documents> documents = std::make_shared<Documents>();
    // Held for the whole test because the hooks put the recorded layer state back around undo and
    // redo; the tests never call them directly.
    std::shared_ptr<TavUndoHooks> hooks = TavUndoHooks::create();
};

}  // namespace

TEST_F(UndoStepsTest, UndoAndRedoRestoreSelectionAndExpansion)
{
    const auto a = layer("a");
    const auto g = group("g", nullptr, false);
    const auto b = layer("b", g);
    const auto c = layer("c");
    selectOnly({a});
    selectCommand({b}, g, true, c, "Select B");
    // The registration opened a group that closes with the event, so the turn has to end before
    // the step is complete and can be undone.
    endTurn();
    ASSERT_EQ(undoTitle(), "Select B");

    // From the second cycle on, the inverses are ones registered by an earlier undo or redo and
    // not by the original command, so a state or title lost on the way shows up here.
    for (int cycle = 0; cycle < 3; ++cycle) {
        undo().undo();
        EXPECT_EQ(image->selectedLayersIdentifiers(), QStringList{a->identifier()}) << cycle;
        EXPECT_EQ(image->expandedGroupsIdentifiers(), QStringList{}) << cycle;
        EXPECT_EQ(details::redoTitle(undo()), "Select B");
        undo().redo();
        EXPECT_EQ(image->selectedLayersIdentifiers(), QStringList{b->identifier()}) << cycle;
        EXPECT_EQ(image->expandedGroupsIdentifiers(), QStringList{g->identifier()}) << cycle;
        EXPECT_EQ(undoTitle(), "Select B");
    }

    // While a step is being removed to merge with the next one, the hooks stay out of the way.
    details::startRemovingUndo(undo());
    undo().undo();
    details::finishRemovingUndo(undo());
    // With the hooks idle, only the inverse's own effect remains: it selects a, then adds the
    // stray c. In the cycles above the same inverse ended with a alone.
    EXPECT_EQ(image->selectedLayersIdentifiers(), (QStringList{a->identifier(), c->identifier()}));
}

// The active layer follows the restored selection, and is already in place when the layers panel
// hears of the change.
TEST_F(UndoStepsTest, RestoredLayerStateLeavesTheActiveLayerOfItsSelection)
{
    const auto a = layer("a");
    const auto g = group("g");
    const auto b = layer("b", g);
    const auto id = [](const MergerPtr& m) { return m->identifier(); };
    const struct {
        const char* name;
        MergerList before;
        QStringList restored;
        // A layer is active only when exactly one is restored; with several or none the expected
        // value is null.
        MergerPtr active;
    } cases[] = {
        {"one to another", {a}, {id(b)}, b},
        {"several to one", {a, b, g}, {id(g)}, g},
        {"one to several", {b}, {id(a), id(b)}, nullptr},
        {"one to none", {a}, {}, nullptr},
        {"none to one", {}, {id(a)}, a},
    };
    MergerPtr activeWhenTreeChanged;
    // The token only gives the observer an identity, so that it can be removed again at the end.
    const auto token = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification&) { activeWhenTreeChanged = image->activeLayer(); }, TavMerger::TavLayerTreeDidChange);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selectOnly(c.before);
        // Starting from a makes the four cases that expect another value fail as well if no
        // notification arrives.
        activeWhenTreeChanged = a;
        image->updateFromUndoDetails(QVariantMap{{"selected", c.restored}, {"expanded", QStringList{}}});
        EXPECT_EQ(image->activeLayer(), c.active);
        EXPECT_EQ(activeWhenTreeChanged, c.active);
    }
    // The observer refers to local variables and the default center outlives this test, so it must
    // be gone before the function returns.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
}

TEST_F(UndoStepsTest, UndoingAPlainTextStepClearsSelectionAndExpansion)
{
    const auto g = group("g");
    const auto a = layer("a", g);
    selectOnly({a});
    // The inverse does nothing, so the clearing comes from the step's name: plain text carries no
    // recorded lists, and missing lists are restored as empty ones.
    undo().registerUndoWithTargetHandler(image, [](const std::shared_ptr<TavImage3>&) {});
    undo().setActionName("Plain");
    endTurn();
    undo().undo();
    EXPECT_TRUE(image->selectedLayersIdentifiers().isEmpty());
    EXPECT_TRUE(image->expandedGroupsIdentifiers().isEmpty());
}

TEST_F(UndoStepsTest, StepsOnAnotherDocumentRecordThatDocumentsLayers)
{
    const auto a = layer("a");
    selectOnly({a});
    const auto other = TavImage3::createWithSize({16, 16});
    const auto otherLayer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(other, TavRect(0, 0, 16, 16), TavColor(0, 0, 0, 0), 5);
    other->rootLayers()->attachMergerAtIndex(otherLayer, 0);
    otherLayer->select();
    // The active image has its own layer selected, so a snapshot taken from the wrong document
    // would hold that layer's identifier and not this one.
    const QVariantMap expected{{"selected", QStringList{otherLayer->identifier()}}, {"expanded", QStringList{}}};

    // Through the owning image, and through the manager alone while the active image is another.
    const std::function<void(TavUndoManager&)> prepares[] = {
        [&](TavUndoManager& manager) { details::prepareToUndo(manager, other); },
        [](TavUndoManager& manager) { details::prepareToUndo(manager); },
    };
    for (const auto& prepare : prepares) {
        TavUndoManager& manager = *other->undoManager();
        prepare(manager);
        manager.registerUndoWithTargetHandler(other, [](const std::shared_ptr<TavImage3>&) {});
        details::finalizeUndoWithTitleImageAuxData(manager, "Export", other, std::nullopt);
        EXPECT_EQ(QJsonObject::fromVariantMap(*details::undoDetails(manager)), QJsonObject::fromVariantMap(expected));
        // Ending the turn closes this step, so the second way of preparing gets a step of its own.
        endTurn();
    }
}

TEST_F(UndoStepsTest, AnExceptionInsideAStepLeavesNoLevelOpen)
{
    const auto a = layer("a");
    // A command's step alone, and one with the undo grouping it opens.
    for (const char* groupingFrom : {static_cast<const char*>(nullptr), "a grouped command"}) {
        // The group an event's first registration opens closes with the event: compare between events.
        endTurn();
        const int level = undo().groupingLevel();
        EXPECT_THROW(
            {
                TavUndoStepGuard step(image, groupingFrom);
                undo().registerUndoWithTargetHandler(image, [](const std::shared_ptr<TavImage3>&) {});
                throw std::runtime_error("command failed");
            },
            std::runtime_error);
        // Unwinding destroys the guard without a finalize, so its destructor has to clear the
        // prepared state and, in the second pass, close the grouping it opened.
        EXPECT_FALSE(details::isPreparedToUndo(undo()));
        endTurn();
        EXPECT_EQ(undo().groupingLevel(), level) << (groupingFrom ? groupingFrom : "no grouping");
    }
    // Were a level still open, this command would count as nested and its title would be dropped
    // in favour of an outer one.
    selectCommand({a}, group("g"), false, a, "Next");
    endTurn();
    EXPECT_EQ(undoTitle(), "Next") << "the next step is named by its own command";
}

TEST_F(UndoStepsTest, AWholeDocumentStepWhoseUndoFailsPartWayClosesItsLevel)
{
    const TavSize oldSize(1000, 500), newSize(2000, 1000);
    image->setSize(oldSize);
    {
        TavUndoStepGuard step(image, "a resize");
        // Inverses run in reverse order of registration: fullUndoStart first, then the one that
        // throws. This fullUndoEnd is never reached, so it cannot be what closes the step.
        undo().registerUndoWithTargetHandler(image, [newSize](const std::shared_ptr<TavImage3>& img) { img->fullUndoEnd(newSize); });
        undo().registerUndoWithTargetHandler(image, [](const std::shared_ptr<TavImage3>&) { throw std::runtime_error("a layer's inverse failed"); });
        undo().registerUndoWithTargetHandler(image, [oldSize](const std::shared_ptr<TavImage3>& img) { img->fullUndoStart(oldSize); });
        image->setSize(newSize);
        step.finalizeWithTitleAuxData("Image Size");
    }
    endTurn();
    // The exception reaches the caller of undo(), yet the prepared state, the grouping level and
    // the operating flag must all be back at rest afterwards.
    EXPECT_THROW(undo().undo(), std::runtime_error);
    EXPECT_FALSE(details::isPreparedToUndo(undo()));
    EXPECT_EQ(undo().groupingLevel(), 0);
    EXPECT_FALSE(image->isOperating());
    const auto a = layer("a");
    selectCommand({a}, group("g"), false, a, "Next");
    endTurn();
    EXPECT_EQ(undoTitle(), "Next") << "the next step is named by its own command";
}

TEST_F(UndoStepsTest, WholeDocumentStepSetsTheSizeBeforeTheLayers)
{
    const TavSize oldSize(1000, 500), newSize(2000, 1000);
    std::vector<TavSize> sizesSeenByLayers;
    int fits = 0;
    documents->center->addObserverSelectorNameObject(TavObjectRef(hooks), [&](const TavNotification&) { ++fits; },
                                                     TavCanvasRequests::TavCanvasScaleToFitRequest);
    // Stands for the layers' full-content inverses: records the canvas size when it runs.
    std::function<void(const std::shared_ptr<TavImage3>&)> layersInverse = [&](const std::shared_ptr<TavImage3>& img) {
        // The size is read at the moment the inverse runs, which shows whether the canvas was
        // resized before the layers or after them.
        sizesSeenByLayers.push_back(img->size());
        // Registering itself again keeps the inverse in the step for every later undo and redo. It
        // has to be a named std::function because a lambda cannot refer to itself.
        img->undoManager()->registerUndoWithTargetHandler(img, layersInverse);
    };
    image->setSize(oldSize);
    {
        TavUndoStepGuard step(image);
        // The three inverses share one group, so a single undo() runs them all.
        undo().beginUndoGrouping();
        // Registered first, so it runs last on undo. Its size is for the opposite direction: the
        // canvas stays at 1000 by 500 after the undo, and the redo brings back 2000 by 1000 before
        // the layers run.
        undo().registerUndoWithTargetHandler(image, [newSize](const std::shared_ptr<TavImage3>& img) { img->fullUndoEnd(newSize); });
        undo().registerUndoWithTargetHandler(image, layersInverse);
        // Registered last, so it runs first on undo and sets 1000 by 500 before the layers'
        // inverse looks at the canvas.
        undo().registerUndoWithTargetHandler(image, [oldSize](const std::shared_ptr<TavImage3>& img) { img->fullUndoStart(oldSize); });
        image->setSize(newSize);
        undo().endUndoGrouping();
        step.finalizeWithTitleAuxData("Image Size");
    }
    for (int cycle = 0; cycle < 3; ++cycle) {
        undo().undo();
        EXPECT_EQ(image->size(), oldSize);
        EXPECT_EQ(details::redoTitle(undo()), "Image Size");
        undo().redo();
        EXPECT_EQ(image->size(), newSize);
        EXPECT_EQ(undoTitle(), "Image Size");
        EXPECT_FALSE(image->isOperating());
    }
    // Each cycle adds the old size on undo and the new one on redo. Had the layers run before the
    // resize, the first undo would have recorded 2000 by 1000 and the pairs would be swapped.
    EXPECT_EQ(sizesSeenByLayers, (std::vector<TavSize>{oldSize, newSize, oldSize, newSize, oldSize, newSize}));
    // One scale-to-fit request for each undo and each redo: three cycles of two.
    EXPECT_EQ(fits, 6);
    EXPECT_FALSE(details::isPreparedToUndo(undo()));
    EXPECT_FALSE(image->properties()->boolForKey("symmEnabled"));

    // Outside undo and redo the pair names its own step.
    image->fullUndoStart(oldSize);
    // No guard surrounds these two calls, so the title must come from the pair itself. Inside undo
    // and redo the same pair left "Image Size" in place.
    image->fullUndoEnd(oldSize);
    endTurn();
    EXPECT_EQ(undoTitle(), "Resize Image 2");
}
