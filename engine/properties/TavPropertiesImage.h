#pragma once
// What a property set asks of the image that owns it: the image's own property set (its
// "resolution" sizes the sets that have none), its undo manager, and its way of describing undo
// steps on that manager. The image implements this interface; a set without an image records no
// undo.

#include "platform/TavHook.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavProperties;
class TavUndoManager;

class TavPropertiesImage {
public:
    virtual ~TavPropertiesImage() = default;

    virtual const std::shared_ptr<TavProperties>& properties() const = 0;
    // Null for an image that keeps no undo (a brush preview).
    virtual const std::shared_ptr<TavUndoManager>& undoManager() const = 0;

    // The image's undo-step protocol, used only while undoManager() is not null: open one nesting
    // level of a described step; close it, naming the step with the title and the aux data; the
    // aux data of the step on top of the undo stack.
    virtual void prepareToUndo() = 0;
    virtual void finalizeUndoWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData) = 0;
    virtual std::optional<QVariantMap> undoAuxData() const = 0;
    // The process-wide flag: an undo step is being taken back without effect.
    virtual bool isRemovingUndo() const = 0;
    virtual void startRemovingUndo() = 0;
    virtual void finishRemovingUndo() = 0;

    // The active document's image as a property set sees it; null without one. The image floor,
    // which knows the image class, installs the view when it is loaded.
    using ActiveImageView = std::shared_ptr<TavPropertiesImage> (*)();
    static std::shared_ptr<TavPropertiesImage> activeImage() { return s_activeImageView(); }
    static void setActiveImageView(ActiveImageView view) { s_activeImageView.install(view); }

private:
    static constinit inline TavHook<std::shared_ptr<TavPropertiesImage>> s_activeImageView;
};
