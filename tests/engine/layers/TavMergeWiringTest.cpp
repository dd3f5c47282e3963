/*
 * Builds small layer trees on a 64 x 64 image, wires them, and compares the inputs and operation
 * class of the resulting merge nodes. Masking and blending are set while the tree is built, then
 * rebuild() reconnects it from the root, and the checks read the graph by node identity. Later
 * additions lie above earlier ones, so the order of the add() calls decides what merges onto what.
 * The parameterised tests at the end reuse the same fixture to check the opacity handed to a merge
 * operation.
 */
#include "tests/engine/layers/TestContentLayer.h"

#include "engine/gpu/TavAverageMergeOperation.h"
#include "engine/gpu/TavClearOperation.h"
#include "engine/gpu/TavDissolveMergeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughDissolveOperation.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavSumAndClipMergeOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavException.h"

#include <gtest/gtest.h>

namespace {

using ContentLayer = TestContentLayer;

// Gives each test its own image and root group, so no wiring carries over between tests.
class MergeWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = TavImage3::createWithSize({64, 64});
        root = image->rootLayers();
    }
    // The flag is static on TavMerger and outlives a test, so it is reset here even when a test
    // has failed.
    void TearDown() override { TavMerger::setAnimationWindowOpen(false); }

    // Appends a layer on top of the group. Masking 1 is a normal layer, 2 a mask and 3 a clipping
    // mask; the last two belong to the nearest normal layer below them.
    std::shared_ptr<ContentLayer> add(const std::shared_ptr<TavGroupMerger>& group, const QString& name, int masking = 1)
    {
        auto node = TavMerger::createWithImage<ContentLayer>(image);
        node->setNameQuiet(name);
        node->properties()->setIntegerForKey(masking, "masking");
        group->attachMergerAtIndex(node, group->numberOfMergers());
        return node;
    }
    // Blending 1 makes a group that composites as a unit, 28 a pass-through group.
    std::shared_ptr<TavLayersGroup> addGroup(const std::shared_ptr<TavGroupMerger>& parent, const QString& name, int blending)
    {
        auto group = TavMerger::createWithImage<TavLayersGroup>(image);
        group->setNameQuiet(name);
        group->setBlendingQuiet(blending);
        parent->attachMergerAtIndex(group, parent->numberOfMergers());
        return group;
    }
    // Needed after the tree or a wiring property has changed. Unlike a plain connectNodes(),
    // reconnecting replaces the existing wiring.
    void rebuild() { root->reconnectNodes(); }
    static TavNode3::List inputs(const TavMerger::Ptr& layer) { return layer->mergeNode()->childNodes(); }
    // Builds the child list in input order and leaves out a null node, as a merge node's children
    // have no gap for a missing input: expected(nullptr, x) is just {x}.
    static TavNode3::List expected(const std::shared_ptr<TavNode3>& input1, const std::shared_ptr<TavNode3>& input2)
    {
        TavNode3::List list;
        for (const auto& node : {input1, input2}) {
            if (node) list.push_back(node);
        }
        return list;
    }
    // The factory stands for the operation's class, so comparing factories compares classes
    // without looking at the operation objects.
    static TavMerger::OperationFactory operationOf(const std::shared_ptr<TavNode3>& node) { return node->operation()->factory(); }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavRootLayers> root;
};

// A base layer with two masks, a clipping mask with a mask of its own, a second clipping mask
// and a normal layer on top, inside a group that is not pass-through.
TEST_F(MergeWiringTest, MasksAndClippingMasksFeedTheirBase)
{
    const auto group = addGroup(root, "G", 1);
    const auto b = add(group, "B");
    const auto m1 = add(group, "M1", 2);
    const auto m2 = add(group, "M2", 2);
    const auto c1 = add(group, "C1", 3);
    const auto m3 = add(group, "M3", 2);
    const auto c2 = add(group, "C2", 3);
    const auto l = add(group, "L");
    rebuild();

    // The end of a layer's effect stack, which is the second input of its merge.
    const auto out = [](const TavMerger::Ptr& layer) { return layer->effects()->outputNode(); };
    struct Row {
        TavMerger::Ptr node;
        std::shared_ptr<TavNode3> input1;
        TavMerger::OperationFactory operation;
    };
    // The first input is what each layer merges onto. B and the first mask of each chain have
    // nothing there and pass through. C1 goes onto B's own pixels, C2 onto C1's result, and L
    // skips the masks and clipping masks to reach B's merge.
    const Row rows[] = {
        {b, nullptr, operationClass<TavPassthroughOperation>()},
        {m1, nullptr, operationClass<TavPassthroughOperation>()},
        {m2, m1->mergeNode(), operationClass<TavAverageMergeOperation>()},
        {c1, b->firstMipmapNode(), operationClass<TavSumAndClipMergeOperation>()},
        {m3, nullptr, operationClass<TavPassthroughOperation>()},
        {c2, c1->mergeNode(), operationClass<TavSumAndClipMergeOperation>()},
        {l, b->mergeNode(), operationClass<TavAverageMergeOperation>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node->name().toStdString());
        // expected() would silently drop a null output, so its presence is checked first.
        ASSERT_NE(out(row.node), nullptr);
        EXPECT_EQ(inputs(row.node), expected(row.input1, out(row.node)));
        EXPECT_EQ(operationOf(row.node->mergeNode()), row.operation);
        EXPECT_EQ(row.node->mergeNode()->name(), row.node->name() + " Merge");
    }

    // The base's effects get its clipped content and the end of its mask chain.
    EXPECT_EQ(b->effectsContentNode(), c2->mergeNode());
    // Masks chain upwards, so M2's merge already contains M1 and the base needs just that one
    // node.
    EXPECT_EQ(b->effectsMaskNode(), m2->mergeNode());
    EXPECT_EQ(b->effects()->contentMaskedNode()->childNodes(), (TavNode3::List{c2->mergeNode(), m2->mergeNode()}));
    EXPECT_EQ(c1->effectsMaskNode(), m3->mergeNode());
    // C1 has a mask but nothing clipped to it, so its effects start from its own pixels.
    EXPECT_EQ(c1->effectsContentNode(), c1->firstMipmapNode());
    EXPECT_EQ(m1->effectsMaskNode(), nullptr);
    // The group's content is its top layer's merge.
    EXPECT_EQ(group->realContentNode(), l->mergeNode());

    // Connecting again without a disconnect wires nothing.
    const auto before = inputs(l);
    // Both lists are kept because a second connection could double the children of the effect
    // stack as well as those of the merge node.
    const auto maskedBefore = b->effects()->contentMaskedNode()->childNodes();
    root->connectNodes();
    l->connectNodes();
    b->connectNodes();
    EXPECT_EQ(inputs(l), before);
    EXPECT_EQ(b->effects()->contentMaskedNode()->childNodes(), maskedBefore);

    // A rebuild gives the same graph, not a doubled one.
    rebuild();
    EXPECT_EQ(inputs(l), before);
    EXPECT_EQ(b->effects()->contentMaskedNode()->childNodes(), maskedBefore);
}

TEST_F(MergeWiringTest, PassThroughGroupBuildsItsOwnContent)
{
    const auto z = add(root, "Z");
    const auto p = addGroup(root, "P", 28);
    const auto a = add(p, "A");
    const auto b = add(p, "B");
    // A fill opacity below 1 keeps the group from compositing as a normal group.
    a->effects()->fillEffect()->properties()->setFloatForKey(0.5f, "opacity");
    rebuild();
    // The expectations below hold just for a true pass-through group; this makes sure that the
    // fill opacity had its effect.
    ASSERT_FALSE(p->useNormalBlendingInsteadOfPassthrough());

    // Z lies outside the pass-through group, so one merge is enough for it.
    EXPECT_FALSE(z->needsGroupMergeNode());
    EXPECT_EQ(inputs(z), expected(nullptr, z->effects()->outputNode()));
    EXPECT_EQ(operationOf(z->mergeNode()), operationClass<TavPassthroughOperation>());

    // A merges twice: onto Z, for the picture seen through the group, and onto nothing, for the
    // group's content by itself.
    EXPECT_EQ(inputs(a), expected(z->mergeNode(), a->effects()->outputNode()));
    EXPECT_EQ(operationOf(a->mergeNode()), operationClass<TavAverageMergeOperation>());
    EXPECT_EQ(a->groupMergeNode()->childNodes(), expected(nullptr, a->effects()->groupOutputNode()));
    EXPECT_EQ(operationOf(a->groupMergeNode()), operationClass<TavPassthroughOperation>());
    EXPECT_EQ(a->groupMergeNode()->name(), "A Group Merge");

    // B is the group's top layer. Nothing above it in the group needs its merge with the backdrop,
    // and P takes its content from B's group merge, so the ordinary merge node is not made.
    EXPECT_FALSE(b->needsMergeNode());
    EXPECT_EQ(b->mergeNode(), nullptr);
    EXPECT_TRUE(b->needsGroupMergeNode());
    EXPECT_EQ(b->groupMergeNode()->childNodes(), expected(a->groupMergeNode(), b->effects()->groupOutputNode()));
    EXPECT_EQ(operationOf(b->groupMergeNode()), operationClass<TavAverageMergeOperation>());
    // B's effects still get both backgrounds: the one that includes Z and the one with the group's
    // content alone.
    EXPECT_EQ(b->effectsBackgroundNode(), a->mergeNode());
    EXPECT_EQ(b->effectsGroupBackgroundNode(), a->groupMergeNode());

    EXPECT_EQ(inputs(p), expected(z->mergeNode(), p->effects()->outputNode()));
    EXPECT_EQ(p->realContentNode(), b->groupMergeNode());
    EXPECT_EQ(p->effectsContentNode(), b->groupMergeNode());
}

// A filter node has no effect stack, so its merge nodes have no second input: it is wired and
// unwired all the same.
TEST_F(MergeWiringTest, FilterNodeHasNoSecondInputAndUnwires)
{
    const auto a = add(root, "A");
    rebuild();
    const auto filter = TavLayerFilters::createFilterWithNameImageMerger(TavLayerFilters::kBoxBlur, image, a);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->groupMergeInputNode2(), nullptr);
    // Connecting and disconnecting both have to cope with the null second input.
    EXPECT_NO_THROW(filter->connectNodes());
    EXPECT_NO_THROW(filter->disconnectNodes());
    filter->cleanup();
}

TEST_F(MergeWiringTest, DissolveAndAdjustmentChooseTheirMerges)
{
    const auto bottom = add(root, "Bottom");
    const auto top = add(root, "Top");
    // Blending 2 is dissolve. The bottom layer has nothing to dissolve onto, so it gets the
    // pass-through form and the top one the merging form.
    bottom->setBlendingQuiet(2);
    top->setBlendingQuiet(2);
    rebuild();
    EXPECT_EQ(operationOf(bottom->mergeNode()), operationClass<TavPassthroughDissolveOperation>());
    EXPECT_EQ(operationOf(top->mergeNode()), operationClass<TavDissolveMergeOperation>());

    // The node keeps its identity when the operation class changes.
    const auto node = top->mergeNode();
    top->setBlendingQuiet(1);
    // Other nodes hold this one as a child, so a new node would leave them pointing at the old
    // one. No rebuild is made here: the operation is exchanged in place.
    EXPECT_EQ(top->mergeNode(), node);
    EXPECT_EQ(operationOf(node), operationClass<TavAverageMergeOperation>());
}

TEST_F(MergeWiringTest, NodeWithoutInputsClears)
{
    const auto layer = add(root, "Hidden");
    layer->properties()->setBoolForKey(false, "enabled");
    rebuild();
    EXPECT_FALSE(layer->isConnected());
    EXPECT_EQ(layer->mergeInputNode1(), nullptr);
    // A disabled layer still has a merge node, but with no inputs it clears its output.
    EXPECT_EQ(operationOf(layer->mergeNode()), operationClass<TavClearOperation>());
}

TEST_F(MergeWiringTest, NodesWithoutMergeNodeRefuseToGiveOne)
{
    try {
        root->mergeNode();
        FAIL() << "the root has no merge node";
    } catch (const TavException& error) {
        // The name is compared exactly, including the trailing colon and space.
        EXPECT_EQ(error.name(), "This merger does not have mergeNode: ");
    }
    EXPECT_THROW(root->groupMergeNode(), TavException);
}

// One row of settings and the alpha they should give. A fadeInv of 0 means no fade.
struct AlphaCase {
    const char* name;
    float opacity, fadeInv, animationOpacity;
    bool animationWindow, ignoreFade;
    float expectedAlpha;
};

class MergeAlphaTest : public MergeWiringTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(MergeAlphaTest, InputAlphaFollowsOpacityFadeAndAnimation)
{
    const AlphaCase& c = GetParam();
    const auto layer = add(root, "L");
    layer->properties()->setFloatForKey(c.opacity, "opacity");
    layer->properties()->setFloatForKey(c.animationOpacity, "animationOpacity");
    layer->setFadeAnimationInvMultiplier(c.fadeInv);
    layer->setIgnoreFadeAnimation(c.ignoreFade);
    TavMerger::setAnimationWindowOpen(c.animationWindow);
    rebuild();
    // The update does its work just when the parameters are marked invalid, so they are marked
    // first to be sure that the settings above are read.
    layer->invalidateParameters();
    layer->updateParametersIfNecessary();
    const auto& parameters = layer->mergeNode()->operation()->parameters();
    EXPECT_NEAR(parameters.value("inputAlpha").toFloat(), c.expectedAlpha, 1e-6);
    EXPECT_EQ(parameters.value("pigmentBlending").toBool(), false);
    EXPECT_FALSE(layer->parametersAreInvalid());
}

// A fade of 0.5 leaves a quarter of the opacity, 0.8 x 0.25 = 0.2, unless the fade is ignored. The
// animation opacity of 0.4 counts while the animation window is open and has no effect when it is
// closed. The first field becomes part of the test name, so it must be made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MergeAlphaTest,
                         ::testing::Values(AlphaCase{"Plain", 0.7f, 0, 1, false, false, 0.7f},
                                           AlphaCase{"FadeHalfway", 0.8f, 0.5f, 1, false, false, 0.2f},
                                           AlphaCase{"FadeIgnored", 0.8f, 0.5f, 1, false, true, 0.8f},
                                           AlphaCase{"AnimationWindow", 1, 0, 0.4f, true, false, 0.4f},
                                           AlphaCase{"AnimationWindowClosed", 1, 0, 0.4f, false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
