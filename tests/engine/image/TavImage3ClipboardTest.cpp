// Cut, copy and paste of pictures through an in-memory clipboard: the placement record, the
// pictures offered, where pasted pictures land, and how outside clipboard data is checked.

#include "tests/engine/image/RenderFixture.h"

#include "engine/image/TavMemoryPasteboard.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavLocalization.h"
#include "engine/image/storedform/TavImageClipboard.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the clipboard commands against a pasteboard held in memory, which takes the place of the
// shared one during each test. A copy leaves a placement record and encoded pictures there; the
// tests read them back, or swap in damaged and foreign data, and then paste. Results are judged by
// the layer list, the requests shown to the user and the undo steps. The shared pasteboard and the
// pixel limit outlive a test, so both are put back in the destructor.
class ClipboardTest : public RenderTest {
protected:
    ClipboardTest() { TavPasteboard::setShared(pasteboard); }
    ~ClipboardTest() override
    {
        // A failed ASSERT leaves only the test body, so restoring here also covers tests that stop
        // early.
        TavPasteboard::setShared(installed);
        TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(maxPixels);
    }

    // Replaces the whole document, so call it before making layers; the clipboard keeps its
    // contents, which lets a test copy in one document and paste in another.
    void useImageOfSize(TavSize size) { image = TavImage3::createWithSize(size); }
    void selectRect(const TavRect& rect)
    {
        const auto selection = image->selectable();
        selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), rect);
        selection->changed();
    }
    QJsonObject placement() const
    {
        // A missing or unreadable record gives an empty object, so a comparison fails instead of
        // crashing.
        return QJsonDocument::fromJson(pasteboard->dataForType(TavPasteboard::kPlacementType)).object();
    }
    static QByteArray pngOf(const QImage& picture)
    {
        QByteArray bytes;
        // The buffer writes into bytes, which therefore has to be declared first and outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
        return bytes;
    }
    static QImage solidImage(int width, int height, QColor color = Qt::red)
    {
        QImage picture(width, height, QImage::Format_RGBA8888);
        picture.fill(color);
        return picture;
    }
    // The layer the last paste added; null when none was.
    MergerPtr pastedLayer(qsizetype layersBefore) const
    {
        // Relies on a paste placing its layer last in the list; the count only tells whether one
        // was added.
        const auto layers = image->layers().allLayers();
        return layers.size() > layersBefore ? layers.last() : nullptr;
    }
    // Where the pasted pixels begin.
    static TavPoint originOf(const MergerPtr& merger)
    {
        // The cast is unchecked: pass only layers that are content mergers.
        return std::static_pointer_cast<TavContentMerger>(merger)->contentBoundsInDocumentSpace().origin;
    }

    // Member initialisers run before the constructor body, so this captures the earlier pasteboard
    // before the in-memory one replaces it.
    std::shared_ptr<TavPasteboard> installed = TavPasteboard::shared();
    std::shared_ptr<TavMemoryPasteboard> pasteboard = std::make_shared<TavMemoryPasteboard>();
    uint64_t maxPixels = TavStorageManager::sharedInstance().maxImagePixels();
};

TEST_F(ClipboardTest, CopyMergedUntrimmedOffersTheWholePictureInTwoEncodingsMadeOnRequest)
{
    useImageOfSize({1000, 800});
    solid("red", kRed)->select();
    const int steps = undoSteps();
    const int mode = image->selectable()->viewMode();

    image->clipboard().editCopyUntrimmedMerged();

    // This has to come before the first request for picture data, because asking for a type is
    // what makes its encoding.
    EXPECT_EQ(pasteboard->encodings(), 0) << "the copy returns before anything is encoded";
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(image->selectable()->viewMode(), mode);
    const QByteArray record = pasteboard->dataForType(TavPasteboard::kPlacementType);
    // QJsonObject keeps its keys sorted, so writing the parsed record again gives the same bytes
    // only if both the layout and the key order match.
    EXPECT_EQ(QJsonDocument::fromJson(record).toJson(QJsonDocument::Indented), record) << "pretty-printed";
    EXPECT_EQ(placement(), (QJsonObject{{"centerX", 0.5}, {"centerY", 0.5}, {"width", 1000}, {"height", 800}}));

    const QImage png = QImage::fromData(pasteboard->dataForType(TavPasteboard::kPNGType), "PNG");
    const auto bmp = TavStorageBitmapCodec::createWithBMPData(pasteboard->dataForType(TavPasteboard::kBMPType));
    ASSERT_FALSE(png.isNull());
    ASSERT_TRUE(bmp.storage);
    EXPECT_EQ(png.size(), QSize(1000, 800));
    EXPECT_EQ(bmp.storage->size(), TavSize(1000, 800));
    // Two opposite corners and the middle would show a picture that is shifted or cut short.
    for (const TavPoint point : {TavPoint(0, 0), TavPoint(999, 799), TavPoint(500, 400)}) {
        expectPixel(pixel(bmp.storage, int(point.x), int(point.y)), {255, 0, 0, 255}, "BMP");
        EXPECT_EQ(png.pixelColor(int(point.x), int(point.y)), QColor(Qt::red));
    }
    // The decoded storage is released by hand.
    bmp.storage->cleanup();
}

TEST_F(ClipboardTest, TrimmedCopyRecordsTheCentreOfTheContent)
{
    useImageOfSize({1000, 800});
    solid("strip", kBlue, nullptr, TavRect(0, 0, 100, 800))->select();
    image->clipboard().editCopy();
    // The strip spans columns 0 to 100 of 1000, so its centre is 50 / 1000 = 0.05; it fills the
    // height, which leaves the other centre at 0.5.
    EXPECT_DOUBLE_EQ(placement().value("centerX").toDouble(), 0.05);
    EXPECT_DOUBLE_EQ(placement().value("centerY").toDouble(), 0.5);
    EXPECT_EQ(placement().value("width").toDouble(), 100);

    // With a selection the copy is cut to it before trimming.
    selectRect(TavRect(50, 200, 100, 100));
    image->clipboard().editCopy();
    // The selection spans x 50 to 150 and the strip ends at 100, so 50 columns remain, centred on
    // 75. Vertically all 100 rows from 200 survive, centred on 250.
    EXPECT_EQ(placement(), (QJsonObject{{"centerX", 75 / 1000.0}, {"centerY", 250 / 800.0}, {"width", 50}, {"height", 100}}));
}

TEST_F(ClipboardTest, TrimmedCopyOfNothingAlertsAndKeepsWhatTheClipboardHeld)
{
    layer("empty")->select();
    // The text stands for earlier clipboard contents: a copy that finds nothing must give up
    // before it clears them.
    pasteboard->setText(QStringLiteral("kept"));
    const int mode = image->selectable()->viewMode();
    image->clipboard().editCopy();
    EXPECT_EQ(count(TavShowAlertRequest), 1);
    EXPECT_TRUE(pasteboard->hasText());
    EXPECT_FALSE(pasteboard->hasDataForType(TavPasteboard::kPNGType));
    EXPECT_EQ(image->selectable()->viewMode(), mode);
}

TEST_F(ClipboardTest, PasteInPlaceLandsAtTheSameRelativePlaceInALargerDocument)
{
    useImageOfSize({1000, 800});
    solid("patch", kGreen, nullptr, TavRect(100, 100, 100, 80))->select();
    image->clipboard().editCopy();

    useImageOfSize({2000, 1600});
    layer("base")->select();
    const auto layers = image->layers().allLayers().size();
    ASSERT_TRUE(image->clipboard().editCanPasteInPlace());
    image->clipboard().editPasteInPlace();
    const auto pasted = pastedLayer(layers);
    ASSERT_TRUE(pasted);
    // The patch centre (150, 140) is 0.15 and 0.175 of the first canvas, which gives (300, 280) on
    // the larger one. Pixels are not scaled, so half of 100 x 80 is taken off to reach the origin.
    EXPECT_EQ(originOf(pasted), TavPoint(250, 240));
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "Paste"));

    // A record of another size than the picture: the default origin, centred on the canvas.
    QJsonObject other = placement();
    // The picture is 100 wide, so a width of 99 marks the record as belonging to something else,
    // and its centre is ignored.
    other["width"] = 99;
    pasteboard->setDataForType(QJsonDocument(other).toJson(), TavPasteboard::kPlacementType);
    image->clipboard().editPasteInPlace();
    // One more layer is expected than before, as the first paste already added one. The origin is
    // (2000 - 100) / 2 and (1600 - 80) / 2.
    EXPECT_EQ(originOf(pastedLayer(layers + 1)), TavPoint(950, 760));
}

TEST_F(ClipboardTest, DefaultOriginKeepsPicturesInsideOrCentresThoseTooWide)
{
    useImageOfSize({1000, 800});
    // A picture wider than the canvas is not held at 0 but overhangs both sides equally: (1000 -
    // 3000) / 2 = -1000.
    EXPECT_EQ(image->clipboard().centerCanvasInDocumentSpaceWithImageSize({3000, 100}).x, -1000);
    EXPECT_EQ(image->clipboard().centerCanvasInDocumentSpaceWithImageSize({100, 100}), TavPoint(450, 350));
    EXPECT_EQ(image->clipboard().centerCanvasInDocumentSpaceWithImageSize({100, 100}).x, 450);
    selectRect(TavRect(10, 10, 20, 20));
    // The selection's centre is (20, 20); centring 100 pixels on it would start at -30, which is
    // raised to 0.
    EXPECT_EQ(image->clipboard().centerCanvasInDocumentSpaceWithImageSize({100, 100}), TavPoint(0, 0));
    // Otherwise the next rectangle would join this one and the centre would lie between them.
    image->selectable()->deselect();
    selectRect(TavRect(960, 780, 20, 20));
    // Centred on (970, 790) the picture would start at (920, 740); the last origin that fits is
    // (1000 - 100, 800 - 100).
    EXPECT_EQ(image->clipboard().centerCanvasInDocumentSpaceWithImageSize({100, 100}), TavPoint(900, 700)) << "kept inside the far edges";
}

TEST_F(ClipboardTest, ValidationOfTheCommands)
{
    // A merged copy needs no selected layer, while a plain copy does.
    EXPECT_TRUE(image->clipboard().editCanCopyMerged());
    EXPECT_FALSE(image->clipboard().editCanCopy());
    EXPECT_FALSE(image->clipboard().editCanPaste());
    const auto paint = solid("paint", kRed);
    paint->select();
    EXPECT_TRUE(image->clipboard().editCanCopy());
    EXPECT_FALSE(image->clipboard().editCanPaste()) << "an empty clipboard";
    // Picture data alone is enough to offer a paste; no placement record is needed.
    pasteboard->setDataForType(pngOf(solidImage(4, 4)), TavPasteboard::kPNGType);
    EXPECT_TRUE(image->clipboard().editCanPaste());
    EXPECT_FALSE(image->clipboard().editCanCut()) << "nothing selected";
    selectRect(TavRect(0, 0, 8, 8));
    EXPECT_TRUE(image->clipboard().editCanCut());
    // The selection is still there, so the pixel lock alone withdraws the command.
    setQuiet(paint, "lockPixels", 1);
    EXPECT_FALSE(image->clipboard().editCanCut());
}

TEST_F(ClipboardTest, ReadingOrderAndBadPlacementRecords)
{
    solid("paint", kRed)->select();
    image->clipboard().editCopyUntrimmedMerged();
    // Both encodings are kept as bytes because the pasteboard is cleared repeatedly below.
    const QByteArray bmp = pasteboard->dataForType(TavPasteboard::kBMPType);
    const QByteArray png = pasteboard->dataForType(TavPasteboard::kPNGType);

    const auto dictionary = TavImageClipboard::clipboardImageDict();
    ASSERT_TRUE(dictionary);
    // With both encodings present, the BMP is preferred.
    EXPECT_EQ(dictionary->value("type").toString(), "bmp");
    EXPECT_EQ(dictionary->value("centerNorm").value<TavPoint>(), TavPoint(0.5, 0.5));
    EXPECT_EQ(dictionary->value("centerSize").value<TavSize>(), TavSize(64, 64));
    EXPECT_EQ(TavImageClipboard::clipoardImageSize(), TavSize(64, 64));

    // In turn: not JSON, a number given as a string, a number too large for a double, a finite
    // number far outside any canvas, and an array where an object is expected.
    const QByteArray records[] = {"not json", R"({"centerX": "0.5", "centerY": 0.5, "width": 64, "height": 64})",
                                  R"({"centerX": 1e999, "centerY": 0.5, "width": 64, "height": 64})",
                                  R"({"centerX": 0.5, "centerY": 1e300, "width": 64, "height": 64})", "[1, 2]"};
    for (const QByteArray& record : records) {
        pasteboard->clear();
        pasteboard->setDataForType(bmp, TavPasteboard::kBMPType);
        pasteboard->setDataForType(record, TavPasteboard::kPlacementType);
        const auto read = TavImageClipboard::clipboardImageDict();
        ASSERT_TRUE(read) << record.constData();
        // A bad record costs only the placement: the picture is still offered, and the centre and
        // size are dropped together even if just one value is wrong.
        EXPECT_EQ(read->keys(), (QStringList{"data", "type"})) << record.constData();
    }

    // A BMP item that yields nothing hides the PNG.
    pasteboard->clear();
    // The type is present but its data is empty. Presence alone settles the choice here, so there
    // is no fallback to the PNG.
    pasteboard->setDataForType({}, TavPasteboard::kBMPType);
    pasteboard->setDataForType(png, TavPasteboard::kPNGType);
    EXPECT_FALSE(TavImageClipboard::clipboardImageDict());
    // Another program's 24-bit bitmap, which the codec does not read, gives way to its PNG; alone
    // it is still taken, for the paste to report why it fails.
    QByteArray foreign;
    QBuffer foreignBuffer(&foreign);
    foreignBuffer.open(QIODevice::WriteOnly);
    QImageWriter(&foreignBuffer, "bmp").write(solidImage(64, 64).convertToFormat(QImage::Format_RGB888));
    pasteboard->clear();
    pasteboard->setDataForType(foreign, TavPasteboard::kBMPType);
    pasteboard->setDataForType(png, TavPasteboard::kPNGType);
    EXPECT_EQ(TavImageClipboard::clipboardImageDict()->value("type").toString(), "png");
    EXPECT_EQ(TavImageClipboard::imageFromClipboard().size(), QSize(64, 64));
    pasteboard->clear();
    pasteboard->setDataForType(foreign, TavPasteboard::kBMPType);
    // With no PNG beside it, the unreadable BMP is still returned, so callers must not take a
    // result of this type as proof that it decodes.
    EXPECT_EQ(TavImageClipboard::clipboardImageDict()->value("type").toString(), "bmp");
    pasteboard->clear();
    pasteboard->setDataForType(png, TavPasteboard::kPNGType);
    EXPECT_EQ(TavImageClipboard::clipboardImageDict()->value("type").toString(), "png");
    EXPECT_EQ(TavImageClipboard::clipoardImageSize(), TavSize(64, 64));
    EXPECT_EQ(TavImageClipboard::imageFromClipboard().size(), QSize(64, 64));
}

TEST_F(ClipboardTest, OutsidePicturesOverTheLimitOrDamagedAddNoLayer)
{
    layer("base")->select();
    const auto layers = image->layers().allLayers().size();
    // The limit is 10,000 pixels in total, not a side length; the 200 x 200 picture has 40,000.
    TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(100 * 100);

    // The size is taken from the header: the picture is refused before it is decoded.
    pasteboard->setDataForType(pngOf(solidImage(200, 200)), TavPasteboard::kPNGType);
    // The import error is shown as an information alert.
    image->clipboard().editPaste();
    // Import errors are counted through the progress request, unlike a copy that finds nothing,
    // which raises an alert request.
    EXPECT_EQ(count(TavShowProgressRequest), 1);
    EXPECT_EQ(image->layers().allLayers().size(), layers);

    // Truncated BMP data is refused by the bitmap reader.
    TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(maxPixels);
    solid("source", kRed, nullptr, TavRect(0, 0, 20, 20))->select();
    image->clipboard().editCopy();
    const QByteArray bmp = pasteboard->dataForType(TavPasteboard::kBMPType);
    // Counted again because the source layer was added since the first count.
    const auto before = image->layers().allLayers().size();
    pasteboard->clear();
    // The first half keeps the file header, so the data still looks like a BMP but lacks part of
    // its pixels.
    pasteboard->setDataForType(bmp.left(bmp.size() / 2), TavPasteboard::kBMPType);
    image->clipboard().editPaste();
    EXPECT_EQ(count(TavShowProgressRequest), 2);
    EXPECT_EQ(image->layers().allLayers().size(), before);

    // A file path that holds no picture adds nothing.
    pasteboard->clear();
    pasteboard->setImageFilePaths({QStringLiteral("/nonexistent/picture.png")});
    image->clipboard().editPaste();
    EXPECT_EQ(image->layers().allLayers().size(), before);

    // A picture object is pasted as it is.
    pasteboard->clear();
    pasteboard->setImage(solidImage(10, 10));
    image->clipboard().editPaste();
    // Also shows that the refused pastes before it do not block a later good one.
    EXPECT_EQ(image->layers().allLayers().size(), before + 1);
}

TEST_F(ClipboardTest, CutClearsTheSelectionEvenWhenTheCopyFoundNothing)
{
    const auto clear = solid("clear", kRed);
    image->layers().activateMerger(clear);
    // Opacity 0 hides the layer from the copy but leaves its own pixels opaque, so the samples
    // below can still tell cleared from untouched.
    setFloat(clear, "opacity", 0);
    selectRect(TavRect(0, 0, 32, 64));
    ASSERT_TRUE(image->clipboard().editCanCut());
    const int steps = undoSteps();
    image->clipboard().editCut();
    EXPECT_EQ(count(TavShowAlertRequest), 1) << "nothing visible reached the copy";
    // The clearing does not depend on the copy's result, and it is the only part of a cut that
    // records a step; a single undo therefore brings the pixels back.
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(TavImageGeometry::sampleColorInMergerAtPoint(clear, {10, 10}).value_or(TavColor(0, 0, 0, 0)).alpha(), 0);
    // Column 50 lies outside the 32 selected columns.
    EXPECT_EQ(TavImageGeometry::sampleColorInMergerAtPoint(clear, {50, 10}).value_or(TavColor(0, 0, 0, 0)).alpha(), 1);
    image->undoManager()->undo();
    EXPECT_EQ(TavImageGeometry::sampleColorInMergerAtPoint(clear, {10, 10}).value_or(TavColor(0, 0, 0, 0)).alpha(), 1);
}

}  // namespace
