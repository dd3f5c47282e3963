/*
 * Checks how a layer's effects become a graph of nodes: tests supply background, content and mask
 * nodes by hand, switch effects on, call connectNodes(), then compare operation classes,
 * parameters and ordered inputs with what is expected. Effects and mask are set before
 * connectNodes(), because the wiring reads them; later value changes reach the operations through
 * updateParametersIfNecessary(). The basic fixture covers the fill alone, and a derived fixture
 * covers overlay, shadow and stroke. One separate test uses real layers and a group to check how a
 * blend mode change spreads over a selection and is undone.
 */
#include "engine/adjustments/TavAdjustment2.h"
#include "engine/effects/TavStrokeEffect.h"
#include "engine/gpu/TavEffectFinalBlendOperation.h"
#include "engine/gpu/TavFullBlendMergeOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavLayerFinalMaskOperation.h"
#include "engine/gpu/TavMaskInvertedOperation.h"
#include "engine/gpu/TavMaskOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The hooks the merge wiring answers, given by hand.
struct Hooks {
    // The tests fill this struct by position, so the order of the fields matters: {b, gb, c,
    // nullptr, true, true} sets the background, group background, content and mask nodes, then
    // needsMergeNode and needsGroupMergeNode. Shorter lists leave the trailing flags at the
    // defaults given here.
    std::shared_ptr<TavNode3> background, groupBackground, content, mask;
    bool needsMergeNode = true, needsGroupMergeNode = false;
    bool adjustment = false, passthroughAdjustment = false;
};

// Each override answers straight from hooks, so a test can describe any surroundings without
// building a real layer stack. The values are looked up on each call, which is why hooks must be
// filled in before connectNodes() runs.
class WiredLayer : public TavLayer3 {
public:
    static Ptr newEmpty() { return Ptr(new WiredLayer); }
    Hooks hooks;
    std::shared_ptr<TavNode3> effectsBackgroundNode() override { return hooks.background; }
    std::shared_ptr<TavNode3> effectsGroupBackgroundNode() override { return hooks.groupBackground; }
    std::shared_ptr<TavNode3> effectsContentNode() override { return hooks.content; }
    std::shared_ptr<TavNode3> effectsMaskNode() override { return hooks.mask; }
    bool needsMergeNode() const override { return hooks.needsMergeNode; }
    bool needsGroupMergeNode() const override { return hooks.needsGroupMergeNode; }
    bool isAdjustmentType() const override { return hooks.adjustment; }
    bool passthroughAdjustmentProcessing() const override { return hooks.passthroughAdjustment; }
};

// The stroke as the wiring reads it: its "position" decides how the parts are cut.
class PositionedStroke : public TavStrokeEffect {
protected:
    void buildProperties() override
    {
        // The base class registers its own parameters first, and "position" is then added to them.
        // The tests use the values 1, 2 and 3.
        TavStrokeEffect::buildProperties();
        addParameter(QStringLiteral("position"), "Position", 1, 3, 3, 1);
    }
};

// Matches by dynamic cast, so an operation derived from Op also passes, and a null operation gives
// false rather than a crash.
template<class Op>
bool is(const std::shared_ptr<TavOperation2>& op)
{
    return std::dynamic_pointer_cast<Op>(op) != nullptr;
}

// GoogleTest builds a new fixture for each test, so the image and the four nodes are never shared
// between tests. The nodes are distinct objects, and comparing input lists therefore shows exactly
// which one was connected where.
class EffectsWiringTest : public ::testing::Test {
protected:
    std::shared_ptr<WiredLayer> layer(Hooks hooks)
    {
        auto node = TavMerger::createWithImage<WiredLayer>(image);
        // The hooks can only be assigned once the layer exists, so nothing may be wired before
        // this point.
        node->hooks = std::move(hooks);
        return node;
    }
    // The lists are compared by pointer and by order: {b, c} means the background is the first
    // input and the content the second, and {c, b} would fail.
    static TavNode3::List inputs(const std::shared_ptr<TavNode3>& node) { return node->childNodes(); }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    std::shared_ptr<TavNode3> b = TavNode3::createNode(), gb = TavNode3::createNode(), c = TavNode3::createNode(), m = TavNode3::createNode();
};

TEST_F(EffectsWiringTest, PlainLayerBlendsItsContentOverWhatLiesBelow)
{
    const auto l = layer({b, nullptr, c, nullptr});
    const auto& effects = l->effects();
    effects->connectNodes();
    const auto& fill = effects->fillEffect();
    // With no effect switched on, the fill's own node is the output and no masking or final blend
    // node is put after it. The assertion stops the test here because the later checks look at
    // this same node.
    ASSERT_EQ(effects->outputNode(), fill->blendAndMergeNode());
    const auto& op = fill->blendAndMergeNode()->operation();
    EXPECT_TRUE(is<TavFullBlendNormalOperation>(op));
    // Here one operation does both the blend and the merge. Inside a pass-through group the blend
    // node has merge 0 instead, and separate merge operations follow it.
    EXPECT_EQ(op->parameters().value("merge").toInt(), 1);
    EXPECT_EQ(op->parameters().value("forceOpaqueTop").toInt(), 0);
    EXPECT_EQ(op->parameters().value("resultMode").toInt(), 0);
    EXPECT_EQ(inputs(fill->blendAndMergeNode()), (TavNode3::List{b, c}));
    // The group output stays null because needsGroupMergeNode is false by default.
    EXPECT_EQ(effects->groupOutputNode(), nullptr);

    // Wiring again without taking it down changes nothing.
    effects->connectNodes();
    EXPECT_EQ(inputs(fill->blendAndMergeNode()), (TavNode3::List{b, c}));
    effects->disconnectNodes();
    EXPECT_TRUE(inputs(fill->blendAndMergeNode()).empty());
}

TEST_F(EffectsWiringTest, BottomLayerAndBlendModeChooseTheOperation)
{
    // A null background marks the bottom layer, and the fill then uses the operation that needs no
    // second input.
    const auto bottom = layer({nullptr, nullptr, c, nullptr});
    bottom->effects()->connectNodes();
    EXPECT_TRUE(is<TavFullBlendSingleInputOperation>(bottom->effects()->outputNode()->operation()));

    const auto multiply = layer({b, nullptr, c, nullptr});
    // The blend mode is set before wiring, and 4 selects the multiply operation in place of the
    // normal one.
    multiply->setBlendingQuiet(4);
    multiply->effects()->connectNodes();
    EXPECT_TRUE(is<TavFullBlendMultiplyOperation>(multiply->effects()->outputNode()->operation()));
}

TEST_F(EffectsWiringTest, LayerMaskMasksTheContent)
{
    const auto l = layer({b, nullptr, c, m});
    l->effects()->connectNodes();
    const auto& masked = l->effects()->contentMaskedNode();
    EXPECT_TRUE(is<TavLayerFinalMaskOperation>(masked->operation()));
    // The same mask operation also serves masked adjustments, where this parameter is 1.
    EXPECT_EQ(masked->operation()->parameters().value("adjustment").toInt(), 0);
    EXPECT_EQ(inputs(masked), (TavNode3::List{c, m}));
    // The masked node takes the place of c as the fill's second input, so the mask is applied
    // before the blend.
    EXPECT_EQ(inputs(l->effects()->outputNode()), (TavNode3::List{b, masked}));
}

TEST_F(EffectsWiringTest, InsidePassThroughTheFillIsBlendedOnceAndMergedTwice)
{
    // The last two values turn on both the layer's own merge and the group merge, so the result is
    // needed over b and also over gb.
    const auto l = layer({b, gb, c, nullptr, true, true});
    l->effects()->connectNodes();
    const auto& fill = l->effects()->fillEffect();
    EXPECT_EQ(fill->blendNode()->operation()->parameters().value("merge").toInt(), 0);
    // The blend is computed once, against b. The group background gb comes in only at the merge
    // below, where the same blend node is reused.
    EXPECT_EQ(inputs(fill->blendNode()), (TavNode3::List{b, c}));
    EXPECT_TRUE(is<TavFullBlendMergeOperation>(fill->blendAndMergeNode()->operation()));
    EXPECT_EQ(inputs(fill->blendAndMergeNode()), (TavNode3::List{b, fill->blendNode()}));
    EXPECT_EQ(inputs(fill->groupBlendAndMergeNode()), (TavNode3::List{gb, fill->blendNode()}));
    EXPECT_EQ(l->effects()->groupOutputNode(), fill->groupBlendAndMergeNode());

    // The opacity changes after wiring, so it has to be pushed into the existing operations by the
    // update call. It belongs in the blend alone, with the merge staying at 1.0: if both applied
    // it, 0.4 would count twice and act as 0.16.
    l->effects()->fillEffect()->setValueQuietForKey(0.4f, "opacity");
    l->effects()->updateParametersIfNecessary();
    EXPECT_FLOAT_EQ(fill->blendNode()->operation()->parameters().value("inputAlpha").toFloat(), 0.4f);
    EXPECT_FLOAT_EQ(fill->blendAndMergeNode()->operation()->parameters().value("inputAlpha").toFloat(), 1.0f);
}

TEST_F(EffectsWiringTest, WithoutItsOwnMergeNodeOnlyTheGroupOutputRemains)
{
    // The fifth value turns off needsMergeNode while the group merge stays on.
    const auto l = layer({b, gb, c, nullptr, false, true});
    l->effects()->connectNodes();
    EXPECT_EQ(l->effects()->outputNode(), nullptr);
    // The fill's own merge node must also be left without inputs, or it would stay in the graph
    // with nothing reading it.
    EXPECT_TRUE(inputs(l->effects()->fillEffect()->blendAndMergeNode()).empty());
    EXPECT_NE(l->effects()->groupOutputNode(), nullptr);
}

TEST_F(EffectsWiringTest, FillOpacityReachesTheBlendAndFollowsTheEffectsSwitch)
{
    const auto l = layer({b, nullptr, c, nullptr});
    l->effects()->connectNodes();
    l->effects()->fillEffect()->setValueQuietForKey(0.5f, "opacity");
    l->effects()->updateParametersIfNecessary();
    const auto& op = l->effects()->outputNode()->operation();
    EXPECT_FLOAT_EQ(op->parameters().value("inputAlpha").toFloat(), 0.5f);
    // With the layer's effects disabled the fill is drawn at full opacity, although "opacity" was
    // set to 0.5. isAnyEffectEnabled() still answers true afterwards, so it cannot be used to find
    // out whether this switch is off.
    l->disableEffectsQuiet();
    l->effects()->updateParametersIfNecessary();
    EXPECT_FLOAT_EQ(op->parameters().value("inputAlpha").toFloat(), 1.0f);
    EXPECT_TRUE(l->effects()->isAnyEffectEnabled());
}

TEST(FillEffectTest, PigmentModeAndMultiLayerBlending)
{
    const auto image = TavImage3::createWithSize({64, 64});
    const auto a = TavMerger::createWithImage<TavLayer3>(image);
    const auto b = TavMerger::createWithImage<TavLayer3>(image);
    const auto g = TavMerger::createWithImage<TavLayersGroup>(image);
    const QList<std::shared_ptr<TavMerger>> nodes{a, b, g};
    for (const auto& node : nodes) {
        // The current count is used as the index, so each node is appended after the ones before
        // it. All three are then selected, and the test relies on this: a change made through one
        // of them has to reach the others.
        image->rootLayers()->attachMergerAtIndex(node, image->rootLayers()->numberOfMergers());
        node->properties()->setBoolForKey(true, "selected");
    }
    auto blending = [](const std::shared_ptr<TavMerger>& node) { return node->effects()->fillEffect()->properties()->integerForKey("blending"); };

    a->setBlendingQuiet(9);
    a->setPigmentModeQuiet(true);
    // Pigment mode overrides the stored blend mode: 9 was set, yet the current mode reads 0. The
    // lines after this switch it off again and leave a at 1 and g at 9, the values the undo check
    // expects later.
    EXPECT_EQ(a->effects()->fillEffect()->currentBlendMode(), 0);
    a->setPigmentModeQuiet(false);
    a->setBlendingQuiet(1);
    g->setBlendingQuiet(9);

    // Pass Through exists for groups only: the layers take Normal.
    const int steps = image->undoManager()->undoStepCount();
    g->effects()->fillEffect()->properties()->setIntegerForKey(28, "blending");
    EXPECT_EQ(blending(a), 1);
    EXPECT_EQ(blending(b), 1);
    EXPECT_EQ(blending(g), 28);
    // Three nodes were written by one call, and together they add a single undo step.
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);

    // A second change of the same key on the same layers continues the step.
    b->effects()->fillEffect()->properties()->setIntegerForKey(4, "blending");
    for (const auto& node : nodes) EXPECT_EQ(blending(node), 4);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    image->undoManager()->undo();
    // One undo takes back both changes. The group returns to 9, its value before the first change,
    // and not to 28, which it held between the two.
    EXPECT_EQ(blending(a), 1);
    EXPECT_EQ(blending(g), 9);

    // A fraction is cut off.
    image->multiSetLayerFillEffectPropertyValueLayers(QStringLiteral("blending"), 27.9f, nodes);
    for (const auto& node : nodes) EXPECT_EQ(blending(node), 27);
}

}  // namespace

namespace {

// Reuses the nodes and the layer builder of the base fixture and adds helpers for graphs with
// several effects.
class EffectsSubgraphTest : public EffectsWiringTest {
protected:
    // Sets the flag without rewiring anything, so it must come before connectNodes(), or be
    // followed by disconnectNodes() and connectNodes().
    static void enable(const std::shared_ptr<TavEffect>& effect) { effect->setValueQuietForKey(1, "enabled"); }
    static int intParameter(const std::shared_ptr<TavNode3>& node, const char* name)
    {
        return node->operation()->parameters().value(QLatin1String(name)).toInt();
    }
    template<class Op>
    static void expectNode(const std::shared_ptr<TavNode3>& node, const TavNode3::List& expectedInputs)
    {
        // ASSERT_NE needs a function returning void and leaves only this helper. The calling test
        // carries on after the failure, so a null node does not hide the later checks. The
        // messages name the node and the operation it really runs.
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(is<Op>(node->operation())) << node->name().toStdString() << " runs " << node->operation()->className().toStdString();
        EXPECT_EQ(inputs(node), expectedInputs) << node->name().toStdString();
    }
    // The stroke of the layer, with its position.
    static std::shared_ptr<TavEffect> stroke(const std::shared_ptr<WiredLayer>& l, int position)
    {
        // Attaching, positioning and enabling all happen here, so the caller has to call this
        // before connectNodes().
        const auto effect = TavEffect::create<PositionedStroke>();
        l->effects()->attachEffect(effect);
        effect->setValueQuietForKey(float(position), "position");
        enable(effect);
        return effect;
    }
    // A layer with a colour overlay and a drop shadow switched on, wired.
    std::shared_ptr<WiredLayer> wiredWithOverlayAndShadow(Hooks hooks)
    {
        const auto l = layer(std::move(hooks));
        enable(l->effects()->colorOverlayEffect());
        enable(l->effects()->dropShadowEffect());
        // The layer comes back already wired. A test that wants to change an effect's state must
        // take the graph down first.
        l->effects()->connectNodes();
        return l;
    }
    // Every node the node draws from, itself included.
    static std::set<TavNode3*> reachable(const std::shared_ptr<TavNode3>& node)
    {
        // Walks the graph with an explicit stack. A node such as c feeds several others and is met
        // more than once, so nodes already seen are skipped, which keeps the count exact. The set
        // compares which nodes take part, not how they are joined or in what order.
        std::set<TavNode3*> seen;
        std::vector<TavNode3*> open{node.get()};
        while (!open.empty()) {
            TavNode3* next = open.back();
            open.pop_back();
            if (!seen.insert(next).second) continue;
            for (const auto& child : next->childNodes()) open.push_back(child.get());
        }
        return seen;
    }
};

TEST_F(EffectsSubgraphTest, ColourOverlayAndDropShadowOverSomethingBelow)
{
    const auto l = wiredWithOverlayAndShadow({b, nullptr, c, nullptr});
    const auto& fx = l->effects();
    const auto overlay = fx->colorOverlayEffect();
    const auto shadow = fx->dropShadowEffect();
    const auto& fill = fx->fillEffect()->blendAndMergeNode();

    expectNode<TavFullBlendNormalOperation>(fill, {b, c});
    EXPECT_EQ(intParameter(fill, "merge"), 1);
    // The plain layer has 0 here. With an effect on, the fill is forced opaque, and the cut to the
    // content's shape comes later, at innerMaskedBlendNode.
    EXPECT_EQ(intParameter(fill, "forceOpaqueTop"), 1);
    EXPECT_EQ(intParameter(fill, "resultMode"), 0);
    EXPECT_EQ(inputs(overlay->finalizeNode()), (TavNode3::List{c}));
    // Inner effects form a chain: the overlay blends over the fill's result, not over b.
    expectNode<TavFullBlendNormalOperation>(overlay->blendAndMergeNode(), {fill, overlay->finalizeNode()});
    EXPECT_EQ(intParameter(overlay->blendAndMergeNode(), "merge"), 1);
    EXPECT_EQ(inputs(shadow->contentNode()), (TavNode3::List{c}));
    EXPECT_EQ(inputs(shadow->finalizeNode()), (TavNode3::List{shadow->contentNode(), c}));
    // Outer effects start again from b, so the shadow is blended without the fill beneath it. The
    // two chains meet only in the final node.
    EXPECT_EQ(inputs(shadow->blendAndMergeNode()), (TavNode3::List{b, shadow->finalizeNode()}));
    // Both parts are cut by the same node c, the inner one with the plain mask and the outer one
    // with the inverted mask, so that they complement each other when joined.
    expectNode<TavMaskOperation>(fx->innerMaskedBlendNode(), {overlay->blendAndMergeNode(), c});
    expectNode<TavMaskInvertedOperation>(fx->outerMaskedBlendNode(), {shadow->blendAndMergeNode(), c});
    expectNode<TavEffectFinalBlendOperation>(fx->finalInnerOuterBlendNode(), {fx->innerMaskedBlendNode(), fx->outerMaskedBlendNode()});
    EXPECT_EQ(fx->outputNode(), fx->finalInnerOuterBlendNode());
    EXPECT_EQ(fx->finalInnerOuterBlendNode()->name(), QStringLiteral("Final Inner Outer Blend Node"));
    EXPECT_EQ(fx->groupOutputNode(), nullptr);

    // Wiring again changes nothing; wiring anew after switching the overlay off leaves none of
    // its nodes in the graph and no node the output does not reach.
    const auto before = reachable(fx->outputNode());
    fx->connectNodes();
    EXPECT_EQ(reachable(fx->outputNode()), before);
    fx->disconnectNodes();
    fx->connectNodes();
    EXPECT_EQ(reachable(fx->outputNode()), before);
    fx->disconnectNodes();
    // The flag changes while the graph is down, and the next connectNodes() acts on it.
    overlay->setValueQuietForKey(0, "enabled");
    fx->connectNodes();
    // Exactly two nodes go, the overlay's finalize node and its blend node. The inner and outer
    // parts both stay because the shadow is still on.
    EXPECT_EQ(reachable(fx->outputNode()).size(), before.size() - 2);
    EXPECT_FALSE(overlay->finalizeNode()->hasChild());
    EXPECT_FALSE(overlay->blendAndMergeNode()->hasChild());
    // Checks the links in the other direction. The fill must be read by the inner mask directly,
    // with no leftover parent from the overlay's blend node.
    EXPECT_EQ(fill->parentNodes(), (TavNode3::List{fx->innerMaskedBlendNode()}));
}

TEST_F(EffectsSubgraphTest, WhatLiesBelowDecidesTheOuterPart)
{
    // Only inner effects, something below: the outer part is what lies below, cut away from the content.
    const auto over = layer({b, nullptr, c, nullptr});
    enable(over->effects()->colorOverlayEffect());
    over->effects()->connectNodes();
    // No outer effect supplies a blend here, so b itself is the first input of the outer mask.
    expectNode<TavMaskInvertedOperation>(over->effects()->outerMaskedBlendNode(), {b, c});
    EXPECT_EQ(over->effects()->outputNode(), over->effects()->finalInnerOuterBlendNode());

    // Only inner effects on the bottom layer: the inner part alone, no outer masked node.
    const auto bottom = layer({nullptr, nullptr, c, nullptr});
    enable(bottom->effects()->colorOverlayEffect());
    bottom->effects()->connectNodes();
    EXPECT_EQ(bottom->effects()->outputNode(), bottom->effects()->innerMaskedBlendNode());
    EXPECT_TRUE(inputs(bottom->effects()->outerMaskedBlendNode()).empty());

    // Only an outer effect on the bottom layer: its single-input blend, joined with the fill.
    const auto shadowed = layer({nullptr, nullptr, c, nullptr});
    const auto shadow = shadowed->effects()->dropShadowEffect();
    enable(shadow);
    shadowed->effects()->connectNodes();
    // With nothing below, the shadow has no background to blend over and uses the single-input
    // operation, as the fill does on a bottom layer.
    EXPECT_TRUE(is<TavFullBlendSingleInputOperation>(shadow->blendAndMergeNode()->operation()));
    // The inner part is needed even without inner effects: the fill goes straight into the mask so
    // that the final node has something to join with the shadow.
    expectNode<TavMaskOperation>(shadowed->effects()->innerMaskedBlendNode(), {shadowed->effects()->fillEffect()->blendAndMergeNode(), c});
    expectNode<TavMaskInvertedOperation>(shadowed->effects()->outerMaskedBlendNode(), {shadow->blendAndMergeNode(), c});
    EXPECT_EQ(shadowed->effects()->outputNode(), shadowed->effects()->finalInnerOuterBlendNode());
}

TEST_F(EffectsSubgraphTest, TheStrokesPositionDecidesTheCuts)
{
    // Inside, on the bottom layer, no outer effects.
    {
        // There is neither a background nor an outer effect, so no outer part exists, and the
        // final node joins the inner part directly with the stroke.
        const auto l = layer({nullptr, nullptr, c, nullptr});
        const auto& fx = l->effects();
        const auto s = stroke(l, 2);
        fx->connectNodes();
        // The stroke's content node serves as its shape: it cuts the stroke itself and is also
        // used to cut other parts of the layer.
        const auto sc = s->contentNode();
        expectNode<TavMaskOperation>(fx->strokeMaskedBlendNode(), {s->blendAndMergeNode(), sc});
        expectNode<TavMaskInvertedOperation>(fx->innerMaskedBlendNode(), {fx->fillEffect()->blendAndMergeNode(), sc});
        // The stroke is cut twice, first to its own shape and then to the content, so only what
        // lies within the content remains. The inner part loses the same area through the inverted
        // mask on the fill.
        expectNode<TavMaskOperation>(fx->strokeMaskedBlendNode2(), {fx->strokeMaskedBlendNode(), c});
        expectNode<TavEffectFinalBlendOperation>(fx->finalBlendNode(), {fx->innerMaskedBlendNode(), fx->strokeMaskedBlendNode2()});
        EXPECT_EQ(fx->outputNode(), fx->finalBlendNode());
        EXPECT_TRUE(inputs(fx->outerMaskedBlendNode()).empty());
        EXPECT_TRUE(is<TavFullBlendSingleInputOperation>(s->blendAndMergeNode()->operation()));
    }
    // Each position over something below, with a drop shadow: the stroke is drawn over B, not
    // over the shadow.
    for (const int position : {1, 2, 3}) {
        SCOPED_TRACE(position);
        const auto l = layer({b, nullptr, c, nullptr});
        const auto& fx = l->effects();
        const auto shadow = fx->dropShadowEffect();
        enable(shadow);
        const auto s = stroke(l, position);
        fx->connectNodes();
        const auto sc = s->contentNode();
        const auto inner = fx->fillEffect()->blendAndMergeNode();
        const auto outer = shadow->blendAndMergeNode();
        EXPECT_EQ(inputs(s->blendAndMergeNode()), (TavNode3::List{b, s->finalizeNode()}));
        EXPECT_EQ(inputs(s->finalizeNode()), (TavNode3::List{sc, c}));
        expectNode<TavMaskOperation>(fx->strokeMaskedBlendNode(), {s->blendAndMergeNode(), sc});
        // These defaults hold for positions 1 and 2. Position 3 replaces the inner and outer parts
        // with their destroked versions, so the joins after the branches can be checked in the
        // same way for each position.
        std::shared_ptr<TavNode3> innerPart = fx->innerMaskedBlendNode(), outerPart = fx->outerMaskedBlendNode(), strokePart;
        if (position == 1) {
            expectNode<TavMaskOperation>(fx->innerMaskedBlendNode(), {inner, c});
            expectNode<TavMaskInvertedOperation>(fx->outerMaskedBlendNode(), {outer, sc});
            expectNode<TavMaskInvertedOperation>(fx->strokeMaskedBlendNode2(), {fx->strokeMaskedBlendNode(), c});
            strokePart = fx->strokeMaskedBlendNode2();
        } else if (position == 2) {
            expectNode<TavMaskInvertedOperation>(fx->innerMaskedBlendNode(), {inner, sc});
            expectNode<TavMaskInvertedOperation>(fx->outerMaskedBlendNode(), {outer, c});
            expectNode<TavMaskOperation>(fx->strokeMaskedBlendNode2(), {fx->strokeMaskedBlendNode(), c});
            strokePart = fx->strokeMaskedBlendNode2();
        } else {
            expectNode<TavMaskOperation>(fx->innerMaskedBlendNode(), {inner, c});
            expectNode<TavMaskInvertedOperation>(fx->outerMaskedBlendNode(), {outer, c});
            // Both parts are first cut by c as usual and then cut again by the stroke's shape.
            // This takes an extra node for each, because a mask node accepts just one mask.
            expectNode<TavMaskInvertedOperation>(fx->innerMaskedDestrokedBlendNode(), {fx->innerMaskedBlendNode(), sc});
            expectNode<TavMaskInvertedOperation>(fx->outerMaskedDestrokedBlendNode(), {fx->outerMaskedBlendNode(), sc});
            // The second stroke cut is not used at this position, so its node must stay out of the
            // graph.
            EXPECT_TRUE(inputs(fx->strokeMaskedBlendNode2()).empty());
            innerPart = fx->innerMaskedDestrokedBlendNode();
            outerPart = fx->outerMaskedDestrokedBlendNode();
            strokePart = fx->strokeMaskedBlendNode();
        }
        // Inner and outer parts are joined first, and the stroke comes in last as the second input
        // of the final node.
        expectNode<TavEffectFinalBlendOperation>(fx->finalInnerOuterBlendNode(), {innerPart, outerPart});
        expectNode<TavEffectFinalBlendOperation>(fx->finalBlendNode(), {fx->finalInnerOuterBlendNode(), strokePart});
        EXPECT_EQ(fx->outputNode(), fx->finalBlendNode());
    }
}

// The fill's compositing and the shape the other effects take, by kind of layer, mask and effects.
TEST_F(EffectsSubgraphTest, FillCompositingByKindOfLayer)
{
    // Names the node that acts as the layer's shape for effects and masks: the content itself, the
    // mask alone, the content after masking, or a masked adjustment already merged over the
    // background.
    enum Shape { Content, MaskAsShape, MaskedContent, MergedAdjustment };
    struct Row {
        const char* name;
        // These five flags describe the layer; the fields after them are the expected results.
        bool adjustment, clipping, passthroughAdjustment, masked, anyEffect;
        bool forceOpaqueTop;
        int resultMode;
        Shape shape;
        // Read only for rows with an effect, since the others end the loop earlier. Its value in
        // the rows without effects therefore has no influence.
        bool outerOverBackground;
    };
    // For adjustments, mask and effects together decide resultMode: 3 alone, 4 with a mask, 2 with
    // effects and 3 with both. Rows are filled by position, so a new field must be added to each
    // of them in the same place.
    const Row rows[] = {
        {"adjustment", true, false, false, false, false, false, 3, Content, false},
        {"masked adjustment", true, false, false, true, false, false, 4, MergedAdjustment, false},
        {"adjustment with effects", true, false, false, false, true, true, 2, Content, false},
        {"masked adjustment with effects", true, false, false, true, true, false, 3, MaskAsShape, true},
        {"clipping mask", false, true, false, false, false, false, 3, Content, true},
        {"clipping mask with effects", false, true, false, false, true, true, 3, Content, true},
        {"group processing adjustments", false, false, true, false, true, true, 3, Content, true},
        {"plain layer", false, false, false, false, false, false, 0, Content, true},
        {"masked layer with effects", false, false, false, true, true, true, 0, MaskedContent, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the four nodes are given, which leaves the own merge on and the group merge off.
        Hooks hooks{b, nullptr, c, row.masked ? m : nullptr};
        hooks.adjustment = row.adjustment;
        hooks.passthroughAdjustment = row.passthroughAdjustment;
        const auto l = layer(hooks);
        // Clipping is not one of the hooks, so it is set as a real property of the layer, before
        // the wiring runs.
        if (row.clipping) l->properties()->setIntegerForKey(3, "masking");
        const auto& fx = l->effects();
        const auto overlay = fx->colorOverlayEffect();
        if (row.anyEffect) enable(overlay);
        fx->connectNodes();

        const auto& fill = fx->fillEffect()->blendAndMergeNode();
        EXPECT_EQ(intParameter(fill, "forceOpaqueTop"), row.forceOpaqueTop ? 1 : 0);
        EXPECT_EQ(intParameter(fill, "resultMode"), row.resultMode);
        const auto& masked = fx->contentMaskedNode();
        std::shared_ptr<TavNode3> shape = c;
        switch (row.shape) {
        case Content: EXPECT_TRUE(inputs(masked).empty()); break;
        case MaskAsShape:
            // The content is absent here: the mask alone passes through and becomes the shape. The
            // full input alpha means the mask is handed on without fading.
            expectNode<TavPassthroughOperation>(masked, {m});
            EXPECT_TRUE(masked->operation()->parameters().value("lastMaskFix").toBool());
            EXPECT_FLOAT_EQ(masked->operation()->parameters().value("inputAlpha").toFloat(), 1.0f);
            shape = masked;
            break;
        case MaskedContent:
            expectNode<TavLayerFinalMaskOperation>(masked, {c, m});
            EXPECT_EQ(intParameter(masked, "adjustment"), 0);
            shape = masked;
            break;
        case MergedAdjustment:
            expectNode<TavLayerFinalMaskOperation>(masked, {c, m});
            EXPECT_EQ(intParameter(masked, "adjustment"), 1);
            // A masked adjustment without effects takes an extra step: content and mask are
            // combined, the result is merged over b, and this merged node is what the fill
            // receives.
            expectNode<TavFullBlendNormalOperation>(fx->contentMaskedMergedNode(), {b, masked});
            EXPECT_EQ(intParameter(fx->contentMaskedMergedNode(), "resultMode"), 3);
            EXPECT_EQ(intParameter(fx->contentMaskedMergedNode(), "forceOpaqueTop"), 0);
            shape = fx->contentMaskedMergedNode();
            break;
        }
        // The fill takes the whole adjustment when the mask only shapes the effects.
        EXPECT_EQ(inputs(fill), (TavNode3::List{b, row.shape == MaskAsShape ? c : shape}));
        if (!row.anyEffect) {
            EXPECT_EQ(fx->outputNode(), fill);
            continue;
        }
        EXPECT_EQ(inputs(overlay->finalizeNode()), (TavNode3::List{shape}));
        expectNode<TavMaskOperation>(fx->innerMaskedBlendNode(), {overlay->blendAndMergeNode(), shape});
        if (row.outerOverBackground) {
            expectNode<TavMaskInvertedOperation>(fx->outerMaskedBlendNode(), {b, shape});
            EXPECT_EQ(fx->outputNode(), fx->finalInnerOuterBlendNode());
        } else {
            // Among the rows with effects only the unmasked adjustment gets here. It has a
            // background, but no outer part is built and the inner part is the output.
            EXPECT_EQ(fx->outputNode(), fx->innerMaskedBlendNode());
        }
    }
}

TEST_F(EffectsSubgraphTest, InsidePassThroughTheGroupTwinsJoinTheGroupChains)
{
    const auto l = wiredWithOverlayAndShadow({b, gb, c, nullptr, true, true});
    const auto& fx = l->effects();
    const auto overlay = fx->colorOverlayEffect();
    const auto shadow = fx->dropShadowEffect();
    const auto& fill = fx->fillEffect();
    // The forced opacity belongs to the blend, which runs once. The merges that reuse its result
    // must not apply it again.
    EXPECT_EQ(intParameter(fill->blendNode(), "forceOpaqueTop"), 1);
    EXPECT_EQ(intParameter(fill->blendAndMergeNode(), "forceOpaqueTop"), 0);
    // The overlay is blended once, over the fill's result on the layer's own side. The group twin
    // then merges that same blend over the group fill, so the group chain has its own merges but
    // no second blend.
    EXPECT_EQ(inputs(overlay->blendNode()), (TavNode3::List{fill->blendAndMergeNode(), overlay->finalizeNode()}));
    EXPECT_EQ(inputs(overlay->groupBlendAndMergeNode()), (TavNode3::List{fill->groupBlendAndMergeNode(), overlay->blendNode()}));
    // The outer chain starts from gb on the group side, just as it starts from b on the layer's
    // own side.
    EXPECT_EQ(inputs(shadow->groupBlendAndMergeNode()), (TavNode3::List{gb, shadow->blendNode()}));
    expectNode<TavMaskOperation>(fx->innerMaskedGroupBlendNode(), {overlay->groupBlendAndMergeNode(), c});
    expectNode<TavMaskInvertedOperation>(fx->outerMaskedGroupBlendNode(), {shadow->groupBlendAndMergeNode(), c});
    expectNode<TavEffectFinalBlendOperation>(fx->finalInnerOuterGroupBlendNode(),
                                             {fx->innerMaskedGroupBlendNode(), fx->outerMaskedGroupBlendNode()});
    EXPECT_EQ(fx->groupOutputNode(), fx->finalInnerOuterGroupBlendNode());
    EXPECT_EQ(fx->outputNode(), fx->finalInnerOuterBlendNode());

    // Without its own merge node the layer keeps only the group side; merge nodes nothing
    // consumes leave the graph.
    const auto top = layer({b, gb, c, nullptr, false, true});
    enable(top->effects()->colorOverlayEffect());
    top->effects()->connectNodes();
    // The own output is null, so the own inner mask loses its inputs, and the overlay's own merge,
    // which nothing reads any more, goes with it.
    EXPECT_EQ(top->effects()->outputNode(), nullptr);
    EXPECT_TRUE(inputs(top->effects()->innerMaskedBlendNode()).empty());
    EXPECT_TRUE(inputs(top->effects()->colorOverlayEffect()->blendAndMergeNode()).empty());
    // Only an inner effect is on, yet the group side still ends in the joining node, as happens on
    // the own side when something lies below.
    EXPECT_EQ(top->effects()->groupOutputNode(), top->effects()->finalInnerOuterGroupBlendNode());
    EXPECT_EQ(top->effects()->finalGroupBlendNode()->name(), QStringLiteral("Final Group Blend Node"));
}

}  // namespace
