#include "engine/adjustments/TavAdjustment2.h"
#include "engine/gpu/TavFullBlendMergeOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavLayerFinalMaskOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

namespace {

// The hooks the merge wiring answers, given by hand.
struct Hooks {
    std::shared_ptr<TavNode3> background, groupBackground, content, mask;
    bool needsMergeNode = true, needsGroupMergeNode = false;
};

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
};

template<class Op>
bool is(const std::shared_ptr<TavOperation2>& op)
{
    return std::dynamic_pointer_cast<Op>(op) != nullptr;
}

class EffectsWiringTest : public ::testing::Test {
protected:
    std::shared_ptr<WiredLayer> layer(Hooks hooks)
    {
        auto node = TavMerger::createWithImage<WiredLayer>(image);
        node->hooks = std::move(hooks);
        return node;
    }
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
    ASSERT_EQ(effects->outputNode(), fill->blendAndMergeNode());
    const auto& op = fill->blendAndMergeNode()->operation();
    EXPECT_TRUE(is<TavFullBlendNormalOperation>(op));
    EXPECT_EQ(op->parameters().value("merge").toInt(), 1);
    EXPECT_EQ(op->parameters().value("forceOpaqueTop").toInt(), 0);
    EXPECT_EQ(op->parameters().value("resultMode").toInt(), 0);
    EXPECT_EQ(inputs(fill->blendAndMergeNode()), (TavNode3::List{b, c}));
    EXPECT_EQ(effects->groupOutputNode(), nullptr);

    // Wiring again without taking it down changes nothing.
    effects->connectNodes();
    EXPECT_EQ(inputs(fill->blendAndMergeNode()), (TavNode3::List{b, c}));
    effects->disconnectNodes();
    EXPECT_TRUE(inputs(fill->blendAndMergeNode()).empty());
}

TEST_F(EffectsWiringTest, BottomLayerAndBlendModeChooseTheOperation)
{
    const auto bottom = layer({nullptr, nullptr, c, nullptr});
    bottom->effects()->connectNodes();
    EXPECT_TRUE(is<TavFullBlendSingleInputOperation>(bottom->effects()->outputNode()->operation()));

    const auto multiply = layer({b, nullptr, c, nullptr});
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
    EXPECT_EQ(masked->operation()->parameters().value("adjustment").toInt(), 0);
    EXPECT_EQ(inputs(masked), (TavNode3::List{c, m}));
    EXPECT_EQ(inputs(l->effects()->outputNode()), (TavNode3::List{b, masked}));
}

TEST_F(EffectsWiringTest, InsidePassThroughTheFillIsBlendedOnceAndMergedTwice)
{
    const auto l = layer({b, gb, c, nullptr, true, true});
    l->effects()->connectNodes();
    const auto& fill = l->effects()->fillEffect();
    EXPECT_EQ(fill->blendNode()->operation()->parameters().value("merge").toInt(), 0);
    EXPECT_EQ(inputs(fill->blendNode()), (TavNode3::List{b, c}));
    EXPECT_TRUE(is<TavFullBlendMergeOperation>(fill->blendAndMergeNode()->operation()));
    EXPECT_EQ(inputs(fill->blendAndMergeNode()), (TavNode3::List{b, fill->blendNode()}));
    EXPECT_EQ(inputs(fill->groupBlendAndMergeNode()), (TavNode3::List{gb, fill->blendNode()}));
    EXPECT_EQ(l->effects()->groupOutputNode(), fill->groupBlendAndMergeNode());

    l->effects()->fillEffect()->setValueQuietForKey(0.4f, "opacity");
    l->effects()->updateParametersIfNecessary();
    EXPECT_FLOAT_EQ(fill->blendNode()->operation()->parameters().value("inputAlpha").toFloat(), 0.4f);
    EXPECT_FLOAT_EQ(fill->blendAndMergeNode()->operation()->parameters().value("inputAlpha").toFloat(), 1.0f);
}

TEST_F(EffectsWiringTest, WithoutItsOwnMergeNodeOnlyTheGroupOutputRemains)
{
    const auto l = layer({b, gb, c, nullptr, false, true});
    l->effects()->connectNodes();
    EXPECT_EQ(l->effects()->outputNode(), nullptr);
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
        image->rootLayers()->attachMergerAtIndex(node, image->rootLayers()->numberOfMergers());
        node->properties()->setBoolForKey(true, "selected");
    }
    auto blending = [](const std::shared_ptr<TavMerger>& node) { return node->effects()->fillEffect()->properties()->integerForKey("blending"); };

    a->setBlendingQuiet(9);
    a->setPigmentModeQuiet(true);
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
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);

    // A second change of the same key on the same layers continues the step.
    b->effects()->fillEffect()->properties()->setIntegerForKey(4, "blending");
    for (const auto& node : nodes) EXPECT_EQ(blending(node), 4);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    image->undoManager()->undo();
    EXPECT_EQ(blending(a), 1);
    EXPECT_EQ(blending(g), 9);

    // A fraction is cut off.
    image->multiSetLayerFillEffectPropertyValueLayers(QStringLiteral("blending"), 27.9f, nodes);
    for (const auto& node : nodes) EXPECT_EQ(blending(node), 27);
}

}  // namespace
