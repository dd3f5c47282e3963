#pragma once
// Filters that erase pixels of a layer through the ordinary filter machinery, so that erasing
// gets the selection masking, the undo step and the layer handling of every filter: the clear
// filter empties the selected part (the whole layer when nothing is selected), the cut filter is
// the clear filter under the name "Cut", and the inverted filter empties everything outside the
// selection. They have no window and no parameters of their own, are applied at once and are
// never the filter that the apply-last-filter command repeats.

#include "engine/filters/TavFilterKind.h"

class TavClearFilter : public TavFilterKind<TavClearFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavClearFilter", "Clear", TavFilterNaming::Menu, nullptr, "TavClearOperation", "Clear Node"};
    bool useAsLastFilter() const override { return false; }
    // Emptied pixels lose their alpha whatever the layer's locks say.
    bool ignoreLockedAlpha() const override { return true; }
    // Without a selection the layer is empty now: its tiles keep no pixels.
    void finishApply() override;
    const NodePtr& filterNode() const { return m_filterNode; }

protected:
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;

private:
    NodePtr m_filterNode;
};

class TavCutFilter : public TavFilterKind<TavCutFilter, TavClearFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavCutFilter", "Cut", TavFilterNaming::Fixed, nullptr, "TavClearOperation", "Clear Node"};
};

class TavClearInvertedFilter : public TavFilterKind<TavClearInvertedFilter, TavClearFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavClearInvertedFilter", "Clear Inverted", TavFilterNaming::Fixed, nullptr, "TavClearOperation", "Clear Node"};
    bool invertSelection() const override { return true; }
};
