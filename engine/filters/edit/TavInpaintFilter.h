#pragma once
// Content-aware fill: replaces the selected pixels of the active raster layer with texture
// synthesised from the unselected pixels around them. The Edit command starts it (never the
// Filters menu, and never as the last filter); it has no window and no preview, and runs the
// inpaint kernel once over the selection's bounds grown by their smaller side, as one RAM buffer
// with the selection mask, in one undo step "Inpaint".
//
// The kernel's points are 16-bit, so a region wider or higher than 32767 pixels is refused with
// an alert before anything changes; an empty region is left alone without one.

#include "engine/filters/TavFilterKind.h"

class TavInpaintFilter : public TavFilterKind<TavInpaintFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavInpaintFilter", "Inpaint", TavFilterNaming::Fixed, nullptr, "TavInpaintOperation", "Content Fill Node"};
    bool hasEditingPreview() const override { return false; }
    bool useAsLastFilter() const override { return false; }
    // The indeterminate "Processing..." window: the synthesis cannot report how far it is.
    int applyPopup() const override { return 1; }
    // The selection's content bounds grown on every side by their smaller side, made integral,
    // within the layer and the image.
    TavRect plainBufferRect() const override;
    bool refusesToApply() override;
    const NodePtr& filterNode() const { return m_filterNode; }

protected:
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;

private:
    NodePtr m_filterNode;
};
