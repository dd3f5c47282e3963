#pragma once
// What the processing manager asks of the active image: keep its processing graph current,
// prepare for a refresh, name the node whose output the canvas shows and the level it shows it
// at, and say which interactive edit is in progress (those block switching tools by shortcut).

#include "platform/TavHook.h"

#include <memory>

class TavNode3;

class TavProcessingImage {
public:
    virtual ~TavProcessingImage() = default;

    // Rebuilds the processing graph when it was marked for rebuilding, then updates the
    // parameters of its operations.
    virtual void updateGraphIfNecessary() = 0;
    // Lets the active freehand tool bring the stroke's blending and parameters up to date.
    virtual void prepareToProcess() = 0;
    // The node of the display merger, whose output the canvas shows.
    virtual std::shared_ptr<TavNode3> displayNode() const = 0;
    // The mipmap level the canvas currently shows the image at.
    virtual int mipmapLevel() const = 0;

    virtual bool isLayerAdjusting() const = 0;
    virtual bool isQuickAdjusting() const = 0;
    virtual bool isTransforming() const = 0;
    virtual bool isFiltering() const = 0;
    virtual bool isElastifying() const = 0;
    virtual bool isFeaturing() const = 0;
    virtual bool isTyping() const = 0;

    // The active document's image as the processing manager sees it; null without one or when it
    // is no processing image. The image floor, which knows the image class, installs the view
    // when it is loaded.
    using ActiveImageView = std::shared_ptr<TavProcessingImage> (*)();
    static std::shared_ptr<TavProcessingImage> activeImage() { return s_activeImageView(); }
    static void setActiveImageView(ActiveImageView view) { s_activeImageView.install(view); }

private:
    static constinit inline TavHook<std::shared_ptr<TavProcessingImage>> s_activeImageView;
};
