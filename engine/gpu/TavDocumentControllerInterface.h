#pragma once
// What the engine asks of the document controller: the image, the private notification centre,
// the canvas model and the visible rectangle of the active document. The engine cannot link the application
// layer, so the controller (`TLDocumentController`, model/documentmodel/) implements this interface and
// installs itself at start-up; until then, and in tests that install nothing, there is no active
// document.

#include "platform/TavGeometry.h"

#include <memory>

class TavCanvas;
class TavImage3;
class TavNotificationCenter;
class TavUndoManager;

class TavDocumentControllerInterface {
public:
    virtual ~TavDocumentControllerInterface() = default;

    // The image of the active document; null when no document is active.
    virtual std::shared_ptr<TavImage3> activeImage() const = 0;
    // The private notification centre of the active document; null when no document is active.
    virtual std::shared_ptr<TavNotificationCenter> activeCenter() const = 0;
    // The canvas model of the active document (engine/canvas); null when no document is active.
    virtual std::shared_ptr<TavCanvas> activeCanvas() const { return nullptr; }
    // The document-space rectangle the active document's canvas shows (its corners' bounding
    // box, cut to the image); the zero rect when no document is active.
    virtual TavRect activeDocumentVisibleRect() const { return TavRect::zero(); }
    // The path of the active document's file; empty when it has none or no document is active.
    virtual QString activeDocumentFileURL() const { return {}; }
    // The active document's temporary undo manager, which a tool's interactive edit records into
    // in place of the image's: whether the document uses one, handing one over, and going back
    // to the image's. Nothing without an active document.
    virtual bool activeDocumentIsUsingTempUndoManager() const { return false; }
    virtual void activeDocumentStartUsingTempUndoManager(const std::shared_ptr<TavUndoManager>&) {}
    virtual void activeDocumentEndUsingTempUndoManager() {}

    // The installed controller, or null.
    static std::shared_ptr<TavDocumentControllerInterface> sharedDocumentController();
    static void setSharedDocumentController(std::shared_ptr<TavDocumentControllerInterface> controller);

    // The active image and centre through the installed controller; null without one.
    static std::shared_ptr<TavImage3> currentActiveImage();
    static std::shared_ptr<TavNotificationCenter> currentActiveCenter();
    static std::shared_ptr<TavCanvas> currentActiveCanvas();
    static TavRect currentActiveDocumentVisibleRect();
};
