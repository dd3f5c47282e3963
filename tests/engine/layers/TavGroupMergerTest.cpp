/*
 * Builds small layer trees in memory and checks which children of a group count as connected, how
 * pass-through groups composite, and how a tree comes through dictionaries, PSD input, edits and
 * cloning. Children are attached bottom first, so index 0 is the lowest layer and expected name
 * lists read from bottom to top. The helpers that build a tree do not refresh its connections, so
 * a test calls updateConnectedMergers() before it reads connected arrays or flags that depend on
 * them. Lists are compared by name, which checks membership and order in one step.
 */
#include "engine/adjustments/TavLevelsAdjustment.h"
#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include "tests/engine/text/PhotoshopTypeFixture.h"

#include <gtest/gtest.h>

namespace {

class LayerGroupTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so every test starts with its own image
    // and an empty starting tree to add to.
    void SetUp() override
    {
        image = TavImage3::createWithSize({100, 100});
        root = image->rootLayers();
    }

    // Inserts at index numberOfMergers(), on top of what is there, so the order of calls is the
    // stacking order from bottom to top. In these tests masking 1 makes a plain layer, 2 a mask
    // and 3 a clipping mask. Both properties are set before the node joins the group. T picks the
    // node type, so add<TavLayersGroup> nests a group.
    template<class T = TavLayer3>
    std::shared_ptr<T> add(const std::shared_ptr<TavGroupMerger>& group, const QString& name, int masking = 1, bool shown = true)
    {
        auto node = TavMerger::createWithImage<T>(image);
        node->setNameQuiet(name);
        node->properties()->setIntegerForKey(masking, "masking");
        node->properties()->setBoolForKey(shown, "enabled");
        group->attachMergerAtIndex(node, group->numberOfMergers());
        return node;
    }

    // Leaves name, masking and enabled at their defaults, so tests refer to the node by the
    // returned pointer and not through names().
    std::shared_ptr<TavAdjustment2> addAdjustment(const std::shared_ptr<TavGroupMerger>& group)
    {
        auto node = TavMerger::createWithImage<TavInvertAdjustment>(image);
        group->attachMergerAtIndex(node, group->numberOfMergers());
        return node;
    }

    static QStringList names(const TavMerger::List& list)
    {
        QStringList result;
        for (const auto& m : list) result.append(m->name());
        return result;
    }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavRootLayers> root;
};

// Masks and clipping masks belong to the nearest base layer beneath them. Base at index 0 is
// hidden, so Clip and Mask at 1 and 2 drop out with it although both are enabled; Shown at 3
// starts a new run that keeps TopMask. Two of five children remain.
TEST_F(LayerGroupTest, HiddenLayerTakesItsMasksWithIt)
{
    const auto base = add(root, "Base", 1, false);
    const auto clip = add(root, "Clip", 3);
    const auto mask = add(root, "Mask", 2);
    const auto shown = add(root, "Shown");
    const auto topMask = add(root, "TopMask", 2);
    root->updateConnectedMergers();
    EXPECT_EQ(names(root->connectedMergersArray()), QStringList({"Shown", "TopMask"}));
    // Depends on stacking alone: Mask lies directly over Clip, and the answer holds although
    // neither of them is connected.
    EXPECT_TRUE(mask->isMaskOverClippingMask());
    EXPECT_FALSE(base->isConnected());
    EXPECT_TRUE(shown->hasMask());
    // The base is found even when it is hidden, so this lookup must not be limited to connected
    // children.
    EXPECT_EQ(root->baseMergerForMaskOrClippingMaskMerger(clip), base);
    EXPECT_EQ(root->baseMergerForMaskOrClippingMaskMerger(topMask), shown);
}

// Mask and Clip at indexes 0 and 1 have no base layer beneath them, so they are left out. Layer
// above them starts its own run and is not affected.
TEST_F(LayerGroupTest, MasksAtTheBottomAreNotConnected)
{
    add(root, "Mask", 2);
    add(root, "Clip", 3);
    add(root, "Layer");
    root->updateConnectedMergers();
    EXPECT_EQ(names(root->connectedMergersArray()), QStringList({"Layer"}));
}

// A group counts only if something inside it does. Hidden is itself enabled, but its one child is
// not, so it is treated like the group with no children.
TEST_F(LayerGroupTest, EmptyOrAllHiddenGroupsAreNotConnected)
{
    const auto empty = add<TavLayersGroup>(root, "Empty");
    const auto hidden = add<TavLayersGroup>(root, "Hidden");
    add(hidden, "H1", 1, false);
    const auto full = add<TavLayersGroup>(root, "Full");
    add(full, "F1");
    root->updateConnectedMergers();
    EXPECT_EQ(names(root->connectedMergersArray()), QStringList({"Full"}));
    // Full was never updated directly: the one call on the root has to work its way down into
    // nested groups.
    EXPECT_EQ(names(full->connectedMergersArray()), QStringList({"F1"}));
}

TEST_F(LayerGroupTest, AdjustmentLayerRules)
{
    // At the bottom of a normal group: nothing to adjust.
    add(root, "Below");
    const auto normal = add<TavLayersGroup>(root, "Normal");
    // A new group is pass-through by default, so blending 1 must be set to get a group that
    // composites on its own.
    normal->setBlendingQuiet(1);
    const auto a1 = addAdjustment(normal);
    // At the bottom of a pass-through group with a shown layer below it in the parent.
    const auto pass = add<TavLayersGroup>(root, "Pass");
    const auto a2 = addAdjustment(pass);
    root->updateConnectedMergers();
    // Below lies under the group in the root, but a normally blended group does not let its
    // children reach it, so a1 has nothing to act on.
    EXPECT_FALSE(normal->isMergerConnected(a1));
    EXPECT_TRUE(pass->isMergerConnected(a2));
    EXPECT_TRUE(pass->passthroughAdjustmentProcessing());
    EXPECT_FALSE(pass->useNormalBlendingInsteadOfPassthrough());
    // An enabled mask right over the group makes it a true pass-through group again.
    add(root, "GroupMask", 2);
    // Connections are worked out again with GroupMask in the tree before the flag is read.
    root->updateConnectedMergers();
    EXPECT_FALSE(pass->passthroughAdjustmentProcessing());

    // A pass-through group that is the root's lowest child.
    const auto fresh = TavImage3::createWithSize({100, 100});
    const auto lowest = TavMerger::createWithImage<TavLayersGroup>(fresh);
    fresh->rootLayers()->attachMergerAtIndex(lowest, 0);
    const auto a3 = TavMerger::createWithImage<TavLevelsAdjustment>(fresh);
    lowest->attachMergerAtIndex(a3, 0);
    const auto above = TavMerger::createWithImage<TavLayer3>(fresh);
    // This layer sits over the group at index 1, which shows that only content beneath the group
    // can give a3 something to adjust.
    fresh->rootLayers()->attachMergerAtIndex(above, 1);
    fresh->rootLayers()->updateConnectedMergers();
    EXPECT_FALSE(lowest->isMergerConnected(a3));
}

// Starts from a pass-through group whose two children are plain, then changes one thing at a time
// and puts it back, so each failed condition has a single cause. Changes to blending and fill
// opacity are seen without another updateConnectedMergers(); adding a child group needs one.
TEST_F(LayerGroupTest, PassThroughCompositesAsNormalOnlyWithPlainContent)
{
    add(root, "Below");
    const auto pass = add<TavLayersGroup>(root, "Pass");
    const auto a = add(pass, "A");
    add(pass, "B");
    root->updateConnectedMergers();
    EXPECT_TRUE(pass->isPassThrough());
    EXPECT_TRUE(pass->useNormalBlendingInsteadOfPassthrough());

    a->setBlendingQuiet(4);
    EXPECT_FALSE(pass->useNormalBlendingInsteadOfPassthrough());
    a->setBlendingQuiet(1);
    a->effects()->fillEffect()->setValueQuietForKey(0.5f, "opacity");
    EXPECT_FALSE(pass->useNormalBlendingInsteadOfPassthrough());
    // Back to full opacity, so that the nested group below is the only thing left to rule out
    // normal blending.
    a->effects()->fillEffect()->setValueQuietForKey(1, "opacity");

    const auto sub = add<TavLayersGroup>(pass, "Sub");
    add(sub, "S1");
    root->updateConnectedMergers();
    EXPECT_FALSE(pass->useNormalBlendingInsteadOfPassthrough());
    // A is the lowest child of Pass, so the search leaves the group and goes on beneath it in the
    // parent, ending at Below.
    EXPECT_EQ(pass->connectedNotMaskingMergerBelowMergerInAllGroups(a)->name(), "Below");
}

// Entries of a kind the reader does not know must survive a load and a save, in their place in the
// list, without becoming connected.
TEST_F(LayerGroupTest, DictionaryKeepsOrderAndUnknownKinds)
{
    const auto group = add<TavLayersGroup>(root, "G");
    add(group, "A");
    add(group, "B");
    QVariantMap dict = group->dictionaryValue();
    const QVariantList layers = dict.value("layers").toList();
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers[0].toMap().value("name").toString(), "A");
    EXPECT_EQ(layers[1].toMap().value("name").toString(), "B");

    const QVariantMap future{{"type", "vector-shape"}, {"identifier", "FUTURE-1"}, {"name", "V"}, {"path", QVariantList{1, 2, 3}}};
    const QVariantMap text{{"type", "text"},
                           {"identifier", "TEXT-1"},
                           {"name", "T"},
                           {"attributedString", QVariantMap{{"string", "Hi"}}},
                           {"properties", QVariantMap{{"opacity", 0.5}, {"fontSize", 12}}}};
    // Replaces the list under "layers" with A and B followed by the two new entries, which
    // therefore end up at indexes 2 and 3 when written again.
    dict.insert("layers", layers + QVariantList{future, text});
    const auto fresh = TavImage3::createWithSize({100, 100});
    const auto read = TavMerger::createWithDictionaryImage(dict, fresh);
    const auto readGroup = std::static_pointer_cast<TavGroupMerger>(read);
    EXPECT_EQ(names(readGroup->mergersArray()), QStringList({"A", "B", "V", "T"}));
    EXPECT_EQ(fresh->loadWarnings().size(), 1);
    const QVariantList written = read->dictionaryValue().value("layers").toList();
    // The whole map is compared, so keys such as "path" have to come back untouched along with the
    // type and identifier.
    EXPECT_EQ(written[2].toMap(), future);
    EXPECT_EQ(written[3].toMap().value("attributedString"), text.value("attributedString"));
    EXPECT_EQ(written[3].toMap().value("properties").toMap().value("fontSize").toInt(), 12);
    readGroup->updateConnectedMergers();
    // All four nodes are in the tree, but V and T take no part in the connected list.
    EXPECT_EQ(names(readGroup->connectedMergersArray()), QStringList({"A", "B"}));
}

// The input lists layers from top to bottom while the tree stores them from bottom to top. Five
// entries become seven nodes: Masked yields a layer and a mask over it, and the text entry yields
// two nodes called Words. The divider that closes a folder yields none.
TEST_F(LayerGroupTest, PhotoshopTreeIsReversedIntoBottomFirst)
{
    const QVariantMap divider{{"type", 3}, {"name", "</Layer group>"}};
    const QVariantMap folder{{"type", 1}, {"name", "Folder"}, {"layers", QVariantList{QVariantMap{{"type", 0}, {"name", "F1"}}, divider}}};
    const QVariantMap textEntry = PhotoshopTypeEntry().layerEntry("Words");
    const QVariantMap masked{{"type", 0}, {"name", "Masked"}, {"mask", QVariantMap{{"enabled", 1}, {"dataPath", "m.raw"}}}};
    const QVariantMap document{{"layers", QVariantList{QVariantMap{{"type", 0}, {"name", "Top"}}, folder, textEntry, masked,
                                                       QVariantMap{{"type", 0}, {"name", "Bottom"}}}}};
    const auto psdRoot = TavMerger::createWithPSDDictionarySrcFormatImage<TavRootLayers>(document, 5, image);
    // The indexes used below follow from this order: 2 is the mask, 3 the text node, 4 the layer
    // made from the same entry, 5 the folder.
    EXPECT_EQ(names(psdRoot->mergersArray()), QStringList({"Bottom", "Masked", "Mask", "Words", "Words", "Folder", "Top"}));
    const auto folderNode = std::static_pointer_cast<TavGroupMerger>(psdRoot->mergerAtIndex(5));
    EXPECT_EQ(names(folderNode->mergersArray()), QStringList({"F1"}));
    EXPECT_TRUE(psdRoot->mergerAtIndex(2)->isMask());
    const auto text = psdRoot->mergerAtIndex(3);
    EXPECT_TRUE(text->isTextType());
    // Of the two nodes made from one text entry only the layer above is enabled, so the words do
    // not show twice.
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(text->isSelected());
    EXPECT_TRUE(psdRoot->mergerAtIndex(4)->isLayerType());
    EXPECT_TRUE(psdRoot->mergerAtIndex(4)->isEnabled());

    // A document without a "layers" list still gets one layer, named Background and already
    // selected.
    const auto flat = TavMerger::createWithPSDDictionarySrcFormatImage<TavRootLayers>({{"containsAlpha", false}}, 5, image);
    ASSERT_EQ(flat->numberOfMergers(), 1);
    EXPECT_EQ(flat->mergerAtIndex(0)->name(), "Background");
    EXPECT_TRUE(flat->mergerAtIndex(0)->isSelected());
}

TEST_F(LayerGroupTest, TreeEditsAndWalks)
{
    const auto a = add(root, "A");
    const auto g = add<TavLayersGroup>(root, "G");
    const auto inner = add(g, "Inner", 1, false);
    const auto past = TavMerger::createWithImage<TavLayer3>(image);
    past->setNameQuiet("Past");
    // Index 99 lies far beyond the two children present, so the node is placed on top, at index 2,
    // instead of being refused.
    root->attachMergerAtIndex(past, 99);
    EXPECT_EQ(root->topMostMerger(), past);
    EXPECT_TRUE(past->dirtyAllAfterReconnect());
    // The walk lists a group's children before the group itself, so Inner comes ahead of G.
    EXPECT_EQ(names(root->allDescendants()), QStringList({"A", "Inner", "G", "Past"}));
    EXPECT_EQ(names(root->allEnabledDescendants()), QStringList({"A", "Inner", "G", "Past"}));
    root->updateConnectedMergers();
    // G is missing along with Inner, as a group with only hidden children is not connected.
    EXPECT_EQ(names(root->allConnectedDescendants()), QStringList({"A", "Past"}));
    root->deleteMerger(g);
    EXPECT_EQ(names(root->mergersArray()), QStringList({"A", "Past"}));
    // The test still holds inner, so the node outlives its removal; its link to the group must be
    // cleared so that it does not point at a parent it no longer has.
    EXPECT_EQ(inner->groupMerger(), nullptr);
    const auto copy = std::static_pointer_cast<TavGroupMerger>(root->clone());
    EXPECT_EQ(names(copy->mergersArray()), QStringList({"A", "Past"}));
    // A clone needs identifiers of its own, and its children must point to the copy as their
    // parent, not to the root they were copied from.
    EXPECT_NE(copy->mergerAtIndex(0)->identifier(), a->identifier());
    EXPECT_EQ(copy->mergerAtIndex(0)->groupMerger(), copy.get());
}

}  // namespace
