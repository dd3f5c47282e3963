#pragma once
// The active tool as a raster layer sees it while making a drawable. The tools live on a higher
// floor, which installs the view of the active tool when it is loaded; without one there is no
// active tool.

#include "platform/TavHook.h"

#include <memory>

class TavDrawable3;

class TavDrawableTool {
public:
    virtual ~TavDrawableTool() = default;

    // The tool sets its brush on a new drawable and copies the layer's pixels in itself then.
    virtual bool brushWillBeSet() const { return false; }
    // Pushes the tool's brush values into a stroke drawable; tools without brushes ignore it.
    virtual void updateParametersOfDrawable(TavDrawable3&) {}

    using ActiveToolView = std::shared_ptr<TavDrawableTool> (*)();
    static std::shared_ptr<TavDrawableTool> activeTool() { return s_activeToolView(); }
    static void setActiveToolView(ActiveToolView view) { s_activeToolView.install(view); }

private:
    static constinit inline TavHook<std::shared_ptr<TavDrawableTool>> s_activeToolView;
};
