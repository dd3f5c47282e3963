/*
 * Registers the group type, picks the node that stands for the group's composite, and keeps the
 * expanded state as a property beside the group's other parameters.
 */
#include "engine/layers/TavLayersGroup.h"

#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/properties/TavProperties.h"

namespace {

using namespace TavLayerDictionaryKeys;

const bool tavLayersGroupRegistered = TavMerger::registerType(QStringLiteral("group"), &TavLayersGroup::newEmpty);
}  // namespace

TavMerger::Ptr TavLayersGroup::newEmpty()
{
    return Ptr(new TavLayersGroup);
}

std::shared_ptr<TavNode3> TavLayersGroup::realContentNode()
{
    const auto top = topMostConnectedNotMaskingMerger();
    // A group without a connected child that is not a mask has no composite, so callers must be
    // ready for null.
    if (!top) return nullptr;
    return top->needsGroupMergeNode() ? top->groupMergeNode() : top->mergeNode();
}

void TavLayersGroup::buildProperties()
{
    TavGroupMerger::buildProperties();
    addParameter(kExpanded, "Expanded", 0, 1, 0, 1);
}

bool TavLayersGroup::isExpanded() const
{
    return properties()->boolForKey(kExpanded);
}

void TavLayersGroup::expand()
{
    properties()->setBoolForKey(true, kExpanded);
}

void TavLayersGroup::deexpand()
{
    properties()->setBoolForKey(false, kExpanded);
}
