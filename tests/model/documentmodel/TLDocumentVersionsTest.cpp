// Earlier versions of a document: what explicit saves keep, restoring one as an untitled copy, and
// the window that shows a version's preview while it is browsed.

#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/support/EventsUntil.h"

#include "model/documentmodel/TLDocumentVersionWindowController.h"
#include "model/documents/TLDocumentVersionStore.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TLSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTemporaryDir>

using namespace doctest;

namespace {

class TLDocumentVersionsTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        TLSettings::registerDefaults();
        controller()->setDocumentStorage(TLDocumentStorage::createPackageStorage());
    }
    // Adds a layer to the document's picture, then saves it with the operation.
    void saveWithOneMoreLayer(const std::shared_ptr<TLDocument>& document, TLSaveOperation operation)
    {
        const auto& image = document->image();
        const int count = image->rootLayers()->numberOfMergers();
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(count, 0, 3, 2), TavColor(count / 10.0, 0.5, 0, 1), 5);
        image->rootLayers()->attachMergerAtIndex(layer, count);
        document->saveToURLOfTypeForSaveOperationCompletionHandler(package, kPackageType, operation, nullptr);
    }

    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Pic.tavlora"));
};

TEST_F(TLDocumentVersionsTest, ExplicitSavesKeepVersionsThatRestoreAsUntitledCopies)
{
    const auto document = controller()->openDocumentAndDisplayError(TavImage3::createWithSize(TavSize(5, 7)), true);
    document->saveToURLOfTypeForSaveOperationCompletionHandler(package, kPackageType, TLSaveOperation::SaveAs, nullptr);
    ASSERT_EQ(document->fileURL(), package);
    const int initialLayers = document->image()->rootLayers()->numberOfMergers();
    const TLDocumentVersionStore store;
    EXPECT_EQ(store.versionsOfItemAtPath(package).size(), 1);
    saveWithOneMoreLayer(document, TLSaveOperation::Save);
    // The first autosave in place keeps what the user saved (written in the background); the
    // states autosaves wrote are no versions, neither when the next autosave nor when a save
    // replaces them.
    for (int i = 0; i < 2; ++i) {
        saveWithOneMoreLayer(document, TLSaveOperation::AutosaveInPlace);
        document->waitForAsynchronousSave();
    }
    saveWithOneMoreLayer(document, TLSaveOperation::Save);

    const QList<TLDocumentVersionStore::Version> versions = store.versionsOfItemAtPath(package);
    ASSERT_EQ(versions.size(), 3);
    EXPECT_TRUE(versions[0].isCurrent);
    EXPECT_TRUE(store.isInVersionStore(versions[2].path));
    // The newer stored version is the explicit save the first autosave replaced.
    EXPECT_EQ(QDir(versions[1].path + QStringLiteral("/Layers")).entryList(QDir::Files).size(),
              QDir(versions[2].path + QStringLiteral("/Layers")).entryList(QDir::Files).size() + 1);

    std::shared_ptr<TLDocument> stored;
    controller()->openDocumentWithContentsOfURLDisplayCompletionHandler(versions[2].path, false,
                                                                        [&](const std::shared_ptr<TLDocument>& d, bool, const std::optional<TavError>&) { stored = d; });
    ASSERT_TRUE(stored);
    std::optional<TavError> error;
    const auto restored = controller()->duplicateDocumentWithContentsOfURLCopyingDisplayNameError(stored, &error);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(error);
    // The oldest version: the picture as first saved.
    EXPECT_EQ(restored->image()->size(), TavSize(5, 7));
    EXPECT_EQ(restored->image()->rootLayers()->numberOfMergers(), initialLayers);
    EXPECT_TRUE(restored->fileURL().isEmpty());

    // A version's window without a preview of its own shows the one its package holds.
    TLDocumentVersionWindowController window(TLDocumentVersionWindowController::VersionDocument{versions[2].path, package, QImage()});
    window.containerView()->setFixedSize(400, 300);
    window.windowDidLoad();
    ASSERT_TRUE(testsupport::eventsUntil([&] { return !window.isProgressIndicatorAnimating(); }));
    EXPECT_FALSE(window.previewView()->pixmap().isNull());
}

// A picture of the given size with a transparent hole, as a version's preview.
QImage previewOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height / 2, Qt::transparent);
    return image;
}

TEST_F(TLDocumentVersionsTest, WindowFitsThePreviewOverTheCheckerboard)
{
    const struct {
        QSize image;
        QSize checkerboard;
    } cases[] = {
        {QSize(800, 200), QSize(400, 100)},  // wider than the container: fits its width
        {QSize(100, 300), QSize(100, 300)},  // taller: fits its height
        {QSize(20, 15), QSize(400, 300)},    // smaller: scaled up
    };
    for (const auto& entry : cases) {
        TLDocumentVersionWindowController window(TLDocumentVersionWindowController::VersionDocument{
            package, package, previewOfSize(entry.image.width(), entry.image.height())});
        window.containerView()->setFixedSize(400, 300);
        window.show();
        window.layout()->activate();
        window.windowDidLoad();
        EXPECT_TRUE(window.isProgressIndicatorAnimating());
        ASSERT_TRUE(testsupport::eventsUntil([&] { return !window.isProgressIndicatorAnimating(); }));
        EXPECT_EQ(window.checkerboardView()->size(), entry.checkerboard);
        const QSize shown = window.previewView()->pixmap().size();
        EXPECT_TRUE(shown == entry.checkerboard) << shown.width() << " x " << shown.height();
        EXPECT_EQ(window.checkerboardView()->palette().window().style(), Qt::TexturePattern);
    }
}

TEST_F(TLDocumentVersionsTest, IndicatorStopsWhenNoVersionMatches)
{
    // No such version: the document's own preview, else nothing; without a document, nothing.
    for (const bool withPreview : {true, false}) {
        TLDocumentVersionWindowController window(TLDocumentVersionWindowController::VersionDocument{
            folder.filePath(QStringLiteral("Gone.tavlora")), package, withPreview ? previewOfSize(40, 30) : QImage()});
        window.containerView()->setFixedSize(400, 300);
        window.windowDidLoad();
        ASSERT_TRUE(testsupport::eventsUntil([&] { return !window.isProgressIndicatorAnimating(); }));
        EXPECT_EQ(window.previewView()->pixmap().isNull(), !withPreview);
    }
    TLDocumentVersionWindowController window(std::nullopt);
    window.windowDidLoad();
    ASSERT_TRUE(testsupport::eventsUntil([&] { return !window.isProgressIndicatorAnimating(); }));
    EXPECT_TRUE(window.previewView()->pixmap().isNull());
}

}  // namespace
