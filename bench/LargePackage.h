/*
 * Implements the image and layer interfaces of the package saver with test data held in memory,
 * and runs the project's own saver on them. The first call of LargePackage::shared() makes one
 * random bitmap, gives it to 50 layers that differ only in their identifiers, and hands the image
 * to TLDocumentPackageSaver, with BenchImage encoding and writing the layer files. A failed save
 * is only recorded in the ready flag, so callers must check it before they use the path. The
 * folder lives as long as the static object.
 */
#pragma once
// One package of 50 random 4096 x 4096 layers, written once per run into the scratch folder and
// shared by every benchmark that opens, saves or decodes it.

#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLPackageImage.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "util/TavDirectoryUtility.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <cstring>
#include <memory>

namespace benchpackage {

// Both constants drive disk use: 50 bitmaps of 70 + 4 * 4096 * 4096 = 67,108,934 bytes come to
// about 3.1 GiB, and random pixels do not compress.
constexpr int kLayers = 50;
constexpr int kSide = 4096;
// The bitmap each layer file holds: its header and 32-bit rows.
constexpr qint64 kLayerBitmapBytes = 70 + qint64(4) * kSide * kSide;

// The size is in bytes but fillRange counts 32-bit words, hence size / 4. A given seed yields the
// same words on every run.
inline QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A 32-bit bitmap of the side with random pixels (LZ4 cannot shrink it: files as large as they get).
inline QByteArray randomLayerBitmap()
{
    QByteArray bitmap = randomBytes(kLayerBitmapBytes, 7);
    const s_bitmap_header header = TavStorageBitmapCodec::bmpHeaderForFormatAndSize(5, TavSize(kSide, kSide));
    // The header replaces the first random bytes instead of being put in front of them, so the
    // length stays kLayerBitmapBytes.
    std::memcpy(bitmap.data(), &header, sizeof header);
    return bitmap;
}

// QByteArray shares its data between copies, so the 50 layers refer to one 64 MiB buffer as long
// as nobody writes to a copy.
class BenchLayer : public TLPackagePixelLayer {
public:
    BenchLayer(QString identifier, const QByteArray& bitmap) : m_identifier(std::move(identifier)), m_bitmap(bitmap) {}
    QString identifier() const override { return m_identifier; }
    bool changedSinceLastWrite() const override { return m_changed; }
    void setChangedSinceLastWrite(bool changed) override { m_changed = changed; }
    QByteArray BMPData() override { return m_bitmap; }

private:
    QString m_identifier;
    QByteArray m_bitmap;
    bool m_changed = true;
};

// A flat document: one root and a plain list of layers, without groups or a selection layer. The
// dictionary, the identifier list and the file names all take their identifiers from m_layers, so
// they agree with each other.
class BenchImage : public TLPackageImage {
public:
    explicit BenchImage(TavSize size) : m_size(size), m_flat(int(size.width), int(size.height), QImage::Format_RGBA8888) { m_flat.fill(Qt::white); }
    TavSize size() const override { return m_size; }
    std::optional<QVariantMap> dictionaryValue() override
    {
        QVariantList layers;
        for (const auto& layer : m_layers) layers.append(QVariantMap{{QStringLiteral("type"), QStringLiteral("layer")}, {QStringLiteral("identifier"), layer->identifier()}});
        return QVariantMap{{QStringLiteral("width"), m_size.width}, {QStringLiteral("height"), m_size.height},
                           {QStringLiteral("layers"), QVariantMap{{QStringLiteral("type"), QStringLiteral("root")}, {QStringLiteral("identifier"), m_root}, {QStringLiteral("layers"), layers}}}};
    }
    QString rootIdentifier() const override { return m_root; }
    QStringList allLayersIdentifiers() const override
    {
        QStringList identifiers;
        for (const auto& layer : m_layers) identifiers.append(layer->identifier());
        return identifiers;
    }
    QList<std::shared_ptr<TLPackagePixelLayer>> pixelLayers() const override { return m_layers; }
    std::shared_ptr<TLPackagePixelLayer> selectionLayer() const override { return nullptr; }
    QImage getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double) override
    {
        // The white picture is returned unscaled at the document's own size; for another size it
        // is scaled to fit inside it with its proportions kept. The scale argument is ignored.
        return maxSize == m_size ? m_flat : m_flat.scaled(int(maxSize.width), int(maxSize.height), Qt::KeepAspectRatio);
    }
    std::optional<TavError> error() const override { return std::nullopt; }
    // Written once per run: every layer is encoded, nothing carried over.
    std::optional<TavError> writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString&) override
    {
        const QString folder = package + QStringLiteral("/Layers/");
        QDir().mkpath(folder);
        // The first layer that fails ends the loop with its error, and files written before it
        // stay in the folder.
        for (const auto& layer : m_layers) {
            const std::optional<QByteArray> encoded = TavLayerFile::encodeLayerFileData(layer->BMPData());
            if (!encoded) return TavError(TavError::kDomain, 0, QStringLiteral("a layer could not be encoded"));
            if (auto error = TavLayerFile::writeDataAtomicallyToPath(*encoded, folder + TavLayerFile::fileNameForIdentifier(layer->identifier())))
                return error;
        }
        return std::nullopt;
    }
    std::optional<TavError> writeLayerFilesToFileWrapper(TavFileWrapper&) override
    {
        // Returning an error here makes a save that takes this route fail visibly instead of
        // yielding a package without layers.
        return TavError(TavError::kDomain, 0, QStringLiteral("the benchmark package is written as a folder only"));
    }
    std::optional<TavError> layerFilesWarning() const override { return std::nullopt; }

    QList<std::shared_ptr<TLPackagePixelLayer>> m_layers;

private:
    TavSize m_size;
    QString m_root = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QImage m_flat;
};

// One package of 50 random 4096² layers, written once per run.
struct LargePackage {
    // Members are initialized in the order of declaration: path is built from folder, so folder
    // must stay above it. QTemporaryDir deletes the directory when it is destroyed.
    QTemporaryDir folder{TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-XXXXXX")};
    BenchImage image{TavSize(kSide, kSide)};
    QString path = folder.path() + QStringLiteral("/Large.tavlora");
    qint64 layerBytes = 0;
    bool ready = false;

    LargePackage()
    {
        const QByteArray bitmap = randomLayerBitmap();
        for (int i = 0; i < kLayers; ++i)
            image.m_layers.append(std::make_shared<BenchLayer>(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), bitmap));
        TLDocumentPackageSaver saver(TLDocumentWrapper::create());
        // The saver returns an empty optional on success, so ready is true just when no error came
        // back.
        ready = !saver.writePackageToURLOriginalContentsURL(image, path, {}, QStringLiteral("bench"));
        for (const QFileInfo& file : QDir(path + QStringLiteral("/Layers")).entryInfoList(QDir::Files)) layerBytes += file.size();
    }
    // The local static is built on the first call, so a run that never asks for the package does
    // not pay for writing it.
    static LargePackage& shared()
    {
        static LargePackage package;
        return package;
    }
};

}  // namespace benchpackage
