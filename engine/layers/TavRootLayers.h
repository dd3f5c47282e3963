#pragma once
// The root of a document's layer tree (type "root", written but never read by type): a group
// without effects and without a merge node of its own.

#include "engine/layers/TavGroupMerger.h"

class TavRootLayers : public TavGroupMerger {
public:
    // A new uninitialised root; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("root"); }
    bool hasEffects() const override { return false; }
    bool hasMergeNode() const override { return false; }
    Ptr makeEmpty() const override { return newEmpty(); }

protected:
    TavRootLayers() = default;
};
