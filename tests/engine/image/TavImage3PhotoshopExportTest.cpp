/*
 * Checks the Photoshop export at two depths: the layer records that the builder makes from the
 * image's tree, and the bytes of the file written to disk. The fixture turns the root layers into
 * layer builders and those into a document, whose records the tests look up by name. For the file
 * it exports into a temporary folder, reads everything back and walks the big-endian sections by
 * their offsets. A document is a snapshot, so a test that changes the tree afterwards has to build
 * another one. The last test makes a write fail and compares memory, storages and folder contents
 * with the state before it.
 */
#include "tests/engine/image/RenderFixture.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/storage/QVPhotoshopDocumentBuilder.h"
#include "engine/storage/TavStorageManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PhotoshopExport : public RenderTest {
protected:
    QVPhotoshopDocument documentOfTree()
    {
        QVPhotoshopDocumentBuilder builder;
        builder.layerBuilders = image->storedForm().psdCreateLayerBuilderHierarchyWithGroup(image->rootLayers());
        return builder.createDocument();
    }
    static QStringList recordNames(const QVPhotoshopDocument& document)
    {
        QStringList names;
        for (const auto& record : document.layers) names << record.layer.name;
        return names;
    }
    // Gives the first record with that name, so a test needs distinct names for the layers it
    // looks up. The reference points into the document, which has to outlive it; a temporary
    // document will do only within a single expression. A missing name throws and so fails the
    // test.
    static const QVLayer& record(const QVPhotoshopDocument& document, const QString& name)
    {
        for (const auto& record : document.layers)
            if (record.layer.name == name) return record.layer;
        throw std::runtime_error("no record");
    }
    static void setBlending(const MergerPtr& merger, int blending)
    {
        const auto& fill = merger->effects()->fillEffect()->properties();
        // The value is written with delegate and notifications off, so the change goes
        // unannounced. They have to come back on afterwards, or later edits of this fill would be
        // silent too.
        fill->disableDelegateAndNotifications();
        fill->setIntegerForKey(blending, QStringLiteral("blending"));
        fill->enableDelegateAndNotifications();
    }
    QByteArray exported()
    {
        std::optional<TavError> error;
        const QString path = folder.filePath(QStringLiteral("export.psd"));
        EXPECT_TRUE(image->storedForm().exportToPSDWithURL(path, error));
        EXPECT_FALSE(error.has_value());
        // Reads the file back from disk. If it can't be opened the result is empty, so callers
        // that index into the bytes need a size check first.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static uint32_t bigEndian(const QByteArray& bytes, qsizetype at, int width)
    {
        uint32_t value = 0;
        // The cast to uint8_t matters where char is signed: byte 0xFF would otherwise widen to -1
        // and set all the higher bits. Bytes 01 2C give (1 << 8) | 44 = 300. A width above 4 would
        // push the leading bytes out of the 32-bit value.
        for (int i = 0; i < width; ++i) value = (value << 8) | uint8_t(bytes.at(at + i));
        return value;
    }
    // The first byte of each composite channel (the rows start with a literal or a repeat packet).
    static QList<int> compositeFirstBytes(const QByteArray& file, int height)
    {
        // The file header takes 26 bytes. Each of the three sections after it starts with a 4-byte
        // length that doesn't count itself, hence the 4 added to every skip.
        qsizetype at = 26;
        at += 4 + bigEndian(file, at, 4);  // colour mode data
        at += 4 + bigEndian(file, at, 4);  // image resources
        at += 4 + bigEndian(file, at, 4);  // layer and mask information
        at += 2;                           // compression
        QList<uint32_t> rows;
        // The packed size of every row comes before the pixel data, 2 bytes each, all rows of one
        // channel after the other. For 4 channels of 64 rows that is 256 entries or 512 bytes,
        // which is the 8 * height skipped next.
        for (int row = 0; row < 4 * height; ++row) rows << bigEndian(file, at + 2 * row, 2);
        at += 8 * height;
        QList<int> firsts;
        for (int channel = 0; channel < 4; ++channel) {
            // Skips the packet's header byte to reach the first pixel value. Adding up the
            // channel's row sizes then leads to the next channel.
            firsts << uint8_t(file.at(at + 1));
            for (int row = 0; row < height; ++row) at += rows[channel * height + row];
        }
        return firsts;
    }

    QTemporaryDir folder;
};

TEST_F(PhotoshopExport, GroupsFolderAroundTheirChildrenAndOtherKindsAreLeftOut)
{
    solid("Back", kRed);
    const auto folderGroup = group("G", nullptr, false);
    solid("L1", kGreen, folderGroup, TavRect(40, 40, 8, 8));
    attach(TavMerger::createWithImage<TavBriConAdjustment>(image), folderGroup);
    solid("L2", kBlue, folderGroup, TavRect(40, 40, 8, 8));
    const auto hidden = solid("Hidden", kGreen);
    hide(hidden);

    auto document = documentOfTree();
    // Records run from bottom to top, so a group's end marker comes before its children and the
    // group's own record after them. The adjustment between L1 and L2 has no record, while the
    // hidden layer keeps one and carries a flag.
    EXPECT_EQ(recordNames(document), QStringList({"Back", "</Layer set>", "L1", "L2", "G", "Hidden"}));
    EXPECT_EQ(record(document, "G").type, uint32_t(QVLayer::kClosedFolder));
    EXPECT_EQ(record(document, "</Layer set>").type, uint32_t(QVLayer::kFolderEnd));
    EXPECT_EQ(record(document, "Hidden").flags & QVLayer::kHiddenFlag, QVLayer::kHiddenFlag);
    EXPECT_EQ(record(document, "L1").flags & QVLayer::kHiddenFlag, 0);
    EXPECT_EQ(record(document, "L1").channels.size(), 4);

    folderGroup->expand();
    EXPECT_EQ(record(documentOfTree(), "G").type, uint32_t(QVLayer::kOpenFolder));

    // The composite's corner shows the red background: the hidden green layer is not in it.
    const QList<int> composite = compositeFirstBytes(exported(), 64);
    EXPECT_EQ(composite, QList<int>({255, 0, 0, 255}));
}

TEST_F(PhotoshopExport, OpacityBlendingAndHeaderValues)
{
    struct Case {
        float opacity;
        int blending;
        uint8_t expectedOpacity;
        const char* key;
    };
    // Opacities round half away from zero (truncation would give 127 and 124).
    const Case cases[] = {{0.5f, 0, 128, "norm"}, {0.49f, 15, 125, "hLit"}, {1.0f, 27, 255, "lum "}, {0.0f, 4, 0, "mul "}};
    for (const Case& c : cases) {
        // The blending number doubles as the layer's name, which lets the second loop find the
        // record of each case. The rectangle is origin and size, so 2, 3, 10, 20 must come out as
        // right 2 + 10 = 12 and bottom 3 + 20 = 23.
        const auto made = solid(QString::number(c.blending), kRed, nullptr, TavRect(2, 3, 10, 20));
        setFloat(made, "opacity", c.opacity);
        setBlending(made, c.blending);
    }
    const auto document = documentOfTree();
    for (const Case& c : cases) {
        const QVLayer& layer = record(document, QString::number(c.blending));
        EXPECT_EQ(layer.opacity, c.expectedOpacity) << c.opacity;
        EXPECT_EQ(layer.blendModeKey, QLatin1String(c.key)) << c.blending;
        EXPECT_EQ(std::tuple(layer.left, layer.top, layer.right, layer.bottom), std::tuple(2, 3, 12, 23));
    }

    image->properties()->setIntegerForKey(300, QStringLiteral("resolution"));
    const QByteArray file = exported();
    // Guards the reads below, the last of which ends at byte 50.
    ASSERT_GT(file.size(), 64);
    EXPECT_EQ(file.left(4), QByteArray("8BPS"));
    EXPECT_EQ(bigEndian(file, 12, 2), 4u) << "channels";
    EXPECT_EQ(bigEndian(file, 14, 4), 64u) << "height";
    EXPECT_EQ(bigEndian(file, 18, 4), 64u) << "width";
    EXPECT_EQ(bigEndian(file, 22, 2), 8u) << "depth";
    EXPECT_EQ(bigEndian(file, 24, 2), 3u) << "RGB";
    // The first image resource is the resolution, 300 ppi in 16.16 fixed point.
    EXPECT_EQ(bigEndian(file, 34 + 4, 2), 1005u);
    // The resources start at 26 + 4 + 4 = 34, provided the colour mode section is empty.
    // Signature, id, empty name and size take 4 + 2 + 2 + 4 = 12 bytes, then the value follows.
    EXPECT_EQ(bigEndian(file, 34 + 12, 4), 300u << 16);
}

TEST_F(PhotoshopExport, MasksMergeIntoOneRecordPackedToOneBytePerPixel)
{
    const auto base = solid("Base", kRed);
    const auto maskA = solid("MaskA", kGreen, nullptr, TavRect(4, 4, 8, 8));
    const auto maskB = solid("MaskB", kBlue, nullptr, TavRect(20, 20, 8, 8));
    setMasking(maskA, 2);
    setMasking(maskB, 2);
    // One mask stays enabled, which is enough for the merged mask to count as enabled. Once maskA
    // is hidden too, the mask remains in the record but carries the disabled flag.
    hide(maskB);

    auto document = documentOfTree();
    EXPECT_EQ(recordNames(document), QStringList({"Base"}));
    const QVLayer& layer = record(document, "Base");
    ASSERT_TRUE(layer.mask.has_value());
    EXPECT_EQ(layer.mask->flags, 0) << "enabled";
    // The merged masks' render covers at least the enabled mask, packed to one byte a pixel.
    EXPECT_LE(std::tuple(layer.mask->left, layer.mask->top), std::tuple(4, 4));
    EXPECT_GE(std::tuple(layer.mask->right, layer.mask->bottom), std::tuple(12, 12));
    // Red, green, blue and alpha plus the mask, whose channel has the id -2 and comes last. The
    // mask's storage is likewise the last one, which the lookup below relies on.
    EXPECT_EQ(layer.channels.size(), 5);
    EXPECT_EQ(layer.channels.last().channelId, -2);
    const auto& packed = image->storedForm().psdStorages().last();
    EXPECT_EQ(std::tuple(packed->format(), packed->bytesPerPixel(), packed->bytesPerRow(), packed->width(), packed->height()),
              std::tuple(int64_t(1), 1, layer.mask->right - layer.mask->left, layer.mask->right - layer.mask->left,
                         layer.mask->bottom - layer.mask->top));

    hide(maskA);
    const auto allDisabled = documentOfTree();
    ASSERT_TRUE(record(allDisabled, "Base").mask.has_value());
    EXPECT_EQ(record(allDisabled, "Base").mask->flags, QVLayerMask::kDisabledFlag);
}

TEST_F(PhotoshopExport, CMYKDocumentsCountFourColourChannels)
{
    solid("Ink", kRed);
    image->geometry().setColorProfile(QStringLiteral("Generic CMYK"));
    // The counts below mean nothing unless the profile has really switched the document to four
    // colours, so the test stops here otherwise.
    ASSERT_EQ(image->geometry().colorModeBasedOnColorProfile(), 4);
    const auto builders = image->storedForm().psdCreateLayerBuilderHierarchyWithGroup(image->rootLayers());
    ASSERT_EQ(builders.size(), 1);
    EXPECT_EQ(builders[0]->colorMode, 4u);
    EXPECT_EQ(builders[0]->numberOfColorChannels, 4u);
    EXPECT_EQ(image->storedForm().psdStorages().last()->bytesPerPixel(), 5) << "CMYK with alpha";
    QVPhotoshopDocumentBuilder document;
    document.layerBuilders = builders;
    EXPECT_EQ(document.createDocument().layers.first().layer.channels.size(), 5);
    EXPECT_EQ(bigEndian(exported(), 24, 2), 4u) << "colour mode CMYK";
}

TEST_F(PhotoshopExport, EmptyLayersAndFailedWritesLeaveNothingBehind)
{
    // A layer without pixels still gets its record, with an all-zero rectangle and no pixel
    // source.
    layer("Empty");
    solid("Full", kGreen);
    const auto document = documentOfTree();
    const QVLayer& empty = record(document, "Empty");
    EXPECT_EQ(std::tuple(empty.left, empty.top, empty.right, empty.bottom), std::tuple(0, 0, 0, 0));
    EXPECT_FALSE(empty.source);

    exported();
    // Measured after a successful export, so the comparison covers just what the failing one
    // leaves allocated.
    const uint64_t memory = TavStorageManager::sharedInstance().usedRAMMemory();
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::optional<TavError> error;
    // The path uses a regular file as if it were a folder, so the target can't be created. The
    // folder listing further down includes hidden files, which would also reveal a leftover
    // partial file.
    EXPECT_FALSE(image->storedForm().exportToPSDWithURL(blocker.fileName() + QStringLiteral("/failed.psd"), error));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->message.isEmpty());
    EXPECT_TRUE(image->storedForm().psdStorages().isEmpty());
    EXPECT_EQ(TavStorageManager::sharedInstance().usedRAMMemory(), memory) << "every storage of the export is cleaned up";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"blocker", "export.psd"}));
}

}  // namespace
