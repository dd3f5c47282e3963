#pragma once
// Prints a document's flattened picture: the whole sheet is the page (no margins) and the picture
// is scaled to fit it both ways, keeping its proportions, centred.

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPrinter;

class TLDocumentPrinter {
public:
    // The printer's page covers the whole sheet, with all margins 0.
    static void preparePrinter(QPrinter& printer);
    // Where a picture of the size lands on a page: scaled to fit both ways, centred.
    static QRectF rectForPictureSizeInPage(const QSizeF& picture, const QRectF& page);
    // One page; NO when the printer could not start.
    static bool printPictureOnPrinter(const QImage& picture, QPrinter& printer);
};
