#pragma once
// The fill tool as the document's colour fills reach it: its option set, its colour, and its
// commit. The tools floor installs the look-up of the active fill tool; without it (programs
// without tools) there is none and the colour fills do nothing. Main thread only.

#include "platform/TavColor.h"
#include "platform/TavHook.h"

#include <QString>

#include <memory>

class TavProperties;

class TavImageFillTool {
public:
    virtual ~TavImageFillTool() = default;

    // "opacity", "blending" and "lockTransparency" among others.
    virtual std::shared_ptr<TavProperties> fillToolProperties() const = 0;
    virtual void setFillColor(const TavColor& color) = 0;
    // The colour the user paints with.
    virtual void setFillColorToCurrentColor() = 0;
    // Fills the selection (the whole layer without one) of the active raster layer as one undo
    // step with the title, then the previous tool becomes active again.
    virtual void doneWithUndoTitle(const QString& title) = 0;

    // The active tool when it is a fill tool; null otherwise.
    static std::shared_ptr<TavImageFillTool> activeFillTool() { return s_activeFillTool(); }
    static void setActiveFillToolLookup(std::shared_ptr<TavImageFillTool> (*lookup)()) { s_activeFillTool.install(lookup); }

private:
    static constinit inline TavHook<std::shared_ptr<TavImageFillTool>> s_activeFillTool;
};
