// A document writes its layer files into a package: changed layers encoded, unchanged ones
// copied from the previous package, the selection only while something is selected, every
// failure reported and the change marks left for the document to clear once it committed.

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TLRegularFileCopy.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LayerFilesTest : public ::testing::Test {
protected:
    std::shared_ptr<TavLayer3> addLayer(const std::shared_ptr<TavGroupMerger>& group, double shade)
    {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 8, 6), TavColor(shade, 0, 0, 1), 5);
        group->attachMergerAtIndex(layer, group->numberOfMergers());
        return layer;
    }
    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    static QString fileOf(const QString& package, const std::shared_ptr<TavMerger>& layer)
    {
        return package + QStringLiteral("/Layers/") + layer->identifier() + QStringLiteral(".bmp.lz4");
    }
    static QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

    QTemporaryDir folder;
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({8, 6});
    std::shared_ptr<TavRootLayers> root = image->rootLayers();
};

// After one of ten layers changed, the next save encodes that one and carries the other nine
// over (linked: the very same files); a layer whose file the previous package lacks is encoded
// although unchanged.
TEST_F(LayerFilesTest, OnlyChangedLayersAreEncodedTheRestCopied)
{
    QList<std::shared_ptr<TavLayer3>> layers;
    for (int i = 0; i < 10; ++i) layers.append(addLayer(root, i / 10.0));
    const QString first = path("first.tavlora");
    ASSERT_EQ(image->storedForm().writeToURLError(first), std::nullopt);
    image->storedForm().layerFilesCommitted();
    EXPECT_EQ(files(first + "/Layers").size(), 10);
    EXPECT_FALSE(QDir(first + "/Selection").exists());

    ASSERT_TRUE(QFile::remove(fileOf(first, layers[7])));
    layers[2]->setChangedSinceLastWrite(true);
    const QString second = path("second.tavlora");
    ASSERT_EQ(image->storedForm().writeToURLOriginalContentsURLError(second, first), std::nullopt);
    EXPECT_EQ(files(second + "/Layers").size(), 10);
    for (int i = 0; i < 10; ++i) {
        const bool encoded = i == 2 || i == 7;
        const auto written = TLRegularFileCopy::identityOfRegularFile(fileOf(second, layers[i]));
        ASSERT_TRUE(written) << i;
        EXPECT_EQ(written == TLRegularFileCopy::identityOfRegularFile(fileOf(first, layers[i])), !encoded) << i;
    }
    EXPECT_FALSE(image->storedForm().layerFilesWarning());
    // The edited layer stays marked until the document reports the package committed.
    EXPECT_TRUE(layers[2]->changedSinceLastWrite());
    image->storedForm().layerFilesCommitted();
    EXPECT_FALSE(layers[2]->changedSinceLastWrite());
}

// Without a previous package every raster layer is written, changed or not; groups, text and
// adjustment layers write nothing, the layers inside a group do; one breadcrumb per save.
TEST_F(LayerFilesTest, EveryRasterLayerIsWrittenWithoutAPreviousPackage)
{
    const auto plain = addLayer(root, 0.2);
    const auto group = TavMerger::createWithImage<TavLayersGroup>(image);
    root->attachMergerAtIndex(group, 1);
    const auto inside = addLayer(group, 0.4);
    const auto text = TavMerger::createWithDictionaryImage({{"type", "text"}, {"name", "T"}, {"attributedString", QVariantMap{{"string", "Hi"}}}}, image);
    const auto adjustment = TavMerger::createWithDictionaryImage({{"type", "huesaturation"}, {"name", "H"}}, image);
    ASSERT_TRUE(text && adjustment);
    root->attachMergerAtIndex(text, 2);
    root->attachMergerAtIndex(adjustment, 3);
    for (const auto& layer : image->layers().allMergers()) layer->setChangedSinceLastWrite(false);

    QStringList crumbs;
    TavBreadcrumbs::setObserver([&](const QString& line) {
        if (line.startsWith("TavImage writeToURL:")) crumbs.append(line);
    });
    const QString package = path("fresh.tavlora");
    ASSERT_EQ(image->storedForm().writeToURLError(package), std::nullopt);
    TavBreadcrumbs::setObserver({});
    EXPECT_EQ(crumbs, QStringList{QStringLiteral("TavImage writeToURL: %1 originalURL: ").arg(package)});
    const QStringList written = files(package + "/Layers");
    EXPECT_EQ(written.size(), 2);
    EXPECT_TRUE(written.contains(QFileInfo(fileOf(package, plain)).fileName()));
    EXPECT_TRUE(written.contains(QFileInfo(fileOf(package, inside)).fileName()));

    // A package tree that has a "Layers" folder gets the files added to it.
    const auto tree = TavFileWrapper::createDirectoryWithFileWrappers();
    const auto layersFolder = TavImageStoredForm::createLayersFileWrapperIfNecessary(*tree);
    layersFolder->addRegularFileWithContentsPreferredFilename("kept", "other.bin");
    ASSERT_EQ(image->storedForm().writeToFileWrapper(*tree), std::nullopt);
    EXPECT_EQ(tree->fileWrapperNamed("Layers"), layersFolder);
    EXPECT_EQ(layersFolder->fileWrappers().size(), 3);
    EXPECT_EQ(layersFolder->fileWrapperNamed(QFileInfo(fileOf(package, inside)).fileName())->regularFileContents(), readAll(fileOf(package, inside)));
}

// A "Layers" folder that takes no files (a regular file stands in its place, which refuses
// writes whatever the user's rights) fails the save with every failure chained beneath the last
// one, and no layer loses its mark.
TEST_F(LayerFilesTest, FailedWritesAreChainedAndKeepTheMarks)
{
    const auto a = addLayer(root, 0.1);
    const auto b = addLayer(root, 0.5);
    const QString package = path("blocked.tavlora");
    ASSERT_TRUE(QDir().mkpath(package));
    {
        QFile blocker(package + "/Layers");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("a file, not a folder");
    }
    const std::optional<TavError> error = image->storedForm().writeToURLError(package);
    ASSERT_TRUE(error.has_value());
    int links = 0;
    for (const TavError* link = &*error; link; link = link->underlying.get()) ++links;
    // The folder, then each of the two layers.
    EXPECT_EQ(links, 3);
    image->storedForm().layerFilesDiscarded();
    image->storedForm().layerFilesCommitted();
    EXPECT_TRUE(a->changedSinceLastWrite());
    EXPECT_TRUE(b->changedSinceLastWrite());
}

// The selection is written while something is selected, under its identifier; an identifier
// read from a document that could name a path is replaced before anything is written.
TEST_F(LayerFilesTest, SelectionIsWrittenOnlyWhileSelectedUnderASafeName)
{
    addLayer(root, 0.3);
    image->select()->selectAll();
    const QString package = path("selected.tavlora");
    ASSERT_EQ(image->storedForm().writeToURLError(package), std::nullopt);
    const QString identifier = image->selectable()->identifier();
    EXPECT_EQ(files(package + "/Selection"), QStringList{identifier + ".bmp.lz4"});
    EXPECT_EQ(image->storedForm().dictionaryValue().value("selection").toMap().value("identifier").toString(), identifier);

    for (const char* unsafe : {"../x", "a/b", ""}) {
        QVariantMap dictionary = image->storedForm().dictionaryValue();
        QVariantMap selection = dictionary.value("selection").toMap();
        selection.insert("identifier", QString::fromLatin1(unsafe));
        dictionary.insert("selection", selection);
        std::optional<TavError> error;
        const auto read = TavImageStoredForm::createWithDictionaryURL(dictionary, package, error);
        ASSERT_TRUE(read) << unsafe;
        EXPECT_NE(read->selectable()->identifier(), QString::fromLatin1(unsafe));
        EXPECT_TRUE(read->selectable()->changedSinceLastWrite()) << unsafe;
        read->select()->selectAll();
        const QString next = path(QStringLiteral("next-%1.tavlora").arg(qHash(QString::fromLatin1(unsafe))));
        ASSERT_EQ(read->storedForm().writeToURLError(next), std::nullopt) << unsafe;
        EXPECT_EQ(files(next + "/Selection"), QStringList{read->selectable()->identifier() + ".bmp.lz4"}) << unsafe;
        EXPECT_FALSE(QFile::exists(folder.path() + "/x.bmp.lz4")) << unsafe;
    }

    // The selection read back is selected again; after Deselect no folder and no entry.
    std::optional<TavError> error;
    const auto reopened = TavImageStoredForm::createWithDictionaryURL(image->storedForm().dictionaryValue(), package, error);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->select()->hasSelection());
    EXPECT_EQ(reopened->selectable()->name(), "Selectable");
    reopened->select()->deselect();
    const QString deselected = path("deselected.tavlora");
    ASSERT_EQ(reopened->storedForm().writeToURLError(deselected), std::nullopt);
    EXPECT_FALSE(QDir(deselected + "/Selection").exists());
    EXPECT_FALSE(reopened->storedForm().dictionaryValue().contains("selection"));
}

}  // namespace
