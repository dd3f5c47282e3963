// Property undo and modal editing, over the undo manager of an image.

#include "tests/engine/properties/TavPropertiesTestSupport.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "platform/TavUndoManager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace proptest;

namespace {

// A document, and a layer-like owner whose set registers undo for every change.
struct Fixture {
    // Must stay declared above undo: members initialise in declaration order, and undo
    // dereferences this image.
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<TavProperties> set;
    TavUndoManager& undo = *image->undoManager();

    Fixture()
    {
        owner->addUndo = true;
        set = owner->makeSet();
        // The image supplies the undo manager. A set without one still changes its values but
        // records nothing.
        set->setImage(image);
        // Both levels start at 0, which later tests rely on when they undo a first edit and expect
        // 0.
        set->addPropertyWithKey(level("Opacity"), "opacity");
        set->addPropertyWithKey(level("Blending"), "blending");
    }
    // The end of the current event-loop turn closes a group opened by a registration.
    void endTurn() { QCoreApplication::processEvents(); }
    int steps()
    {
        // Counting is not a pure read: it ends the turn first, so a group still open is closed and
        // counted.
        endTurn();
        return undo.undoStepCount();
    }
};

}  // namespace

TEST(TavPropertyUndo, ADragOfOneKeyIsOneStep)
{
    Fixture f;
    // Sets a starting value of 10 and drops its step, so the drag has a value other than 0 to
    // return to and an empty stack to count from.
    f.set->setFloatForKey(10, "opacity");
    f.endTurn();
    f.undo.removeAllActions();
    for (float v : {20.f, 30.f, 40.f}) {
        f.set->setFloatForKey(v, "opacity");
        // Each edit gets its own turn, so the merge has to work across groups that are already
        // closed.
        f.endTurn();
    }
    // The merged step keeps the oldest old value and the newest new one: undo goes from 40
    // straight to 10, not to 30, and redo goes straight back to 40.
    EXPECT_EQ(f.steps(), 1);
    f.undo.undo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 10);
    EXPECT_TRUE(f.undo.canRedo());
    f.undo.redo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 40);
    EXPECT_EQ(f.steps(), 1);
    // And again, through another cycle.
    f.undo.undo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 10);
    f.undo.redo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 40);
}

TEST(TavPropertyUndo, EditsWithinOneEventLoopTurnMergeToo)
{
    Fixture f;
    // No turn ends between these edits, and opacity was never set before, so the single undo lands
    // on 0.
    for (float v : {20.f, 30.f, 40.f}) f.set->setFloatForKey(v, "opacity");
    EXPECT_EQ(f.steps(), 1);
    f.undo.undo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 0);
}

TEST(TavPropertyUndo, AnotherKeyOrAnotherSetStartsANewStep)
{
    Fixture f;
    f.set->setFloatForKey(10, "opacity");
    f.set->setFloatForKey(3, "blending");
    // Only the latest step can be continued. This edit has the same key as the first, but blending
    // lies between them, so the count is 3 rather than 2.
    f.set->setFloatForKey(20, "opacity");
    EXPECT_EQ(f.steps(), 3);

    Fixture g;
    auto otherOwner = std::make_shared<Owner>();
    otherOwner->addUndo = true;
    auto other = otherOwner->makeSet();
    // Both sets record on the same image and use the same key, which leaves the set itself as the
    // only difference between the two edits.
    other->setImage(g.image);
    other->addPropertyWithKey(level("Opacity"), "opacity");
    g.set->setFloatForKey(10, "opacity");
    other->setFloatForKey(10, "opacity");
    EXPECT_EQ(g.steps(), 2);
}

TEST(TavPropertyUndo, AnUndoBetweenTwoEditsPreventsTheMerge)
{
    Fixture f;
    f.set->setFloatForKey(10, "blending");
    f.set->setFloatForKey(10, "opacity");
    // Takes back opacity 10 and leaves the blending step. The next opacity edit then adds a step
    // of its own, 1 + 1 = 2; if it were treated as continuing the undone one, the count would stay
    // at 1.
    f.undo.undo();
    f.set->setFloatForKey(30, "opacity");
    EXPECT_EQ(f.steps(), 2);
}

TEST(TavPropertyUndo, ActionNameIsTheStepJSON)
{
    Fixture f;
    f.set->setFloatForKey(10, "opacity");
    // Read without ending the turn: the name is already in place while the group is still open.
    const auto json = details::dictFromJSONString(f.undo.undoActionName());
    ASSERT_TRUE(json.has_value());
    // The title is the property's display name, not its key "opacity".
    EXPECT_EQ(json->value("title").toString(), "Opacity");
    EXPECT_TRUE(json->value("undoDetails").canConvert<QVariantMap>());
    EXPECT_TRUE(json->value("redoDetails").canConvert<QVariantMap>());
    const QVariantMap aux = json->value("auxData").toMap();
    // This string names the set and the key, so a step can be matched to the property it changed.
    EXPECT_EQ(aux.value("undoPropertyDetails").toString(), f.set->undoActionStringForKey("opacity"));
    EXPECT_EQ(details::undoTitle(f.undo), "Opacity");
    // The undone step's redo keeps the name.
    f.undo.undo();
    EXPECT_EQ(details::redoTitle(f.undo), "Opacity");
}

TEST(TavPropertyUndo, StepIdentityUsesTheSetIdentifierNotItsAddress)
{
    Fixture f;
    // Taken now because the set is gone by the time it is compared.
    const QString signature = f.set->undoActionStringForKey("opacity");
    const QJsonObject identity = QJsonDocument::fromJson(signature.toUtf8()).object();
    EXPECT_EQ(identity.value("properties").toString(), f.set->identifier());
    EXPECT_EQ(identity.value("key").toString(), "opacity");

    // A set made after another was freed never continues the freed set's step.
    f.set->setFloatForKey(10, "opacity");
    f.set.reset();
    // The owner's pointer is weak, so clearing it as well leaves the test holding nothing of the
    // first set, and its memory may be reused for the next one.
    f.owner->set.reset();
    auto owner2 = std::make_shared<Owner>();
    owner2->addUndo = true;
    auto set2 = owner2->makeSet();
    set2->setImage(f.image);
    set2->addPropertyWithKey(level("Opacity"), "opacity");
    EXPECT_NE(set2->undoActionStringForKey("opacity"), signature);
    set2->setFloatForKey(20, "opacity");
    // The freed set's step stays on the stack, so the new edit makes two. A merge would have left
    // one.
    EXPECT_EQ(f.steps(), 2);
}

TEST(TavPropertyUndo, ModalEditingAppliesAsOneStep)
{
    Fixture f;
    f.set->setObjectWithName(std::make_shared<Item>(1), "brush");
    f.set->setFloatForKey(10, "opacity");
    f.set->setFloatForKey(1, "blending");
    f.endTurn();
    f.undo.removeAllActions();

    // Takes the snapshot that apply and cancel go back to: opacity 10, blending 1 and brush 1.
    f.set->prepareModalEditing();
    EXPECT_TRUE(f.set->isModalEditing());
    for (float v : {20.f, 30.f, 40.f}) f.set->setFloatForKey(v, "opacity");
    f.set->setFloatForKey(2, "blending");
    f.set->setObjectWithName(std::make_shared<Item>(2), "brush");
    // The owner still asks for undo, yet no edit made during modal editing reaches the stack.
    EXPECT_EQ(f.steps(), 0);

    bool sawApplying = false;
    // Cleared just before applying, so the count below covers only the changes that apply itself
    // makes.
    f.owner->calls.clear();
    f.set->applyModalEditingWithUndoTitle("Adjust");
    EXPECT_FALSE(f.set->applyingModalEditing());
    EXPECT_FALSE(f.set->isModalEditing());
    EXPECT_EQ(f.steps(), 1);
    EXPECT_EQ(details::undoTitle(f.undo), "Adjust");
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 40);
    EXPECT_FLOAT_EQ(f.set->floatForKey("blending"), 2);
    EXPECT_EQ(numberOf(f.owner->brush), 2);
    // The delegate saw every value change twice: back to the snapshot, then to the edit.
    EXPECT_EQ(f.owner->count("did", "opacity"), 2);
    (void)sawApplying;

    // One undo takes back both levels and the object, since they were all recorded under the one
    // title.
    f.undo.undo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 10);
    EXPECT_FLOAT_EQ(f.set->floatForKey("blending"), 1);
    EXPECT_EQ(numberOf(f.owner->brush), 1);
    f.undo.redo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 40);
    EXPECT_EQ(numberOf(f.owner->brush), 2);
}

TEST(TavPropertyUndo, ApplyingFlagIsVisibleToTheDelegate)
{
    struct Watcher : Owner {
        std::vector<bool> applying;
        void propertyChanged(const QString& key) override
        {
            // Samples the flag at the moment of each notification; after apply returns it is
            // already false again.
            if (auto s = set.lock()) applying.push_back(s->applyingModalEditing());
            Owner::propertyChanged(key);
        }
    };
    auto image = TavImage3::createWithSize({8, 8});
    auto owner = std::make_shared<Watcher>();
    auto set = owner->makeSet();
    set->setImage(image);
    set->addPropertyWithKey(level("L"), "l");
    set->prepareModalEditing();
    set->setFloatForKey(5, "l");
    set->applyModalEditingWithUndoTitle("T");
    // The first entry is the modal edit to 5. The other two come from apply, which goes back to 0
    // and then to 5 again with the flag raised.
    EXPECT_EQ(owner->applying, (std::vector<bool>{false, true, true}));
}

TEST(TavPropertyUndo, CancelRestoresValuesAndObjectsWithoutAStep)
{
    Fixture f;
    f.set->setObjectWithName(std::make_shared<Item>(1), "brush");
    f.set->setFloatForKey(10, "opacity");
    f.set->setFloatForKey(1, "blending");
    // The setup steps stay on the stack here, so the test compares against this count instead of
    // zero.
    const int before = f.steps();

    f.set->prepareModalEditing();
    f.set->setFloatForKey(50, "opacity");
    f.set->setFloatForKey(4, "blending");
    f.set->setObjectWithName(std::make_shared<Item>(7), "brush");
    // No object had this name at the snapshot, so cancelling has to bring it back to null, not
    // merely swap one item for another.
    f.set->setObjectWithName(std::make_shared<Item>(8), "colorItem");
    f.set->cancelModalEditing();
    EXPECT_FALSE(f.set->isModalEditing());
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 10);
    EXPECT_FLOAT_EQ(f.set->floatForKey("blending"), 1);
    EXPECT_EQ(numberOf(f.owner->brush), 1);
    EXPECT_EQ(f.owner->colorItem, nullptr);
    EXPECT_EQ(f.steps(), before);
}

TEST(TavPropertyUndo, ClearKeepsTheEditWithoutAStep)
{
    Fixture f;
    f.set->setFloatForKey(10, "opacity");
    const int before = f.steps();
    f.set->prepareModalEditing();
    f.set->setFloatForKey(60, "opacity");
    // Ends modal editing without going back to the snapshot, so 60 stays while the stack still
    // holds only the step that set 10.
    f.set->clearModalEditing();
    EXPECT_FALSE(f.set->isModalEditing());
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 60);
    EXPECT_EQ(f.steps(), before);
    // Editing records steps again afterwards.
    f.set->setFloatForKey(70, "blending");
    // The edit uses another key than the recorded opacity step, so it cannot merge into it and the
    // count must grow by one.
    EXPECT_EQ(f.steps(), before + 1);
}

TEST(TavPropertyUndo, WithoutAnImageOrUndoManagerNothingIsRecordedButValuesChange)
{
    auto owner = std::make_shared<Owner>();
    owner->addUndo = true;
    auto set = owner->makeSet();
    set->addPropertyWithKey(level("L"), "l");
    EXPECT_TRUE(set->setFloatForKey(12, "l"));
    EXPECT_FLOAT_EQ(set->floatForKey("l"), 12);
    // Undo is requested explicitly here, but with no manager to record it the update is still
    // applied.
    set->updateValuesFromDictionaryAddUndoUndoTitleQuiet({{"l", 13}}, true, "T", false);
    EXPECT_FLOAT_EQ(set->floatForKey("l"), 13);
    set->prepareModalEditing();
    set->setFloatForKey(14, "l");
    set->applyModalEditingWithUndoTitle("T");
    EXPECT_FLOAT_EQ(set->floatForKey("l"), 14);

    // The second way to have no manager: the set has an image, but that image returns null for it.
    auto preview = TavImage3::createForBrushPreviewWithSize({8, 8});
    EXPECT_EQ(preview->undoManager(), nullptr);
    set->setImage(preview);
    EXPECT_TRUE(set->setFloatForKey(15, "l"));
    EXPECT_FLOAT_EQ(set->floatForKey("l"), 15);
}

TEST(TavPropertyUndo, DisabledRegistrationRecordsNothing)
{
    Fixture f;
    f.undo.disableUndoRegistration();
    f.set->setFloatForKey(33, "opacity");
    // Covers the bulk path as well as the single-key edit above, since each registers undo in its
    // own way.
    f.set->updateValuesFromDictionaryAddUndoUndoTitleQuiet({{"blending", 2}}, true, "T", false);
    f.undo.enableUndoRegistration();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 33);
    EXPECT_FLOAT_EQ(f.set->floatForKey("blending"), 2);
    EXPECT_EQ(f.steps(), 0);
    EXPECT_FALSE(details::isPreparedToUndo(f.undo));
}

TEST(TavPropertyUndo, BulkUpdateIsOneStepWithRedo)
{
    Fixture f;
    f.owner->addUndo = false;  // only the bulk step
    // Not recorded, because the owner's flag is off; it gives the bulk undo a value of 10 to
    // return to.
    f.set->setFloatForKey(10, "opacity");
    f.set->updateValuesFromDictionaryAddUndoUndoTitleQuiet({{"opacity", 80}, {"blending", 5}}, true, "Paste Style", false);
    EXPECT_EQ(f.steps(), 1);
    EXPECT_EQ(details::undoTitle(f.undo), "Paste Style");
    // A bulk step covers several keys and carries no auxData, unlike the step of a single-key
    // edit.
    EXPECT_FALSE(details::undoAuxData(f.undo).has_value());
    f.undo.undo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 10);
    EXPECT_FLOAT_EQ(f.set->floatForKey("blending"), 0);
    f.undo.redo();
    EXPECT_FLOAT_EQ(f.set->floatForKey("opacity"), 80);
    EXPECT_FLOAT_EQ(f.set->floatForKey("blending"), 5);
    EXPECT_EQ(details::undoTitle(f.undo), "Paste Style");
}

TEST(TavPropertyUndo, RemovingFlagOnlyRecordsTheOldValue)
{
    Fixture f;
    auto p = f.set->propertyForKey("opacity");
    f.set->setFloatForKey(25, "opacity");
    details::startRemovingUndo(f.undo);
    EXPECT_TRUE(details::isRemovingUndo(f.undo));
    ValueChangeCounter counter;
    f.owner->calls.clear();
    // While the flag is up, the set call stores the 5 as the old value, leaves the current 25
    // alone, notifies nobody and returns false.
    EXPECT_FALSE(f.set->setFloatForKey(5, "opacity"));
    details::finishRemovingUndo(f.undo);
    EXPECT_FLOAT_EQ(p->value(), 25);
    EXPECT_FLOAT_EQ(p->oldValue(), 5);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(f.owner->calls.empty());
    // Moves the stored old value into the current one, 25 to 5, again without a change
    // notification.
    f.set->quietlyRestoreOldValueForKey("opacity");
    EXPECT_FLOAT_EQ(p->value(), 5);
    EXPECT_EQ(counter.count(), 0);
}

TEST(TavPropertyUndo, UndoClosuresDoNotOutliveTheirSet)
{
    Fixture f;
    f.set->setFloatForKey(10, "opacity");
    f.endTurn();
    f.set.reset();
    f.owner->set.reset();
    // The step is still on the stack, so this runs a closure whose set no longer exists.
    f.undo.undo();  // the set has gone: nothing is called
    SUCCEED();
}
