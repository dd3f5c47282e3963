#pragma once
// How deep groups may lie inside one another. Each group is two levels of a document's JSON text
// and its effect stack two more; at the bound a saved document stays far inside the depth its
// reader accepts, so whatever is read or made can be written and read again.

#include <QVariantMap>

class TavGroupMerger;
class TavMerger;

class TavGroupNesting {
public:
    static constexpr int kMaxNestedGroups = 256;

    // The groups from the root down to this one, this one counted and the root not.
    static int levelOfGroup(const TavGroupMerger& group);
    // The groups the node holds at its deepest, itself counted when it is a group (not the root).
    static int groupsInMerger(const TavMerger& merger);
    // The same for the dictionary of a layer tree, its own entry not counted.
    static int groupsInDictionary(const QVariantMap& dictionary);
    // Whether the node can go into the group without groups nesting beyond the bound.
    static bool fitsInGroup(const TavMerger& merger, const TavGroupMerger& group);
};
