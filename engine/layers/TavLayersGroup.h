#pragma once
// The group a user makes (type "group"): it has effects, so it can have a blend mode (Pass
// Through by default), a fill opacity, effects and masks like a layer, and it can be expanded in
// the layers panel.

#include "engine/layers/TavGroupMerger.h"

class TavLayersGroup : public TavGroupMerger {
public:
    // A new uninitialised group; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("group"); }
    bool hasEffects() const override { return true; }
    QString description() const override { return name() + QStringLiteral(" Layer's Group"); }
    Ptr makeEmpty() const override { return newEmpty(); }

    // The composite of the group's connected stack: its topmost non-masking child's merge node,
    // or that child's group merge node when the group composites as a true pass-through group.
    std::shared_ptr<TavNode3> realContentNode() override;

    bool isExpanded() const;
    void expand();
    void deexpand();

protected:
    TavLayersGroup() = default;
    void buildProperties() override;
};
