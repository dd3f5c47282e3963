#pragma once
// Pictures on the system clipboard as new documents or layers: an image, or the file of an image.

#include <QImage>

class QMimeData;

class TLPasteboardController {
public:
    static TLPasteboardController& sharedInstance();

    // YES when the clipboard holds the file of an image or data readable as an image.
    bool canCopyFromPasteboard() const;
    // Opens the clipboard's picture as a new document once its size passed the import check.
    void copyImageAsDocumentFromPasteboard();
    // Adds the clipboard's picture to the active image as a layer "Import Photo".
    void copyImageAsLayerFromPasteboard();
    // The picture of an image file to import: a camera RAW file after the RAW question; any other
    // file sized from its header and refused before decoding when the engine cannot hold it. A
    // refused or unreadable file is reported with the "Import Error" alert and gives a null image.
    static QImage importImageFromFile(const QString& path);

private:
    static QString imageFilePath(const QMimeData& data);
};
