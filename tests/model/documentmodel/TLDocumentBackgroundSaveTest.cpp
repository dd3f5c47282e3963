// Autosaves written in the background through the native package code: the package is the one a
// save writes, edits made during the write stay unsaved, a failed write leaves every change to be
// written again, and saves that start during the write wait for it.

#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/model/documents/PackageFiles.h"

#include "model/documentmodel/TLDocumentImagePackage.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QCoreApplication>
#include <QTest>
#include <QDir>
#include <QFile>

using namespace doctest;

namespace {

// The completion of a save, as it came.
struct SaveOutcome {
    bool completed = false;
    std::optional<TavError> error;
    TLDocument::SaveCompletion handler()
    {
        return [this](const std::optional<TavError>& e) {
            completed = true;
            error = e;
        };
    }
};

// Runs the event loop until the save completed; NO when a minute was not enough.
bool waitForCompletion(const SaveOutcome& outcome)
{
    return QTest::qWaitFor([&] { return outcome.completed; }, 60000);
}

}  // namespace

class TLDocumentBackgroundSaveTest : public DocumentFixture {
protected:
    // A document of three raster layers saved as "Doc.tavlora", every layer clean.
    std::shared_ptr<TLDocument> savedDocument()
    {
        auto document = TLDocument::create(TLDocumentStorage::createPackageStorage());
        auto image = TavImage3::createWithSize(TavSize(64, 48));
        for (int i = 0; i < 3; ++i) {
            auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(i * 4, i, 40, 30), TavColor(i / 3.0, 0.5, 0.2, 1), 5);
            image->rootLayers()->attachMergerAtIndex(layer, image->rootLayers()->numberOfMergers());
            layers.append(layer);
        }
        document->setImage(image);
        document->markForAutosaving();
        SaveOutcome saved;
        document->saveToURLOfTypeForSaveOperationCompletionHandler(package(), kPackageType, TLSaveOperation::SaveAs, saved.handler());
        EXPECT_TRUE(saved.completed && !saved.error);
        return document;
    }
    QString package() const { return folder.filePath(QStringLiteral("Doc.tavlora")); }
    QString layerFile(int layer) const { return package() + QStringLiteral("/Layers/") + layers[layer]->identifier() + QStringLiteral(".bmp.lz4"); }

    // An edit of the layer: its pixels and the document's change count.
    void edit(TLDocument& document, int layer, const TavColor& color)
    {
        layers[layer]->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, TavRect(layer * 4, layer, 8, 8));
        layers[layer]->setChangedSinceLastWrite(true);
        document.markForAutosaving();
    }

    // Starts an autosave and checks that it goes on in the background.
    void startAutosave(TLDocument& document, SaveOutcome& outcome, bool implicitlyCancellable = false)
    {
        document.autosaveWithImplicitCancellabilityCompletionHandler(implicitlyCancellable, outcome.handler());
        EXPECT_FALSE(outcome.completed) << "the autosave ended before control went back to the event loop";
    }

    static QList<QByteArray> bitmapsOf(const std::shared_ptr<TavImage3>& image)
    {
        QList<QByteArray> bitmaps;
        for (const auto& layer : TLDocumentImagePackage(image).pixelLayers()) bitmaps.append(layer->BMPData());
        return bitmaps;
    }

    // The layers' pixels as the package on disk holds them; nothing when it does not open.
    QList<QByteArray> savedBitmaps()
    {
        const TLDocumentStorage::Read read = TLDocumentStorage::createPackageStorage()->readTavImage(package());
        return read.image && !read.error ? bitmapsOf(read.image) : QList<QByteArray>();
    }

    QTemporaryDir folder;
    QList<std::shared_ptr<TavLayer3>> layers;
};

TEST_F(TLDocumentBackgroundSaveTest, TheBackgroundAutosaveWritesThePackageASaveWrites)
{
    const auto document = savedDocument();
    edit(*document, 1, TavColor(1, 0, 0, 1));
    // The same picture saved at once as a copy, for comparison.
    const QString copy = folder.filePath(QStringLiteral("Copy.tavlora"));
    SaveOutcome copied;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(copy, kPackageType, TLSaveOperation::SaveTo, copied.handler());
    ASSERT_TRUE(copied.completed && !copied.error);
    ASSERT_TRUE(layers[1]->changedSinceLastWrite());
    const ino_t untouched = packagefiles::inode(layerFile(0));

    SaveOutcome autosaved;
    startAutosave(*document, autosaved);
    ASSERT_TRUE(waitForCompletion(autosaved));
    ASSERT_FALSE(autosaved.error.has_value()) << autosaved.error->message.toStdString();
    EXPECT_EQ(packagefiles::snapshot(package()), packagefiles::snapshot(copy));
    EXPECT_EQ(packagefiles::inode(layerFile(0)), untouched) << "an unchanged layer's file is carried over";
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->hasUnautosavedChanges());
    EXPECT_EQ(document->currentSaveOperation(), TLSaveOperation::None);
    for (const auto& layer : layers) EXPECT_FALSE(layer->changedSinceLastWrite());
    EXPECT_EQ(savedBitmaps(), bitmapsOf(document->image()));

    // The file the background write made is the layer's own from now on: the next autosave
    // carries it over, with nothing reported as changed behind the document.
    const ino_t written = packagefiles::inode(layerFile(1));
    document->markForAutosaving();
    SaveOutcome again;
    startAutosave(*document, again);
    ASSERT_TRUE(waitForCompletion(again));
    EXPECT_FALSE(again.error.has_value());
    EXPECT_EQ(packagefiles::inode(layerFile(1)), written);
    EXPECT_TRUE(host->alerts.isEmpty());
}

TEST_F(TLDocumentBackgroundSaveTest, AnEditDuringTheWriteStaysUnsavedAndTheNextAutosaveWritesIt)
{
    const auto document = savedDocument();
    edit(*document, 0, TavColor(0, 1, 0, 1));
    SaveOutcome autosaved;
    startAutosave(*document, autosaved);
    edit(*document, 2, TavColor(0, 0, 1, 1));
    ASSERT_TRUE(waitForCompletion(autosaved));
    EXPECT_FALSE(autosaved.error.has_value());
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->hasUnautosavedChanges());
    EXPECT_FALSE(layers[0]->changedSinceLastWrite());
    EXPECT_TRUE(layers[2]->changedSinceLastWrite());

    SaveOutcome next;
    startAutosave(*document, next);
    ASSERT_TRUE(waitForCompletion(next));
    EXPECT_FALSE(next.error.has_value());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(savedBitmaps(), bitmapsOf(document->image()));
    // The second write read its pixels into the memory of the first: it is still the package a
    // save writes.
    const QString copy = folder.filePath(QStringLiteral("Copy.tavlora"));
    SaveOutcome copied;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(copy, kPackageType, TLSaveOperation::SaveTo, copied.handler());
    ASSERT_TRUE(copied.completed && !copied.error);
    EXPECT_EQ(packagefiles::snapshot(package()), packagefiles::snapshot(copy));
}

TEST_F(TLDocumentBackgroundSaveTest, AFailedWriteIsReportedAndKeepsEveryChangeToWrite)
{
    const auto document = savedDocument();
    const QString good = document->fileURL();
    // A package whose folder is a regular file cannot be written, whoever runs the test.
    QFile blocker(folder.filePath(QStringLiteral("Blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    document->setFileURL(blocker.fileName() + QStringLiteral("/Doc.tavlora"));
    edit(*document, 1, TavColor(1, 1, 0, 1));

    SaveOutcome failed;
    startAutosave(*document, failed, true);
    ASSERT_TRUE(waitForCompletion(failed));
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_EQ(host->alerts.size(), 1);
    EXPECT_TRUE(document->hasUnautosavedChanges());
    EXPECT_TRUE(document->isDocumentEdited());
    // The changed layer is marked again; the others were written before and still are.
    EXPECT_EQ(QList<bool>({layers[0]->changedSinceLastWrite(), layers[1]->changedSinceLastWrite(), layers[2]->changedSinceLastWrite()}),
              QList<bool>({false, true, false}));

    // Back to the real file: the changed layer is written again, the others carried over.
    document->setFileURL(good);
    const ino_t untouched = packagefiles::inode(layerFile(0));
    SaveOutcome retried;
    startAutosave(*document, retried, true);
    ASSERT_TRUE(waitForCompletion(retried));
    EXPECT_FALSE(retried.error.has_value());
    EXPECT_EQ(packagefiles::inode(layerFile(0)), untouched);
    EXPECT_EQ(savedBitmaps(), bitmapsOf(document->image()));
}

TEST_F(TLDocumentBackgroundSaveTest, ASaveDuringTheWriteWaitsForItAndWritesACompletePackage)
{
    const auto document = savedDocument();
    edit(*document, 0, TavColor(0, 1, 1, 1));
    SaveOutcome autosaved;
    startAutosave(*document, autosaved);
    edit(*document, 1, TavColor(1, 0, 1, 1));
    QStringList order;
    document->saveDocumentWithCompletion([&](const std::optional<TavError>& error) {
        EXPECT_FALSE(error.has_value());
        order.append(autosaved.completed ? QStringLiteral("after") : QStringLiteral("before"));
    });
    EXPECT_TRUE(autosaved.completed) << "the save waited for the write in progress";
    EXPECT_EQ(order, QStringList{QStringLiteral("after")});
    EXPECT_FALSE(document->isDocumentEdited());
    for (const auto& layer : layers) EXPECT_FALSE(layer->changedSinceLastWrite());
    EXPECT_EQ(savedBitmaps(), bitmapsOf(document->image()));
    QCoreApplication::processEvents();
}

TEST_F(TLDocumentBackgroundSaveTest, ADocumentReleasedDuringTheWriteLeavesACompletePackage)
{
    auto document = savedDocument();
    edit(*document, 2, TavColor(0.5, 0.5, 0.5, 1));
    const QList<QByteArray> expected = bitmapsOf(document->image());
    SaveOutcome autosaved;
    startAutosave(*document, autosaved);
    const std::weak_ptr<TLDocument> weak = document;
    document.reset();
    ASSERT_TRUE(weak.expired());
    QCoreApplication::processEvents();
    EXPECT_EQ(savedBitmaps(), expected);
}

TEST_F(TLDocumentBackgroundSaveTest, OnlyAutosavesOfThePackageGoToTheBackground)
{
    const auto document = savedDocument();
    const QString path = document->fileURL();
    EXPECT_TRUE(document->canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, kPackageType, TLSaveOperation::AutosaveInPlace));
    EXPECT_TRUE(document->canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, kPackageType, TLSaveOperation::AutosaveElsewhere));
    EXPECT_FALSE(document->canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, kZipType, TLSaveOperation::AutosaveInPlace));
    EXPECT_FALSE(document->canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, kPackageType, TLSaveOperation::Save));
    EXPECT_FALSE(document->canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, kPackageType, TLSaveOperation::SaveTo));
    document->setBeingClosed(true);
    EXPECT_FALSE(document->canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, kPackageType, TLSaveOperation::AutosaveInPlace));
}
