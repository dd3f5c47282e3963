#pragma once
// What the document's filter session asks of the filter overlay it puts on the active raster
// layer. The filters live on a higher floor; their base class answers this, and the document
// reaches it through the layer's filterable.

#include <QString>

#include <functional>

class TavFilterOverlay {
public:
    virtual ~TavFilterOverlay() = default;

    // The name the filter's class is registered under (TavLayerFilters).
    virtual QString filterClassName() const = 0;
    // YES when the filter has a window and so a live preview.
    virtual bool hasPreview() const = 0;
    // The progress shown while the filter applies: 0 none, 1 an indeterminate sheet, other
    // values a sheet with a bar.
    virtual int applyPopup() const = 0;
    // NO keeps the filter from becoming the one the apply-last-filter command repeats.
    virtual bool useAsLastFilter() const = 0;
    // YES from the start of an apply on; the overlay is discarded when the session ends.
    virtual bool applying() const = 0;
    // The filter's on-canvas handles; called once when a filter with a window starts.
    virtual void addHelpers() = 0;
    // Renders the filter into its layer as one undo step titled with the filter's title.
    virtual void applyFilter() = 0;
    // The same; the handler runs once the apply has finished.
    virtual void applyFilterWithCompletionHandler(std::function<void()> handler) = 0;
    // Called after the filter's parameters went back to their defaults.
    virtual void didResetFilter() = 0;
};
