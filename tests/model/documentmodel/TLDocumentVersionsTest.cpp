// Earlier versions of a document: what explicit saves keep, restoring one as an untitled copy, the
// window that shows a version's preview while it is browsed, the browser that lists them and
// restores one as an undo step, and reverting to the last saved package.

#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/support/EventsUntil.h"

#include "model/documentmodel/TLDocumentVersionWindowController.h"
#include "model/documentmodel/TLDocumentVersionsBrowser.h"
#include "model/documents/TLDocumentVersionStore.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TLSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QFile>
#include <QListWidget>
#include <QPointer>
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

    // A saved document whose file and two kept versions hold 1, 2 and 3 layers more than the
    // picture it started with: the oldest (5 x 7), the middle and the current state (9 x 9).
    std::shared_ptr<TLDocument> documentSavedThreeTimes()
    {
        const auto document = controller()->openDocumentAndDisplayError(TavImage3::createWithSize(TavSize(5, 7)), true);
        startLayers = document->image()->rootLayers()->numberOfMergers();
        saveWithOneMoreLayer(document, TLSaveOperation::SaveAs);
        document->image()->geometry().resizeCanvasToOffsetExtensionColorCropUndoTitle(TavSize(9, 9), TavPoint(), std::nullopt, false,
                                                                                       QStringLiteral("Resize Canvas"));
        saveWithOneMoreLayer(document, TLSaveOperation::Save);
        saveWithOneMoreLayer(document, TLSaveOperation::Save);
        return document;
    }
    static int layersOf(const std::shared_ptr<TLDocument>& document) { return document->image()->rootLayers()->numberOfMergers(); }
    // The browser of the document once its versions are listed.
    static std::unique_ptr<TLDocumentVersionsBrowser> browse(const std::shared_ptr<TLDocument>& document)
    {
        auto browser = std::make_unique<TLDocumentVersionsBrowser>(document);
        EXPECT_TRUE(testsupport::eventsUntil([&] { return browser->versionsList()->count() > 0; }));
        return browser;
    }
    static TLDocumentVersionWindowController* shownWindow(const TLDocumentVersionsBrowser& browser)
    {
        const auto& version = browser.shownVersion();
        return version && !version->versionWindowControllers().isEmpty() ? version->versionWindowControllers().first().data() : nullptr;
    }

    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Pic.tavlora"));
    int startLayers = 0;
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

TEST_F(TLDocumentVersionsTest, BrowserListsVersionsNewestFirstAndRestoresOneAsOneUndoStep)
{
    const auto document = documentSavedThreeTimes();
    // Saved and unedited: nothing to revert to but the kept versions.
    EXPECT_FALSE(document->validateMenuItem(TLDocument::kRevertDocumentToSavedAction));
    EXPECT_TRUE(document->validateMenuItem(TLDocument::kBrowseDocumentVersionsAction));

    // The oldest version was saved long before the save that replaced it.
    const QString oldest = TLDocumentVersionStore().storedVersionsOfDocumentAtPath(package).last().path;
    QFile data(oldest + QStringLiteral("/Data/data.json"));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    ASSERT_TRUE(data.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    data.close();
    const auto browser = browse(document);
    const QList<TLDocumentVersionStore::Version>& versions = browser->versions();
    ASSERT_EQ(versions.size(), 3);
    ASSERT_EQ(browser->versionsList()->count(), 3);
    EXPECT_TRUE(versions[0].isCurrent);
    EXPECT_TRUE(browser->versionsList()->item(0)->text().startsWith(QStringLiteral("Current Version")));
    EXPECT_GE(versions[1].modificationDate, versions[2].modificationDate);
    // A row tells when its version was saved, not when a later save replaced it.
    EXPECT_TRUE(browser->versionsList()->item(2)->text().contains(QStringLiteral("2020"))) << browser->versionsList()->item(2)->text().toStdString();
    EXPECT_FALSE(browser->versionsList()->item(1)->text().contains(QStringLiteral("2020")));
    // The newest kept version is shown first, in viewing mode: its preview alone is read.
    ASSERT_TRUE(browser->shownVersion());
    EXPECT_EQ(browser->shownVersion()->fileURL(), versions[1].path);
    EXPECT_TRUE(browser->shownVersion()->isInViewingMode());
    EXPECT_FALSE(browser->shownVersion()->image());
    EXPECT_FALSE(browser->shownVersion()->preview().isNull());
    TLDocumentVersionWindowController* window = shownWindow(*browser);
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventsUntil([&] { return !window->isProgressIndicatorAnimating(); }));
    EXPECT_FALSE(window->previewView()->pixmap().isNull());
    // The current version has nothing to restore.
    browser->versionsList()->setCurrentRow(0);
    EXPECT_FALSE(browser->shownVersion());
    EXPECT_FALSE(browser->restoreButton()->isEnabled());

    browser->versionsList()->setCurrentRow(2);
    const int steps = document->undoManager()->undoStepCount();
    browser->restoreButton()->click();
    EXPECT_EQ(browser->result(), QDialog::Accepted);
    EXPECT_FALSE(browser->shownVersion());
    EXPECT_EQ(layersOf(document), startLayers + 1);
    EXPECT_EQ(document->image()->size(), TavSize(5, 7));
    EXPECT_EQ(document->undoManager()->undoStepCount(), steps + 1);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->validateMenuItem(TLDocument::kRevertDocumentToSavedAction));
    document->undoManager()->undo();
    EXPECT_EQ(layersOf(document), startLayers + 3);
    EXPECT_EQ(document->image()->size(), TavSize(9, 9));
    document->undoManager()->redo();
    EXPECT_EQ(layersOf(document), startLayers + 1);
    EXPECT_EQ(document->image()->size(), TavSize(5, 7));
}

TEST_F(TLDocumentVersionsTest, AVersionRestoresAsAnUntitledCopyInTheMainWindow)
{
    const auto document = documentSavedThreeTimes();
    const auto browser = browse(document);
    browser->versionsList()->setCurrentRow(2);
    browser->restoreCopyButton()->click();
    EXPECT_EQ(browser->result(), QDialog::Accepted);
    ASSERT_EQ(controller()->documents().size(), 2);
    const auto copy = controller()->activeDocument();
    ASSERT_NE(copy, document);
    EXPECT_TRUE(copy->fileURL().isEmpty());
    EXPECT_FALSE(copy->isInViewingMode());
    EXPECT_TRUE(copy->versionWindowControllers().isEmpty());
    EXPECT_EQ(layersOf(copy), startLayers + 1);
    EXPECT_EQ(host->shown.last(), copy);
    // The document itself is as it was.
    EXPECT_EQ(layersOf(document), startLayers + 3);
}

TEST_F(TLDocumentVersionsTest, AnUnreadableVersionStopsTheIndicatorAndRestoresNothing)
{
    const auto document = documentSavedThreeTimes();
    const QList<TLDocumentVersionStore::Version> kept = TLDocumentVersionStore().storedVersionsOfDocumentAtPath(package);
    ASSERT_EQ(kept.size(), 2);
    // The oldest version loses everything but its folder.
    for (const QString& entry : QDir(kept[1].path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QFileInfo(kept[1].path + QLatin1Char('/') + entry).isDir() ? QDir(kept[1].path + QLatin1Char('/') + entry).removeRecursively()
                                                                  : QFile::remove(kept[1].path + QLatin1Char('/') + entry);
    const auto browser = browse(document);
    browser->versionsList()->setCurrentRow(2);
    TLDocumentVersionWindowController* window = shownWindow(*browser);
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventsUntil([&] { return !window->isProgressIndicatorAnimating(); }));
    EXPECT_TRUE(window->previewView()->pixmap().isNull());

    const int steps = document->undoManager()->undoStepCount();
    const qsizetype alerts = host->alerts.size();
    browser->restoreButton()->click();
    EXPECT_GT(host->alerts.size(), alerts);
    EXPECT_NE(browser->result(), QDialog::Accepted);
    EXPECT_EQ(layersOf(document), startLayers + 3);
    EXPECT_EQ(document->undoManager()->undoStepCount(), steps);
}

TEST_F(TLDocumentVersionsTest, ClosingTheDocumentClosesTheBrowserAndItsVersionWindows)
{
    const auto document = documentSavedThreeTimes();
    const auto browser = browse(document);
    browser->show();
    const std::shared_ptr<TLDocument> version = browser->shownVersion();
    ASSERT_TRUE(version);
    const QPointer<TLDocumentVersionWindowController> window = shownWindow(*browser);
    ASSERT_TRUE(window);
    document->close();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(version->versionWindowControllers().isEmpty());
    EXPECT_FALSE(browser->shownVersion());
    EXPECT_FALSE(browser->isVisible());
}

TEST_F(TLDocumentVersionsTest, RevertToLastSavedAsksAndReadsTheSavedPackage)
{
    const auto document = controller()->openDocumentAndDisplayError(TavImage3::createWithSize(TavSize(5, 7)), true);
    saveWithOneMoreLayer(document, TLSaveOperation::SaveAs);
    const int saved = layersOf(document);
    EXPECT_FALSE(document->canRevertDocumentToSaved());
    // One version only: the current one.
    EXPECT_FALSE(document->canBrowseDocumentVersions());

    auto& image = *document->image();
    image.rootLayers()->attachMergerAtIndex(TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(document->image(), TavRect(0, 0, 2, 2), TavColor(1, 0, 0, 1), 5), 0);
    document->markForAutosaving();
    ASSERT_TRUE(document->canRevertDocumentToSaved());
    document->revertDocumentToSaved();
    EXPECT_EQ(host->revertQuestionCount, 1);
    EXPECT_EQ(layersOf(document), saved + 1);
    host->revertAnswer = true;
    document->revertDocumentToSaved();
    EXPECT_EQ(layersOf(document), saved);
    EXPECT_FALSE(document->isDocumentEdited());

    // Once an autosave has written over the file, the last saved state is the version it kept.
    saveWithOneMoreLayer(document, TLSaveOperation::AutosaveInPlace);
    document->waitForAsynchronousSave();
    EXPECT_FALSE(document->isDocumentEdited());
    ASSERT_TRUE(document->canRevertDocumentToSaved());
    EXPECT_TRUE(TLDocument::isInVersionStore(document->lastSavedVersionURL()));
    document->revertDocumentToSaved();
    EXPECT_EQ(layersOf(document), saved);
    EXPECT_EQ(document->fileURL(), package);
    // The file still holds the autosave: the document differs from it.
    EXPECT_TRUE(document->isDocumentEdited());
}

}  // namespace
