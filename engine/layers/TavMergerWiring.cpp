// The merge wiring of a layer node: which processing-graph nodes stand for the layer, which
// operations they run, what feeds them and the parameters they merge with.

#include "engine/gpu/TavAverageMergeOperation.h"
#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavClearOperation.h"
#include "engine/gpu/TavDissolveMergeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavPassthroughDissolveOperation.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavSumAndClipMergeOperation.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavElastifyTrans.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavException.h"

namespace {

using namespace TavLayerDictionaryKeys;

const QString kInputAlpha = QStringLiteral("inputAlpha");
const QString kPigmentBlending = QStringLiteral("pigmentBlending");

template<class T>
constexpr TavMerger::OperationFactory operationClass()
{
    // The address of the template instance doubles as the identity of an operation class:
    // preparedNode compares it with the factory of the installed operation to decide whether that
    // operation has to be replaced.
    return &TavOperation2::createAsBase<T>;
}

void connectInto(const std::shared_ptr<TavNode3>& input, const std::shared_ptr<TavNode3>& consumer)
{
    if (input) input->connectToParentNode(consumer);
}

void disconnectIfPresent(const std::shared_ptr<TavNode3>& node)
{
    if (node) node->disconnect();
}

// A single present input is copied (or dissolved) by the layer's alpha; none clears.
TavMerger::OperationFactory singleOrNoInputOperation(bool anyInput, bool dissolve)
{
    if (!anyInput) return operationClass<TavClearOperation>();
    return dissolve ? operationClass<TavPassthroughDissolveOperation>() : operationClass<TavPassthroughOperation>();
}

// One flag shared by all mergers. It is returned by reference so that the setter and the getter
// below reach the same function-local static, which starts out closed.
bool& animationWindowOpen()
{
    static bool open = false;
    return open;
}

}  // namespace

void TavMerger::setAnimationWindowOpen(bool open)
{
    animationWindowOpen() = open;
}

bool TavMerger::isAnimationWindowOpen()
{
    return animationWindowOpen();
}

// ---- Nodes --------------------------------------------------------------------------------------

void TavMerger::throwWithoutMergeNode() const
{
    throw TavException("This merger does not have mergeNode: ", description().toStdString());
}

// The node is created on first use and then kept in its slot, so a caller that asks again gets the
// same node even after its operation has been exchanged.
std::shared_ptr<TavNode3> TavMerger::preparedNode(std::shared_ptr<TavNode3>& slot, const QString& suffix, OperationFactory operation)
{
    if (!slot) {
        slot = TavNode3::createNode();
        slot->setName(m_name + suffix);
    }
    const auto& current = slot->operation();
    // An operation of the right class stays in place along with its parameters. A new instance has
    // none of the values set on the old one, so the swap invalidates them and
    // updateParametersIfNecessary writes them again.
    if (!current || current->factory() != operation) {
        slot->setOperation(operation());
        invalidateParameters();
    }
    return slot;
}

// Throws for a merger type that has no merge node, but returns null for one that currently needs
// none, so callers have to allow for null. Choosing the operation looks up the inputs, which asks
// the merger below for its own merge node, so one call can prepare a whole chain underneath.
std::shared_ptr<TavNode3> TavMerger::mergeNode()
{
    if (!hasMergeNode()) throwWithoutMergeNode();
    if (!needsMergeNode()) return nullptr;
    return preparedNode(m_mergeNode, QStringLiteral(" Merge"), mergeNodeOperation());
}

// Unlike mergeNode, this builds the node even when needsGroupMergeNode is false, so the methods
// that wire, unwire or dirty it test that first.
std::shared_ptr<TavNode3> TavMerger::groupMergeNode()
{
    if (!hasMergeNode()) throwWithoutMergeNode();
    return preparedNode(m_groupMergeNode, QStringLiteral(" Group Merge"), groupMergeNodeOperation());
}

int TavMerger::fillBlending() const
{
    if (!hasEffects() || !m_effects) return 0;
    return m_effects->fillEffect()->properties()->integerForKey(kBlending);
}

TavMerger::OperationFactory TavMerger::mergeNodeOperation()
{
    const bool below = mergeInputNode1() != nullptr;
    const bool layer = mergeInputNode2() != nullptr;
    const bool dissolve = fillBlending() == kBlendModeDissolve;
    // With an input missing there is nothing to blend with or clip against, so neither is
    // considered. A bottom layer that has just its effects output gets the passthrough, or the
    // dissolving one if its fill blends with dissolve.
    if (!below || !layer) return singleOrNoInputOperation(below || layer, dissolve);
    // Clipping is tested before dissolve, so a clipping layer with both inputs gets the
    // sum-and-clip merge even when its fill is set to dissolve. An adjustment that acts as a
    // clipping mask falls through to the ordinary merges.
    if (isClippingMask() && !isAdjustmentType()) return operationClass<TavSumAndClipMergeOperation>();
    return dissolve ? operationClass<TavDissolveMergeOperation>() : operationClass<TavAverageMergeOperation>();
}

TavMerger::OperationFactory TavMerger::groupMergeNodeOperation()
{
    const bool below = groupMergeInputNode1() != nullptr;
    const bool layer = groupMergeInputNode2() != nullptr;
    // With two inputs the average merge is used for any fill blending; dissolve matters here just
    // for a lone input.
    if (below && layer) return operationClass<TavAverageMergeOperation>();
    return singleOrNoInputOperation(below || layer, fillBlending() == kBlendModeDissolve);
}

// ---- Inputs -------------------------------------------------------------------------------------

std::shared_ptr<TavNode3> TavMerger::clippingMaskInput1(bool group) const
{
    const auto parent = groupMergerPtr();
    const List below = parent->connectedClippingMaskMergersBelowMerger(self());
    if (!below.isEmpty()) return group ? below.first()->groupMergeNode() : below.first()->mergeNode();
    const auto base = parent->connectedNotMaskingMergerBelowMerger(self());
    // The lowest clipping layer starts from the base's realContentNode and not from its
    // effectsContentNode, which leads back to a clipping merge node and would send the lookup
    // round in a circle. For a base B with clips C1 and C2 above it, C1 takes B's content, C2
    // takes C1's merge, and the end of that chain feeds B's effects.
    return base ? base->realContentNode() : nullptr;
}

// Masks chain among masks, clipping layers among the clips over their base, and other layers look
// below across group borders. A null result means that nothing lies beneath, which
// mergeNodeOperation answers with a single-input operation.
std::shared_ptr<TavNode3> TavMerger::computeMergeInputNode1() const
{
    const auto parent = groupMergerPtr();
    if (isMask()) {
        const List below = parent->connectedMaskMergersBelowMerger(self());
        return below.isEmpty() ? nullptr : below.first()->mergeNode();
    }
    if (isClippingMask()) return clippingMaskInput1(false);
    const auto below = parent->connectedNotMaskingMergerBelowMergerInAllGroups(self());
    return below ? below->mergeNode() : nullptr;
}

// Searches inside the parent group, where computeMergeInputNode1 looks through all groups, so this
// chain gathers the group's own layers without the picture beneath them.
std::shared_ptr<TavNode3> TavMerger::computeGroupMergeInputNode1() const
{
    if (isClippingMask()) return clippingMaskInput1(true);
    const auto below = groupMergerPtr()->connectedNotMaskingMergerBelowMerger(self());
    return below ? below->groupMergeNode() : nullptr;
}

std::shared_ptr<TavNode3> TavMerger::mergeInputNode1()
{
    // A disconnected merger has no place in the stack. Dropping the cached answer as well makes
    // the first call after a reconnection look the neighbour up again.
    if (!isConnected()) {
        m_cachedMergeInputNode1.reset();
        return nullptr;
    }
    // The cache is an optional that holds a pointer, so a null neighbour counts as a known answer
    // and is not searched for again until the cache is reset.
    if (!m_cachedMergeInputNode1) m_cachedMergeInputNode1 = computeMergeInputNode1();
    return *m_cachedMergeInputNode1;
}

std::shared_ptr<TavNode3> TavMerger::groupMergeInputNode1()
{
    if (!isConnected()) {
        m_cachedGroupMergeInputNode1.reset();
        return nullptr;
    }
    if (!m_cachedGroupMergeInputNode1) m_cachedGroupMergeInputNode1 = computeGroupMergeInputNode1();
    return *m_cachedGroupMergeInputNode1;
}

// Without an effect stack (a filter node, say) a merge node has no second input: wiring and
// unwiring pass it by, whatever the tree looks like when they run.
std::shared_ptr<TavNode3> TavMerger::mergeInputNode2()
{
    return hasEffects() && m_effects ? m_effects->outputNode() : nullptr;
}

std::shared_ptr<TavNode3> TavMerger::groupMergeInputNode2()
{
    return hasEffects() && m_effects ? m_effects->groupOutputNode() : nullptr;
}

std::shared_ptr<TavNode3> TavMerger::realContentNode()
{
    // Merger types that serve as a clipping base, or whose content feeds an effect stack, need
    // their own version of this.
    throw TavUnimplemented("realContentNode: in " + className());
}

bool TavMerger::parentIsTruePassThrough() const
{
    const auto parent = groupMergerPtr();
    // A group set to pass-through still counts as an ordinary one when it uses normal blending
    // instead or runs passthrough adjustment processing. The null test comes first, so callers may
    // use the parent once this returns true.
    return parent && !parent->isRootLayersType() && parent->isPassThrough() && !parent->useNormalBlendingInsteadOfPassthrough() &&
           !parent->passthroughAdjustmentProcessing();
}

bool TavMerger::needsMergeNode() const
{
    // The top of a true pass-through group reaches the picture through the group's own merge.
    return !(parentIsTruePassThrough() && groupMergerPtr()->topMostConnectedNotMaskingMerger() == self());
}

bool TavMerger::needsGroupMergeNode() const
{
    return parentIsTruePassThrough() && !isMaskOrClippingMask();
}

// ---- Masks --------------------------------------------------------------------------------------

bool TavMerger::hasConnectedMask() const
{
    // The connection test runs before the parent is used, and a mask is never reported as having a
    // mask of its own.
    if (!isConnected() || isMask()) return false;
    return !groupMergerPtr()->connectedMaskMergersBelowAnyClippingOverMerger(self()).isEmpty();
}

bool TavMerger::hasConnectedClippingMask() const
{
    if (!isConnected() || isMaskOrClippingMask()) return false;
    return !groupMergerPtr()->connectedClippingMaskMergersOverMerger(self()).isEmpty();
}

std::shared_ptr<TavNode3> TavMerger::lastConnectedMaskMergeNode() const
{
    const auto parent = groupMergerPtr();
    if (!parent) return nullptr;
    const List masks = parent->connectedMaskMergersBelowAnyClippingOverMerger(self());
    return masks.isEmpty() ? nullptr : masks.last()->mergeNode();
}

std::shared_ptr<TavNode3> TavMerger::effectsContentNode()
{
    // The end of the clipping chain takes the place of the plain content here, so the effects work
    // on the result with the clipping layers already merged in.
    if (hasConnectedClippingMask()) return groupMergerPtr()->lastConnectedClippingMergerOverMerger(self())->mergeNode();
    return realContentNode();
}

std::shared_ptr<TavNode3> TavMerger::effectsMaskNode()
{
    return hasConnectedMask() ? lastConnectedMaskMergeNode() : nullptr;
}

// ---- Connecting -------------------------------------------------------------------------------

void TavMerger::connectNodes()
{
    if (m_nodesConnected) return;
    // Set before any wiring, so a repeated call returns at once, for instance for a mask that was
    // already reached through its layer. disconnectNodes clears it.
    m_nodesConnected = true;
    if (!hasMergeNode()) return;
    if (hasConnectedMask()) {
        for (const auto& mask : groupMergerPtr()->connectedMaskMergersBelowAnyClippingOverMerger(self())) mask->connectNodes();
    }
    if (hasEffects() && m_effects) m_effects->connectNodes();
    if (needsMergeNode()) {
        const auto node = mergeNode();
        // A missing input is passed over here, which agrees with mergeNodeOperation having chosen
        // a single-input or clearing operation for the same pair of inputs.
        connectInto(mergeInputNode1(), node);
        connectInto(mergeInputNode2(), node);
    }
    if (needsGroupMergeNode()) {
        const auto node = groupMergeNode();
        connectInto(groupMergeInputNode1(), node);
        connectInto(groupMergeInputNode2(), node);
    }
}

void TavMerger::disconnectNodes()
{
    // The cached neighbours go first, so that the lookups below follow the tree as it is now and
    // not as it was when the nodes were wired.
    m_cachedMergeInputNode1.reset();
    m_cachedGroupMergeInputNode1.reset();
    m_nodesConnected = false;
    if (!hasMergeNode()) return;
    if (hasEffects() && m_effects) m_effects->disconnectNodes();
    if (needsMergeNode()) {
        disconnectIfPresent(mergeInputNode1());
        disconnectIfPresent(mergeInputNode2());
        mergeNode()->disconnect();
    }
    if (needsGroupMergeNode()) {
        disconnectIfPresent(groupMergeInputNode1());
        disconnectIfPresent(groupMergeInputNode2());
        groupMergeNode()->disconnect();
    }
    if (hasConnectedMask()) disconnectIfPresent(lastConnectedMaskMergeNode());
}

// ---- Parameters -------------------------------------------------------------------------------

float TavMerger::mergeNodeOpacity() const
{
    float opacity = hasParameter(kOpacity) ? m_properties->floatForKey(kOpacity) : 1.0f;
    if (!m_ignoreFadeAnimation) {
        // The fade is squared, which makes it fall off faster than linearly: at an opacity of 0.8
        // and a fade of 0.5, shown is 0.5 and the result is 0.8 * 0.25 = 0.2.
        const float shown = 1.0f - m_fadeAnimationInvMultiplier;
        opacity *= shown * shown;
    }
    return opacity;
}

void TavMerger::updateParametersIfNecessary()
{
    if (m_parametersAreInvalid) {
        updateOperationsParameters();
        // Cleared after the update and not before it: fetching the merge nodes may swap an
        // operation and raise the flag again, although the update then writes the new operation's
        // parameters anyway.
        m_parametersAreInvalid = false;
    }
    if (hasEffects() && m_effects) m_effects->updateParametersIfNecessary();
}

void TavMerger::updateOperationsParameters()
{
    if (!hasMergeNode()) return;
    float alpha = mergeNodeOpacity();
    if (isAnimationWindowOpen()) alpha *= animationOpacity();
    // A liquify preview redraws only when its opacity changes: its merge is costly to recompute.
    const bool elastic = dynamic_cast<const TavElastifyTrans*>(this) != nullptr;
    auto alphaChanged = [&](const TavOperation2& operation) {
        // An invalid value means that the alpha was never set, as on an operation that has just
        // been installed. It counts as a change, so an elastic merger also gets its first alpha.
        // The capture by reference lets the test see alpha as adjusted further down.
        const auto current = operation.parameters().value(kInputAlpha);
        return !current.isValid() || current.toFloat() != alpha;
    };
    if (needsMergeNode()) {
        // The fill opacity is folded into the merge alpha in this mode: a layer alpha of 0.5 and a
        // fill opacity of 0.4 merge with 0.2.
        if (passthroughAdjustmentProcessing() && m_effects) alpha *= m_effects->fillEffect()->properties()->floatForKey(kOpacity);
        const auto node = mergeNode();
        const auto& operation = node->operation();
        if (alphaChanged(*operation) || !elastic) {
            node->dirtyAll();
            operation->setParameterForName(alpha, kInputAlpha);
            operation->setParameterForName(isPigmentMode(), kPigmentBlending);
        }
    }
    if (needsGroupMergeNode()) {
        const auto node = groupMergeNode();
        const auto& operation = node->operation();
        if (alphaChanged(*operation) || !elastic) operation->setParameterForName(alpha, kInputAlpha);
        node->dirtyAll();
    }
}

void TavMerger::dirtyNodes()
{
    if (!hasMergeNode()) return;
    // The test has to precede the call, because mergeNode returns null for a merger that needs no
    // merge node.
    if (needsMergeNode()) mergeNode()->dirtyAll();
    if (needsGroupMergeNode()) groupMergeNode()->dirtyAll();
    if (const auto content = effectsContentNode()) content->dirtyAll();
}
