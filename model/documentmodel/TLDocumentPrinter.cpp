/*
 * Prints one picture on one page without margins, scaled as large as fits with its proportions
 * kept, and centred.
 */
#include "model/documentmodel/TLDocumentPrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

void TLDocumentPrinter::preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QRectF TLDocumentPrinter::rectForPictureSizeInPage(const QSizeF& picture, const QRectF& page)
{
    if (picture.isEmpty() || page.isEmpty()) return {};
    // The smaller ratio wins: a 200 by 100 picture on a 600 by 800 page is scaled by 3 to 600 by
    // 300, with its top left corner at (0, 250).
    const double scale = std::min(page.width() / picture.width(), page.height() / picture.height());
    const QSizeF size = picture * scale;
    return QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

bool TLDocumentPrinter::printPictureOnPrinter(const QImage& picture, QPrinter& printer)
{
    preparePrinter(printer);
    QPainter painter;
    if (picture.isNull() || !painter.begin(&printer)) return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the page's size is used, with the origin at zero.
    painter.drawImage(rectForPictureSizeInPage(picture.size(), QRectF(QPointF(0, 0), page.size())), picture);
    return painter.end();
}
