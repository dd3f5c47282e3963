#pragma once
// Pictures on the system clipboard as new documents or layers: an image, or the file of an image;
// and a picture put on the clipboard by the clipboard export.

#include <QImage>

class QMimeData;

class TLPasteboardController {
public:
    static TLPasteboardController& sharedInstance();

    // YES when the clipboard's first URL names a local image file or, without URLs, when it holds
    // data readable as an image.
    bool canCopyFromPasteboard() const;
    // The clipboard's picture: the first local image file among its URLs, else its PNG data, else
    // its other image data. Every picture is sized from its header and refused with the "Import
    // Error" alert before it is decoded when the engine cannot hold it; null then and without one.
    QImage imageInPasteboard() const;
    // Opens the clipboard's picture as a new document behind the "Opening new document from
    // Clipboard..." sheet and shows it.
    void copyImageAsDocumentFromPasteboard();
    // Adds the clipboard's picture to the active image as a layer "Import Photo".
    void copyImageAsLayerFromPasteboard();
    // Replaces the clipboard's contents by the picture, as PNG first and BMP, encoded when read.
    void copyImageToPasteboard(const QImage& image);
    // The picture of an image file to import: a camera RAW file after the RAW question; any other
    // file sized from its header and refused before decoding when the engine cannot hold it. A
    // refused or unreadable file is reported with the "Import Error" alert and gives a null image.
    static QImage importImageFromFile(const QString& path);
};
