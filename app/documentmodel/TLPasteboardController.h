#pragma once
// Pictures on the system clipboard as new documents: an image, or the file of an image.

#include <QImage>

class QMimeData;

class TLPasteboardController {
public:
    static TLPasteboardController& sharedInstance();

    // YES when the clipboard holds the file of an image or data readable as an image.
    bool canCopyFromPasteboard() const;
    // Opens the clipboard's picture as a new document once its size passed the import check.
    void copyImageAsDocumentFromPasteboard();

private:
    static QString imageFilePath(const QMimeData& data);
};
