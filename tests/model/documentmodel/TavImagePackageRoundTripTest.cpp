// Image documents saved as native packages and opened again: the layer tree, every layer's
// pixels and the composite come back; a lost layer file is reported, not fatal.

#include "model/documentmodel/TLDocumentImagePackage.h"
#include "model/documentmodel/TLDocumentStorage.h"
#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentWrapper.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TLRegularFileCopy.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

constexpr int kMaskingMask = 2;
constexpr int kMaskingClippingMask = 3;

// The display's composite at full size, rendered afresh.
QImage composite(TavImage3& image)
{
    const auto& root = image.rootLayers();
    const auto node = root->display()->mergeNode();
    root->reconnectNodes();
    node->invalidateMipmapConnections();
    root->updateParametersIfNecessary();
    node->dirtyAll();
    TavProcessingManager::sharedInstance().graphProcessor()->processDirtyTilesInNodeInLevel(node, 1);
    return root->display()->mipmapBuffer()->bufferInLevel(1)->getOSImage();
}

bool chainHasCode(const std::optional<TavError>& error, int code)
{
    for (const TavError* link = error ? &*error : nullptr; link; link = link->underlying.get()) {
        if (link->code == code) return true;
    }
    return false;
}

class ImagePackageRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto root = image->rootLayers();
        addRaster(root, TavRect(0, 0, 600, 400), TavColor(1, 0, 0, 1));
        const auto group = TavMerger::createWithImage<TavLayersGroup>(image);
        root->attachMergerAtIndex(group, 1);
        addRaster(group, TavRect(100, 50, 300, 200), TavColor(0, 0, 1, 0.5));
        addRaster(group, TavRect(150, 80, 100, 100), TavColor(1, 1, 1, 1))->properties()->setIntegerForKey(kMaskingMask, "masking");
        addRaster(group, TavRect(0, 0, 550, 90), TavColor(0, 1, 0, 1))->properties()->setIntegerForKey(kMaskingClippingMask, "masking");
    }
    std::shared_ptr<TavLayer3> addRaster(const std::shared_ptr<TavGroupMerger>& group, const TavRect& rect, const TavColor& color)
    {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, color, 5);
        group->attachMergerAtIndex(layer, group->numberOfMergers());
        return layer;
    }
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    std::optional<TavError> save(const QString& package)
    {
        return storage->writePackage(*image, package, {}, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                     TLDocumentStorage::WriteKind::Document);
    }

    std::shared_ptr<TLDocumentStorage> storage = TLDocumentStorage::createPackageStorage();
    QTemporaryDir m_folder;
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({600, 400});
};

// Every raster layer comes back with the same pixels and the same place in the tree, and the
// composite is the same picture.
TEST_F(ImagePackageRoundTripTest, SavedDocumentOpensWithTheSamePixelsAndComposite)
{
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(save(package));
    EXPECT_TRUE(QFile::exists(package + QStringLiteral("/Data/data.json")));
    EXPECT_EQ(QDir(package + QStringLiteral("/Layers")).entryList(QDir::Files).size(), 4);

    const TLDocumentStorage::Read read = storage->readTavImage(package);
    ASSERT_TRUE(read.image);
    EXPECT_FALSE(read.error);
    TLDocumentImagePackage before(image), after(read.image);
    EXPECT_EQ(after.allLayersIdentifiers(), before.allLayersIdentifiers());
    const auto written = before.pixelLayers();
    const auto opened = after.pixelLayers();
    ASSERT_EQ(opened.size(), 4);
    for (qsizetype i = 0; i < written.size(); ++i) {
        EXPECT_EQ(opened[i]->identifier(), written[i]->identifier());
        EXPECT_EQ(opened[i]->BMPData(), written[i]->BMPData()) << i;
    }
    const QImage picture = composite(*image);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(590, 390), QColor(255, 0, 0));
    EXPECT_EQ(composite(*read.image), picture);
}

// Previews and thumbnails are the composite scaled: fitted inside a size, or filling an exact size
// (cropped) or fitted into it (transparent around); a saved package carries both.
TEST_F(ImagePackageRoundTripTest, PreviewsAreTheCompositeScaled)
{
    TLDocumentImagePackage package(image);
    const QImage fitted = package.getOSImageWithMaxSizeMaxScale({300, 300}, 1.0);
    EXPECT_EQ(fitted.size(), QSize(300, 200));
    EXPECT_EQ(fitted.pixelColor(297, 197), QColor(255, 0, 0));
    // At full size it is the display's image as the tiles export it, read out in one copy.
    const QImage full = package.getOSImageWithMaxSizeMaxScale({2000, 2000}, 1.0);
    const QImage exported = composite(*image);
    EXPECT_EQ(full.size(), QSize(600, 400));
    EXPECT_EQ(full, exported);
    EXPECT_EQ(full.format(), exported.format());
    EXPECT_EQ(full.colorSpace(), exported.colorSpace());

    struct Case {
        bool fill;
        int topAlpha;
    } const cases[] = {{true, 255}, {false, 0}};
    for (const Case& c : cases) {
        const QImage square = package.getOSImageWithExactSizeMaxScaleFill({100, 100}, 1.0, c.fill);
        EXPECT_EQ(square.size(), QSize(100, 100));
        EXPECT_EQ(square.pixelColor(50, 2).alpha(), c.topAlpha) << c.fill;
        EXPECT_EQ(square.pixelColor(50, 50).alpha(), 255) << c.fill;
    }

    const QString saved = path(QStringLiteral("Shown.tavlora"));
    ASSERT_FALSE(save(saved));
    const QImage preview(saved + QStringLiteral("/QuickLook/Preview.png"));
    EXPECT_EQ(preview.size(), QSize(600, 400));
    EXPECT_EQ(preview.pixelColor(590, 390), QColor(255, 0, 0));
    EXPECT_FALSE(QImage(saved + QStringLiteral("/QuickLook/Thumbnail.png")).isNull());
}

// A layer whose file is gone opens empty and the document reports the missing file.
// The document strip's thumbnail of a 1024-pixel picture at 32: every row crossing a vertical
// stroke w pixels wide holds w / 1024 of a row's alpha, wherever the stroke lies between samples.
TEST(ImagePackageThumbnail, ThinStrokesKeepTheirShareOfTheArea)
{
    for (const auto& [x, width] : {std::pair{501.0, 1.0}, std::pair{300.0, 14.0}}) {
        const auto image = TavImage3::createWithSize({1024, 1024});
        const auto stroke = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(x, 0, width, 1024), TavColor(1, 0, 0, 1), 5);
        image->rootLayers()->attachMergerAtIndex(stroke, 0);
        const QImage strip = TLDocumentImagePackage(image).getOSImageWithExactSizeMaxScaleFill({32, 32}, 999999.9, true);
        ASSERT_EQ(strip.size(), QSize(32, 32));
        const double share = 32 * width / 1024;
        for (int y = 0; y < 32; ++y) {
            double covered = 0;
            for (int column = 0; column < 32; ++column) covered += strip.pixelColor(column, y).alphaF();
            EXPECT_NEAR(covered, share, 0.3 * share + 0.01) << "stroke " << width << " wide, row " << y;
        }
    }
}

TEST_F(ImagePackageRoundTripTest, MissingLayerFileStillOpens)
{
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(save(package));
    const QString lost = TLDocumentImagePackage(image).pixelLayers()[1]->identifier();
    ASSERT_TRUE(QFile::remove(package + QStringLiteral("/Layers/%1.bmp.lz4").arg(lost)));

    const TLDocumentStorage::Read read = storage->readTavImage(package);
    ASSERT_TRUE(read.image);
    EXPECT_TRUE(chainHasCode(read.error, 102));
    EXPECT_EQ(TLDocumentImagePackage(read.image).pixelLayers().size(), 4);
}

// An edited layer stays marked through a save whose package never takes the old one's place,
// so the next save encodes it again instead of carrying the stale file over; a committed save
// clears the marks.
TEST_F(ImagePackageRoundTripTest, UncommittedSaveLeavesEditedLayersToWriteAgain)
{
    const QString package = path(QStringLiteral("Pic.tavlora"));
    ASSERT_FALSE(save(package));
    const auto layers = TLDocumentImagePackage(image).pixelLayers();
    for (const auto& layer : layers) EXPECT_FALSE(layer->changedSinceLastWrite());
    const QString edited = layers[1]->identifier();
    const QString kept = layers[2]->identifier();
    layers[1]->setChangedSinceLastWrite(true);

    TLDocumentImagePackage source(image);
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    saver.setStepCheck([](TLDocumentPackageSaver::Step step) -> std::optional<TavError> {
        if (step == TLDocumentPackageSaver::Step::Swap) return TavError{TavError::kDomain, 1, QStringLiteral("swap refused")};
        return std::nullopt;
    });
    ASSERT_TRUE(saver.writePackageToURLOriginalContentsURL(source, package, package, QStringLiteral("doc")));
    image->storedForm().layerFilesDiscarded();
    EXPECT_TRUE(layers[1]->changedSinceLastWrite());

    // A file carried over is the old package's own file (a hard link of it); a file written
    // again is a new one.
    const auto inode = [&](const QString& identifier) {
        const auto identity = TLRegularFileCopy::identityOfRegularFile(package + QStringLiteral("/Layers/%1.bmp.lz4").arg(identifier));
        return identity ? identity->inode : ino_t(0);
    };
    const ino_t editedBefore = inode(edited);
    const ino_t keptBefore = inode(kept);
    ASSERT_FALSE(storage->writePackage(*image, package, package, QStringLiteral("doc"), TLDocumentStorage::WriteKind::Document));
    EXPECT_NE(inode(edited), editedBefore);
    EXPECT_EQ(inode(kept), keptBefore);
    EXPECT_FALSE(layers[1]->changedSinceLastWrite());
}

// The package holds the selection while something is selected: its file in "Selection" and its
// entry in "data.json"; after Deselect neither.
TEST_F(ImagePackageRoundTripTest, SelectionIsSavedOnlyWhileSelected)
{
    const auto dataHasSelection = [](const QString& package) {
        QFile data(package + QStringLiteral("/Data/data.json"));
        return data.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(data.readAll()).object().contains(QStringLiteral("selection"));
    };
    image->select()->selectAll();
    const QString selected = path(QStringLiteral("Selected.tavlora"));
    ASSERT_FALSE(save(selected));
    EXPECT_TRUE(QFile::exists(selected + QStringLiteral("/Selection/%1.bmp.lz4").arg(image->selectable()->identifier())));
    EXPECT_TRUE(dataHasSelection(selected));
    const TLDocumentStorage::Read read = storage->readTavImage(selected);
    ASSERT_TRUE(read.image);
    EXPECT_TRUE(read.image->select()->hasSelection());

    image->select()->deselect();
    const QString deselected = path(QStringLiteral("Deselected.tavlora"));
    ASSERT_FALSE(save(deselected));
    EXPECT_FALSE(QFileInfo::exists(deselected + QStringLiteral("/Selection")));
    EXPECT_FALSE(dataHasSelection(deselected));
}

}  // namespace
