#pragma once
// The document's image clipboard: copy, cut and paste of pictures. Its rules:
// - A copy offers one RGBA picture as PNG and BMP (encoded when first read) and its placement
//   record {"centerX", "centerY" (fractions of the document size), "width", "height"} as pretty
//   JSON. A copy registers no undo step and leaves the selection view mode as it was.
// - A paste adds the clipboard's picture as a layer, the step "Paste"; a picture over the import
//   limit is refused from its header, before it is decoded.
// - It holds no state of its own: what it copies and where it pastes come from the document.

#include "platform/TavGeometry.h"

#include <QImage>
#include <QVariantMap>

#include <optional>

class TavImage3;

class TavImageClipboard {
public:
    explicit TavImageClipboard(TavImage3& image) : m_image(image) {}
    TavImageClipboard(const TavImageClipboard&) = delete;
    TavImageClipboard& operator=(const TavImageClipboard&) = delete;

    void editCopy() { doEditCopyMergedTrim(false, true); }
    void editCopyMerged() { doEditCopyMergedTrim(true, true); }
    void editCopyUntrimmed() { doEditCopyMergedTrim(false, false); }
    void editCopyUntrimmedMerged() { doEditCopyMergedTrim(true, false); }
    // Merged: the whole visible picture, else the selected layers; trimmed to the pixels with
    // alpha. A trim that finds nothing alerts and leaves the clipboard as it was.
    void doEditCopyMergedTrim(bool merged, bool trim);
    // The trimmed copy of the selected layers, then the cut filter clears the selected pixels of
    // the active layer (also when the copy found nothing).
    void editCut();
    // In place, a picture copied here lands at its relative place in the document.
    void editPaste() { editPasteWithInPlace(false); }
    void editPasteInPlace() { editPasteWithInPlace(true); }
    void editPasteWithInPlace(bool inPlace);
    // Pasting plain text is the text editor's own.
    void editPasteWithoutFormat() {}
    bool editCanCut() const;
    bool editCanCopy() const;
    bool editCanCopyMerged() const { return true; }
    bool editCanPaste() const;
    bool editCanPasteInPlace() const { return editCanPaste(); }
    bool editCanPasteWithoutFormat() const;
    // Where a picture of the size lands by default: around the canvas view's centre (the
    // selection's centre when something is selected), kept inside the document when it fits,
    // centred on it when it does not.
    TavPoint centerCanvasInDocumentSpaceWithImageSize(TavSize size) const;
    // What the clipboard holds, in this order: BMP (with the placement record when it is valid),
    // PNG, a local image file, a picture object: {"type": "bmp" | "png" | "url" | "image",
    // "data", and for "bmp" maybe "centerNorm" (TavPoint) and "centerSize" (TavSize)}.
    static std::optional<QVariantMap> clipboardImageDict();
    static bool clipoardContainsImage();
    static bool clipboardContainsText();
    // The pixel size of the clipboard's picture, read from headers; (0, 0) without one.
    static TavSize clipoardImageSize();
    // The clipboard's picture decoded; null without one.
    static QImage imageFromClipboard();
    // Where the active canvas view's centre lies in its document; the canvas floor installs it.
    // Without one the document's centre is used.
    static void setScreenCenterInDocumentSpaceProvider(std::optional<TavPoint> (*provider)());

private:
    TavImage3& m_image;
};
