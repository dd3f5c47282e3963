/*
 * Measures group nesting upwards through parents and downwards by recursion through children, then
 * adds both to test an insertion against the bound.
 */
#include "engine/layers/TavGroupNesting.h"

#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLayerDictionaryKeys.h"

#include <QVariantList>

#include <algorithm>

namespace {

using namespace TavLayerDictionaryKeys;

}  // namespace

int TavGroupNesting::levelOfGroup(const TavGroupMerger& group)
{
    int level = group.isRootLayersType() ? 0 : 1;
    // Ends at the root or at a null parent, so a detached group counts only the ancestors it has.
    for (auto parent = group.groupMergerPtr(); parent && !parent->isRootLayersType(); parent = parent->groupMergerPtr()) ++level;
    return level;
}

int TavGroupNesting::groupsInMerger(const TavMerger& merger)
{
    const auto* group = dynamic_cast<const TavGroupMerger*>(&merger);
    if (!group) return 0;
    int deepest = 0;
    for (const auto& child : group->mergersArray()) deepest = std::max(deepest, groupsInMerger(*child));
    return deepest + (group->isRootLayersType() ? 0 : 1);
}

int TavGroupNesting::groupsInDictionary(const QVariantMap& dictionary)
{
    int deepest = 0;
    for (const QVariant& value : dictionary.value(kLayers).toList()) {
        const QVariantMap entry = value.toMap();
        // The key alone makes an entry a group, so one with an empty list still counts 1.
        if (entry.contains(kLayers)) deepest = std::max(deepest, 1 + groupsInDictionary(entry));
    }
    return deepest;
}

bool TavGroupNesting::fitsInGroup(const TavMerger& merger, const TavGroupMerger& group)
{
    // No group is counted twice: at level 255 a group without subgroups fits (255 + 1), at 256
    // only a non-group does.
    return levelOfGroup(group) + groupsInMerger(merger) <= kMaxNestedGroups;
}
