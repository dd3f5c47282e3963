#pragma once
// A layer node that holds other layer nodes, bottom first. It decides which children take part
// in the processing graph (the connected children, recomputed only by updateConnectedMergers,
// which the root drives on every rebuild), answers the neighbourhood questions of the merge
// wiring (masks and clipping masks over a layer, the layer below), decides how a pass-through
// group composites, writes and reads its children, builds them from a Photoshop exchange
// dictionary and passes geometry, undo capture and image changes on to them.

#include "engine/layers/TavMerger.h"

#include <functional>

class TavGroupMerger : public TavMerger {
public:
    // Children, bottom first.
    const List& mergersArray() const { return m_mergersArray; }
    int numberOfMergers() const { return int(m_mergersArray.size()); }
    // -1 when the node is no child.
    int indexOfMerger(const Ptr& merger) const { return int(m_mergersArray.indexOf(merger)); }
    Ptr mergerAtIndex(int index) const;
    Ptr topMostMerger() const { return m_mergersArray.isEmpty() ? nullptr : m_mergersArray.last(); }

    // Connected children, bottom first; computed on the first request.
    const List& connectedMergersArray() const;
    int numberOfConnectedMergers() const { return int(connectedMergersArray().size()); }
    Ptr connectedMergerAtIndex(int index) const;
    int indexOfConnectedMerger(const Ptr& merger) const { return int(connectedMergersArray().indexOf(merger)); }
    bool isMergerConnected(const Ptr& merger) const { return connectedMergersArray().contains(merger); }
    Ptr topMostConnectedNotMaskingMerger() const { return lastConnectedNotClippingNorMaskMerger(); }
    Ptr lastConnectedNotClippingNorMaskMerger() const;
    Ptr connectedMergerOverMerger(const Ptr& merger) const;
    Ptr connectedMergerBelowMerger(const Ptr& merger) const;

    // Tree edits; none rebuilds the graph (the document invalidates it).
    // Inserts at min(index, count) and marks the node for a whole redraw after every rebuild.
    void attachMergerAtIndex(const Ptr& merger, int index);
    void addMergerOverMerger(const Ptr& merger, const Ptr& below);
    void detachMerger(const Ptr& merger);
    void deleteMerger(const Ptr& merger);

    // Walks: each group follows its contents.
    List allDescendants() const;
    List allConnectedDescendants() const;
    List allGroupDescendants() const;
    List allEnabledDescendants() const;
    TavRect unionRectInDocumentSpace() const;
    TavRect contentBoundsInDocumentSpace() const override;

    // Runs of masks and clipping masks next to a child, ordered outward from it. The connected
    // forms work on the connected list and answer an empty list for none.
    List maskMergersOverMerger(const Ptr& merger) const;
    List maskOrClippingMaskMergersOverMerger(const Ptr& merger) const;
    List maskMergersBelowMerger(const Ptr& merger) const;
    List clippingMaskMergersBelowMerger(const Ptr& merger) const;
    Ptr baseMergerForMaskOrClippingMaskMerger(const Ptr& merger) const;
    List connectedMaskingMergersOverMerger(const Ptr& merger) const;
    List connectedMaskMergersOverMerger(const Ptr& merger) const;
    List connectedClippingMaskMergersOverMerger(const Ptr& merger) const;
    List connectedMaskMergersBelowAnyClippingOverMerger(const Ptr& merger) const;
    List connectedClippingMaskMergersBelowAnyMaskOverMerger(const Ptr& merger) const;
    Ptr lastConnectedClippingMergerOverMerger(const Ptr& merger) const;
    List connectedMaskingMergersBelowMerger(const Ptr& merger) const;
    List connectedMaskMergersBelowMerger(const Ptr& merger) const;
    List connectedClippingMaskMergersBelowMerger(const Ptr& merger) const;
    Ptr connectedNotMaskingMergerBelowMerger(const Ptr& merger) const;
    // The same; from the lowest connected child of a true pass-through group the search goes on
    // below the group in its parent.
    Ptr connectedNotMaskingMergerBelowMergerInAllGroups(const Ptr& merger) const;

    // Pass-through.
    bool isPassThrough() const;
    bool useNormalBlendingInsteadOfPassthrough() const override;
    bool passthroughAdjustmentProcessing() const override;

    // Connection rules.
    void updateConnectedMergers() const;
    bool shouldConnectMerger(const Ptr& merger) const;
    // The root empties every connected list before it recomputes them from the top: a group
    // left out stays empty, so its children count as not connected.
    void emptyConnectedMergers() const;

    // Graph wiring: the connected children bottom first, then the group's own merge nodes.
    void connectNodes() override;
    void disconnectNodes() override;
    // Every child's, connected or not, then the group's own.
    void updateParametersIfNecessary() override;

    // Layer node operations.
    bool usePropertiesUndo() const override { return true; }
    QVariantMap dictionaryValue() override;
    void setImage(const ImagePtr& image) override;
    void cleanup() override;
    void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution) override;
    void resizeWithScaleInterpolationResolution(TavPoint scale, int interpolation, int resolution);
    void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation) override;
    void offsetBy(TavPoint offset) override;
    void cropToRect(const TavRect& rect) override;
    void addFullUndo() override;

protected:
    TavGroupMerger() = default;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;
    void buildProperties() override;

private:
    // The consecutive children next to position `from` (exclusive) in `list`, walking by `step`,
    // while `member` holds.
    static List run(const List& list, int from, int step, const std::function<bool(const TavMerger&)>& member);
    // The nearest child below the child at index that satisfies `pick`; null when none.
    Ptr nearestBelow(int index, const std::function<bool(const TavMerger&)>& pick) const;
    // Any child below index (nearest first) would connect.
    bool anyChildBelowWouldConnect(int index) const;
    bool adjustmentConnectsThroughPassThrough() const;
    // Appends a child made from one Photoshop exchange entry, and the mask above it.
    void appendFromPSDEntry(const QVariantMap& entry, int srcFormat, const ImagePtr& image);
    void appendChild(const Ptr& child);
    void appendFlatBackground(const QVariantMap& document, int srcFormat, const ImagePtr& image);

    List m_mergersArray;
    mutable List m_connectedMergersArray;
    mutable bool m_connectedMergersArrayIsInvalid = true;
};
