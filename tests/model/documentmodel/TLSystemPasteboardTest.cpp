// The system clipboard behind copy and paste: representations made only when read, which pasted
// URLs count as pictures, and camera RAW photos going through the RAW importer.

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documentmodel/TLSystemPasteboard.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace doctest {
namespace {

class TLSystemPasteboardTest : public DocumentFixture {
protected:
    TLSystemPasteboard pasteboard;
};

TEST_F(TLSystemPasteboardTest, OnlyLocalImageFilesArePastedFromURLs)
{
    const QList<QUrl> urls{QUrl(QStringLiteral("https://example.com/picture.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/photo.cr2")), QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png")),
                           QUrl(QStringLiteral("ftp://example.com/photo.jpg"))};
    EXPECT_EQ(TLSystemPasteboard::localImageFilePaths(urls), (QStringList{"/tmp/photo.cr2", "/tmp/picture.png"}));

    auto* data = new QMimeData;
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(pasteboard.imageFilePaths(), (QStringList{"/tmp/photo.cr2", "/tmp/picture.png"}));
}

TEST_F(TLSystemPasteboardTest, RepresentationsAreMadeWhenFirstRead)
{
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
    ASSERT_TRUE(std::dynamic_pointer_cast<TLSystemPasteboard>(TavPasteboard::shared())) << "installed with the application's code";
    const auto image = TavImage3::createWithSize({32, 32});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(4, 4, 8, 8), TavColor(0, 0, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    image->layers().activateMerger(layer);

    image->clipboard().editCopy();
    const auto* offered = dynamic_cast<const TLPasteboardMimeData*>(QGuiApplication::clipboard()->mimeData());
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->encodings(), 0);
    EXPECT_EQ(offered->formats(), (QStringList{TavPasteboard::kPNGType, TavPasteboard::kBMPType, TavPasteboard::kPlacementType}));
    EXPECT_EQ(TavImageClipboard::clipoardImageSize(), TavSize(8, 8));

    const auto layers = image->layers().allLayers().size();
    image->clipboard().editPasteInPlace();
    ASSERT_EQ(image->layers().allLayers().size(), layers + 1);
    EXPECT_EQ(std::static_pointer_cast<TavContentMerger>(image->layers().allLayers().last())->contentBoundsInDocumentSpace(), TavRect(4, 4, 8, 8));
}

// The answers are kept between changes of the clipboard and follow every change.
TEST_F(TLSystemPasteboardTest, AnswersFollowEveryChangeOfTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("words"));
    EXPECT_TRUE(pasteboard.hasText());
    EXPECT_FALSE(pasteboard.hasImage());
    QImage picture(4, 4, QImage::Format_ARGB32);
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
    const QString path = QStringLiteral("/tmp/photo.nef");
    EXPECT_EQ(pasteboard.imageSizeAtPath(path), TavSize(0, 0));
    EXPECT_TRUE(pasteboard.imageAtPath(path).isNull());
    EXPECT_EQ(host->rawQuestions, QStringList{path});
    EXPECT_EQ(host->alerts.size(), 1);
}

}  // namespace
}  // namespace doctest
