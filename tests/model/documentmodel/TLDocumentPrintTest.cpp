// Printing: the flattened picture at its pixel size goes to the print panel, and is printed on a
// page without margins, fitted to it both ways.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "model/documentmodel/TLDocumentPrinter.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>

using namespace doctest;

using TLDocumentPrintTest = DocumentFixture;

// The smaller of the two ratios decides the scale, and the space left over is split evenly. For
// 100 x 50 on 400 x 400 the ratios are 4 and 8, so the picture becomes 400 x 200 and starts at y =
// (400 - 200) / 2 = 100. A picture without width gives an empty rectangle.
TEST_F(TLDocumentPrintTest, PictureIsFittedToThePageBothWaysAndCentred)
{
    struct Case {
        QSizeF picture;
        QRectF page;
        QRectF expected;
    } const cases[] = {
        {{100, 50}, {0, 0, 400, 400}, {0, 100, 400, 200}},     // wide: fills the width
        {{50, 100}, {0, 0, 400, 400}, {100, 0, 200, 400}},     // tall: fills the height
        {{1000, 1000}, {0, 0, 200, 300}, {0, 50, 200, 200}},   // larger than the page: scaled down
        {{10, 10}, {20, 30, 100, 100}, {20, 30, 100, 100}},    // the page's own origin
        {{0, 10}, {0, 0, 100, 100}, {}},                        // nothing to print
    };
    for (const Case& c : cases) {
        const QRectF got = TLDocumentPrinter::rectForPictureSizeInPage(c.picture, c.page);
        EXPECT_EQ(got, c.expected) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST_F(TLDocumentPrintTest, PrintingWritesOnePageWithoutMargins)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // Output to a PDF file lets the test run without a real printer and read the result back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    QImage picture(30, 20, QImage::Format_RGBA8888);
    picture.fill(Qt::blue);
    ASSERT_TRUE(TLDocumentPrinter::printPictureOnPrinter(picture, printer));
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(0, 0, 0, 0));
    QFile file(output);
    // The printer object still exists here, so the print job must already have been finished
    // inside printPictureOnPrinter for the file to be complete.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // "/Type /Page" also matches the start of "/Type /Pages", so the page tree nodes are
    // subtracted: one page and one tree node count as 2 - 1 = 1.
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 1);

    // A null picture is refused with false, even on a printer that has just worked.
    EXPECT_FALSE(TLDocumentPrinter::printPictureOnPrinter(QImage(), printer));
}

TEST_F(TLDocumentPrintTest, DocumentHandsItsFlattenedPictureToThePrintPanel)
{
    const auto document = TLDocument::create(storage);
    // The document has no image yet, so nothing may reach the print panel.
    document->printDocument();
    EXPECT_TRUE(host->printed.isNull());

    const auto image = TavImage3::createWithSize(TavSize(24, 16));
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 24, 16), TavColor(1, 0, 0, 1), 5);
    // The layer has to hang under the root layers to be part of the flattened picture.
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    document->setImage(image);
    document->printDocument();
    // The test stops on a wrong size because the pixel read below needs a picture of at least 13 x
    // 9.
    ASSERT_EQ(host->printed.size(), QSize(24, 16));
    EXPECT_EQ(host->printTitle, document->displayName());
    const QColor centre = host->printed.pixelColor(12, 8);
    EXPECT_EQ(centre.red(), 255);
    EXPECT_EQ(centre.green(), 0);
    EXPECT_EQ(centre.alpha(), 255);
}
