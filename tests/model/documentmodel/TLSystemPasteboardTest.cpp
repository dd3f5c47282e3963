// The system clipboard behind copy and paste: representations made only when read, which pasted
// URLs count as pictures, and camera RAW photos going through the RAW importer; and the clipboard's
// picture as a new document or layer.

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documentmodel/TLSystemPasteboard.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "engine/image/TavUndoManagerDetails.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

namespace doctest {
namespace {

// The member is an instance of its own, apart from TavPasteboard::shared(), yet both work on the
// one clipboard of the application. What one test leaves there is visible to the next, so a test
// that reads the clipboard fills it first.
class TLSystemPasteboardTest : public DocumentFixture {
protected:
    TLSystemPasteboard pasteboard;
};

TEST_F(TLSystemPasteboardTest, OnlyLocalImageFilesArePastedFromURLs)
{
    // The test creates none of these files, so the choice rests on the scheme and the file name.
    // The two remote addresses drop out although they end in picture suffixes, notes.txt drops out
    // although it is local, and the two that remain keep their order.
    const QList<QUrl> urls{QUrl(QStringLiteral("https://example.com/picture.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/photo.cr2")), QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png")),
                           QUrl(QStringLiteral("ftp://example.com/photo.jpg"))};
    EXPECT_EQ(TLSystemPasteboard::localImageFilePaths(urls), (QStringList{"/tmp/photo.cr2", "/tmp/picture.png"}));

    // QClipboard::setMimeData takes ownership, so the object is allocated with new and never
    // deleted here.
    auto* data = new QMimeData;
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(pasteboard.imageFilePaths(), (QStringList{"/tmp/photo.cr2", "/tmp/picture.png"}));
}

TEST_F(TLSystemPasteboardTest, RepresentationsAreMadeWhenFirstRead)
{
    // Both closures raise the same counter, so it shows the work of either one. Zero after the
    // write means that offering the types ran neither; the final 1 means that the BMP closure ran
    // once for two reads and the PNG closure not at all.
    int made = 0;
    pasteboard.writeRepresentations({{TavPasteboard::kPNGType, [&made] { ++made; return QByteArray("png bytes"); }},
                                     {TavPasteboard::kBMPType, [&made] { ++made; return QByteArray("bmp bytes"); }}});
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(pasteboard.hasDataForType(TavPasteboard::kBMPType));
    EXPECT_FALSE(pasteboard.hasDataForType(TavPasteboard::kPlacementType));
    EXPECT_EQ(pasteboard.dataForType(TavPasteboard::kBMPType), "bmp bytes");
    EXPECT_EQ(pasteboard.dataForType(TavPasteboard::kBMPType), "bmp bytes");
    EXPECT_EQ(made, 1) << "made once, then kept";
    EXPECT_FALSE(pasteboard.hasText());
}

TEST_F(TLSystemPasteboardTest, ACopyReachesTheSystemClipboardUnencodedAndPastesBack)
{
    // The copy below goes to the shared pasteboard rather than to the fixture's member, so the
    // test has no meaning unless the shared one is backed by the system clipboard.
    ASSERT_TRUE(std::dynamic_pointer_cast<TLSystemPasteboard>(TavPasteboard::shared())) << "installed with the application's code";
    const auto image = TavImage3::createWithSize({32, 32});
    // The layer is smaller than the 32 by 32 canvas and set off from its corner. That way the
    // checks below can tell the layer's own size, 8 by 8, and its place, (4, 4), from those of the
    // whole image.
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(4, 4, 8, 8), TavColor(0, 0, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    image->layers().activateMerger(layer);

    image->clipboard().editCopy();
    // The cast succeeds only while the clipboard hands back the very object that was put on it,
    // and encodings() can't be reached through QMimeData. The pointer belongs to the clipboard and
    // is valid only until the contents change.
    const auto* offered = dynamic_cast<const TLPasteboardMimeData*>(QGuiApplication::clipboard()->mimeData());
    ASSERT_TRUE(offered);
    // This has to come before the size query and the paste, which may read the data and so raise
    // the count.
    EXPECT_EQ(offered->encodings(), 0);
    // The order is part of the check: QMimeData lists formats by priority, so a program that takes
    // the first one it knows gets PNG before BMP.
    EXPECT_EQ(offered->formats(), (QStringList{TavPasteboard::kPNGType, TavPasteboard::kBMPType, TavPasteboard::kPlacementType}));
    EXPECT_EQ(TavImageClipboard::clipoardImageSize(), TavSize(8, 8));

    const auto layers = image->layers().allLayers().size();
    image->clipboard().editPasteInPlace();
    ASSERT_EQ(image->layers().allLayers().size(), layers + 1);
    // The new layer is the last in allLayers(). Its bounds equal the source layer's rectangle, so
    // the position survived the trip and not just the pixels.
    EXPECT_EQ(std::static_pointer_cast<TavContentMerger>(image->layers().allLayers().last())->contentBoundsInDocumentSpace(), TavRect(4, 4, 8, 8));
}

// The answers are kept between changes of the clipboard and follow every change.
TEST_F(TLSystemPasteboardTest, AnswersFollowEveryChangeOfTheClipboard)
{
    // The changes are made on QClipboard directly, not through the pasteboard, so a kept answer
    // can't be renewed by the pasteboard's own writes. Each question is asked both before and
    // after a change; a stale answer would then show as the wrong value.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("words"));
    EXPECT_TRUE(pasteboard.hasText());
    EXPECT_FALSE(pasteboard.hasImage());
    QImage picture(4, 4, QImage::Format_ARGB32);
    // A QImage built from a size has uninitialised pixels, so it is filled before use.
    picture.fill(Qt::red);
    clipboard->setImage(picture);
    EXPECT_TRUE(pasteboard.hasImage());
    EXPECT_FALSE(pasteboard.hasText());
    EXPECT_TRUE(TLPasteboardController::sharedInstance().canCopyFromPasteboard());
    clipboard->clear();
    EXPECT_FALSE(pasteboard.hasImage());
    EXPECT_FALSE(TLPasteboardController::sharedInstance().canCopyFromPasteboard());
}

TEST_F(TLSystemPasteboardTest, CameraRAWPhotosAskTheQuestionAndReportThatTheyCannotBeDecoded)
{
    // The test writes no file here, so the name alone is enough to take the RAW path. Asking for
    // the size and then for the image leaves one question and one alert in total, not one for each
    // call.
    const QString path = QStringLiteral("/tmp/photo.nef");
    EXPECT_EQ(pasteboard.imageSizeAtPath(path), TavSize(0, 0));
    EXPECT_TRUE(pasteboard.imageAtPath(path).isNull());
    EXPECT_EQ(host->rawQuestions, QStringList{path});
    EXPECT_EQ(host->alerts.size(), 1);
}

// ---- The clipboard's picture as a document or layer ------------------------------------------

// A PNG that declares 20,000 × 20,000 pixels and holds none (an empty data chunk): only a header
// check can tell its size, decoding it fails.
const QByteArray kHugePNGHeader("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x06"
                                "\x00\x00\x00\xe3\x70\x46\x39\x00\x00\x00\x00\x49\x44\x41\x54\x35\xaf\x06\x1e\x00\x00\x00\x00\x49\x45"
                                "\x4e\x44\xae\x42\x60\x82",
                                57);

// Returns a 6 by 4 picture of one opaque colour in the given format. PNG and BMP are lossless, so
// tests can compare pixels exactly and tell by colour which source was read. The size is the one
// expected of opened documents below.
QByteArray encoded(QColor color, const char* format)
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

class TLPasteboardControllerTest : public DocumentFixture {
protected:
    static TLPasteboardController& pasteboard() { return TLPasteboardController::sharedInstance(); }
    // The clipboard owns the data from here on and deletes it when the contents are replaced, so a
    // caller must not touch the pointer after a later offer.
    static void offer(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    // The picture is offered both as PNG bytes and as a QImage, always green, while the tests make
    // their picture files blue. With no URLs and no image the result is an empty object, which
    // stands for a clipboard with nothing on it.
    static QMimeData* urlsAndImage(const QList<QUrl>& urls, bool withImage)
    {
        auto* data = new QMimeData;
        if (!urls.isEmpty()) data->setUrls(urls);
        if (withImage) {
            data->setData(TavPasteboard::kPNGType, encoded(Qt::green, "PNG"));
            data->setImageData(QImage::fromData(encoded(Qt::green, "PNG")));
        }
        return data;
    }
    // The layer command works on the controller's active document, so tests that need a target
    // call this first.
    std::shared_ptr<TLDocument> activeDocumentWithImage()
    {
        const auto document = controller()->openUntitledDocumentAndDisplayError({}, true);
        controller()->setActiveDocument(document);
        return document;
    }
};

TEST_F(TLPasteboardControllerTest, TheFirstURLDecidesWhetherThereIsAPicture)
{
    const QString png = writeFile(QStringLiteral("picture.png"), encoded(Qt::blue, "PNG"));
    const QString text = writeFile(QStringLiteral("notes.txt"), "words");
    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool image;
        bool expected;
    };
    // Image data counts only when there are no URLs at all: a text file or a remote address in
    // front hides it. A PNG file in second place doesn't help either, because only the first URL
    // is looked at.
    const Case cases[] = {
        {"a text file, with an image", {QUrl::fromLocalFile(text)}, true, false},
        {"a text file first", {QUrl::fromLocalFile(text), QUrl::fromLocalFile(png)}, false, false},
        {"a PNG file", {QUrl::fromLocalFile(png)}, false, true},
        {"a remote picture, with an image", {QUrl(QStringLiteral("https://example.com/picture.png"))}, true, false},
        {"image data only", {}, true, true},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(urlsAndImage(c.urls, c.image));
        EXPECT_EQ(pasteboard().canCopyFromPasteboard(), c.expected);
    }
}

TEST_F(TLPasteboardControllerTest, PNGDataIsPreferredAndRemoteURLsAreNeverLoaded)
{
    // The BMP is added first and in another colour, so a green result shows that PNG wins by
    // preference and not by order of insertion.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/bmp"), encoded(Qt::red, "BMP"));
    data->setData(TavPasteboard::kPNGType, encoded(Qt::green, "PNG"));
    offer(data);
    EXPECT_EQ(pasteboard().imageInPasteboard().pixelColor(0, 0), QColor(Qt::green));

    // A remote URL beside image data: the data, never the URL.
    data = urlsAndImage({QUrl(QStringLiteral("https://example.com/photo.png"))}, true);
    // For these same contents canCopyFromPasteboard() answers false, as the table in the previous
    // test has it; imageInPasteboard() still returns the data.
    offer(data);
    EXPECT_EQ(pasteboard().imageInPasteboard().pixelColor(0, 0), QColor(Qt::green));

    const QString file = writeFile(QStringLiteral("picture.png"), encoded(Qt::blue, "PNG"));
    offer(urlsAndImage({QUrl::fromLocalFile(file)}, true));
    EXPECT_EQ(pasteboard().imageInPasteboard().pixelColor(0, 0), QColor(Qt::blue)) << "a local image file comes before the data";
    EXPECT_TRUE(host->informationAlerts.isEmpty());
}

// Data and files declaring too many pixels are refused from their headers, before any decoding.
TEST_F(TLPasteboardControllerTest, PicturesOverTheCanvasLimitAreRefusedWithTheImportError)
{
    // The host records an information alert as title and text joined by a bar. The picture
    // declares 20,000 × 20,000 = 400 million pixels, well over the 268 megapixels named in the
    // message.
    const QString refusal = QStringLiteral("Import Error|Failed to import \"image from clipboard\": Sorry, the image size exceeds max canvas size for "
                                           "your device (268 megapixels)");
    // The layer command does nothing without an active image, so one must be open for it to get as
    // far as the refusal.
    const auto active = activeDocumentWithImage();
    const auto layers = active->image()->layers().allLayers().size();
    const int documents = int(controller()->documents().size());
    const QString file = writeFile(QStringLiteral("huge.png"), kHugePNGHeader);
    for (const bool asFile : {false, true}) {
        SCOPED_TRACE(asFile ? "file" : "data");
        auto* data = new QMimeData;
        if (asFile)
            data->setUrls({QUrl::fromLocalFile(file)});
        else
            data->setData(TavPasteboard::kPNGType, kHugePNGHeader);
        offer(data);
        // The size plays no part in this answer: an oversized picture still counts as one, and the
        // refusal comes only when a command runs.
        ASSERT_TRUE(pasteboard().canCopyFromPasteboard());
        host->informationAlerts.clear();
        pasteboard().copyImageAsDocumentFromPasteboard();
        pasteboard().copyImageAsLayerFromPasteboard();
        // One refusal from each command, with the same wording for data and for a file. The empty
        // progress list below shows that the refusal comes before the sheet would open.
        EXPECT_EQ(host->informationAlerts, (QStringList{refusal, refusal}));
        EXPECT_TRUE(host->progress.isEmpty());
        EXPECT_EQ(controller()->documents().size(), documents);
        EXPECT_EQ(active->image()->layers().allLayers().size(), layers);
    }
    // The same limit asked of the controller directly, with a size and no clipboard; the reason
    // comes back through the optional.
    std::optional<TavError> error;
    EXPECT_FALSE(controller()->canImportImage(QSize(20000, 20000), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 106);
}

TEST_F(TLPasteboardControllerTest, PicturesOpenAsShownDocumentsBehindTheSheet)
{
    const QString file = writeFile(QStringLiteral("picture.png"), encoded(Qt::blue, "PNG"));
    // Both objects are built before the loop starts. Offering the second deletes the first, which
    // the loop no longer uses by then.
    for (QMimeData* data : {urlsAndImage({}, true), urlsAndImage({QUrl::fromLocalFile(file)}, false)}) {
        offer(data);
        host->progress.clear();
        // Both pictures are 6 by 4, so the size can't tell the two passes apart. Emptying the list
        // makes sure that a document shown in the first pass can't satisfy the check in the
        // second.
        host->shown.clear();
        const int hidden = host->hideCount;
        pasteboard().copyImageAsDocumentFromPasteboard();
        const auto opened = controller()->activeDocument();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->image()->size(), TavSize(6, 4));
        EXPECT_EQ(host->progress, QStringList{QStringLiteral("Tavlora|Opening new document from Clipboard...")});
        EXPECT_GT(host->hideCount, hidden) << "the sheet is taken down";
        EXPECT_TRUE(host->shown.contains(opened));
    }
}

TEST_F(TLPasteboardControllerTest, APictureBecomesOneImportPhotoLayerOfTheActiveImage)
{
    // The contents stay on the clipboard through both calls below, so the only difference between
    // them is the active document.
    offer(urlsAndImage({}, true));
    pasteboard().copyImageAsLayerFromPasteboard();
    EXPECT_TRUE(controller()->documents().isEmpty()) << "no active image: nothing happens";

    const auto active = activeDocumentWithImage();
    const auto layers = active->image()->layers().allLayers().size();
    pasteboard().copyImageAsLayerFromPasteboard();
    EXPECT_EQ(active->image()->layers().allLayers().size(), layers + 1);
    EXPECT_EQ(details::undoTitle(*active->image()->undoManager()), QStringLiteral("Import Photo"));
}

TEST_F(TLPasteboardControllerTest, AnEmptyClipboardMakesBothCommandsDoNothing)
{
    QGuiApplication::clipboard()->clear();
    const auto active = activeDocumentWithImage();
    const auto layers = active->image()->layers().allLayers().size();
    // Opening the document above may have recorded progress, so the list is emptied to leave only
    // what the two commands do.
    host->progress.clear();
    pasteboard().copyImageAsDocumentFromPasteboard();
    pasteboard().copyImageAsLayerFromPasteboard();
    EXPECT_EQ(controller()->documents().size(), 1);
    EXPECT_EQ(active->image()->layers().allLayers().size(), layers);
    EXPECT_TRUE(host->progress.isEmpty());
    EXPECT_TRUE(host->alerts.isEmpty());
    EXPECT_TRUE(host->informationAlerts.isEmpty());
}

TEST_F(TLPasteboardControllerTest, ACopiedRAWFileAsksTheRAWQuestionFirst)
{
    // The file exists but holds plain words, so it is taken for a RAW photo by its suffix and then
    // fails to decode. Good PNG data is offered beside it, and the unchanged layer count shows
    // that the command doesn't fall back to that data.
    const QString photo = writeFile(QStringLiteral("shot.dng"), "not a photo");
    offer(urlsAndImage({QUrl::fromLocalFile(photo)}, true));
    ASSERT_TRUE(pasteboard().canCopyFromPasteboard());
    const auto active = activeDocumentWithImage();
    const auto layers = active->image()->layers().allLayers().size();
    pasteboard().copyImageAsLayerFromPasteboard();
    pasteboard().copyImageAsDocumentFromPasteboard();
    // Each command asks for itself; the answer to the first is not carried over to the second.
    EXPECT_EQ(host->rawQuestions, (QStringList{photo, photo}));
    EXPECT_EQ(active->image()->layers().allLayers().size(), layers) << "an undecodable photo adds nothing";
    EXPECT_EQ(controller()->documents().size(), 1);
}

TEST_F(TLPasteboardControllerTest, AnImageIsPutOnTheClipboardAsPNGFirst)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    pasteboard().copyImageToPasteboard(picture);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // Exactly two types: unlike a copied layer, a bare picture carries no placement.
    EXPECT_EQ(data->formats(), (QStringList{TavPasteboard::kPNGType, TavPasteboard::kBMPType}));
    EXPECT_EQ(QImage::fromData(data->data(TavPasteboard::kPNGType), "PNG").pixelColor(1, 1), QColor(Qt::magenta));
    EXPECT_EQ(pasteboard().imageInPasteboard().size(), QSize(3, 2)) << "and pastes back";
}

}  // namespace
}  // namespace doctest
