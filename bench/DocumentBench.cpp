// The native package: saving a large document whose layers did not change (hard links against
// copies), the PNG preview written at every save, the zipped form, and opening a large package.

#include "app/documents/TLDocumentPackageSaver.h"
#include "app/documents/TLDocumentReader.h"
#include "app/documents/TLDocumentWrapper.h"
#include "app/documents/TLLayerFiles.h"
#include "app/documents/TLPackageImage.h"
#include "util/TLRegularFileCopy.h"
#include "app/documents/TLZipArchive.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileWrapper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kLayers = 50;
constexpr int kSide = 4096;

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A 32-bit bitmap of the side with random pixels (LZ4 cannot shrink it: files as large as they get).
QByteArray randomLayerBitmap()
{
    QByteArray bitmap = randomBytes(70 + qsizetype(4) * kSide * kSide, 7);
    const s_bitmap_header header = TavStorageBitmapCodec::bmpHeaderForFormatAndSize(5, TavSize(kSide, kSide));
    std::memcpy(bitmap.data(), &header, sizeof header);
    return bitmap;
}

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
        return maxSize == m_size ? m_flat : m_flat.scaled(int(maxSize.width), int(maxSize.height), Qt::KeepAspectRatio);
    }
    std::optional<TavError> error() const override { return std::nullopt; }

    QList<std::shared_ptr<TLPackagePixelLayer>> m_layers;

private:
    TavSize m_size;
    QString m_root = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QImage m_flat;
};

// One package of 50 random 4096² layers, written once per run.
struct LargePackage {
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
        ready = !saver.writePackageToURLOriginalContentsURL(image, path, {}, QStringLiteral("bench"));
        for (const QFileInfo& file : QDir(path + QStringLiteral("/Layers")).entryInfoList(QDir::Files)) layerBytes += file.size();
    }
    static LargePackage& shared()
    {
        static LargePackage package;
        return package;
    }
};

void BM_Document_SavePackage_Unchanged(benchmark::State& state)
{
    LargePackage& large = LargePackage::shared();
    if (!large.ready) {
        state.SkipWithError("the package could not be written");
        return;
    }
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    for (auto _ : state) {
        if (saver.writePackageToURLOriginalContentsURL(large.image, large.path, large.path, QStringLiteral("bench"))) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["layer_bytes_carried"] = double(large.layerBytes);
}
BENCHMARK(BM_Document_SavePackage_Unchanged)->Unit(benchmark::kMillisecond)->Iterations(5);

// What carrying the same layer files over costs when no hard link can be made.
void BM_Document_SavePackage_Unchanged_CopyLayers(benchmark::State& state)
{
    LargePackage& large = LargePackage::shared();
    if (!large.ready) {
        state.SkipWithError("the package could not be written");
        return;
    }
    const QString copies = large.folder.path() + QStringLiteral("/copies");
    const QFileInfoList files = QDir(large.path + QStringLiteral("/Layers")).entryInfoList(QDir::Files);
    for (auto _ : state) {
        QDir().mkpath(copies);
        for (const QFileInfo& file : files) TLRegularFileCopy::copyRegularFile(file.filePath(), copies + QLatin1Char('/') + file.fileName());
        state.PauseTiming();
        QDir(copies).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * large.layerBytes);
}
BENCHMARK(BM_Document_SavePackage_Unchanged_CopyLayers)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Document_LoadPackage_50x4096(benchmark::State& state)
{
    LargePackage& large = LargePackage::shared();
    if (!large.ready) {
        state.SkipWithError("the package could not be written");
        return;
    }
    // Reads the picture's JSON, then every layer file and its bitmap, as opening does.
    const auto reader = TLDocumentReader::createWithImageFactory([](const QVariantMap& dictionary, const TLPackageSource& source, std::optional<TavError>&) {
        auto image = std::make_shared<BenchImage>(TavSize(1, 1));
        for (const QVariant& layer : dictionary.value(QStringLiteral("layers")).toMap().value(QStringLiteral("layers")).toList()) {
            const QString identifier = layer.toMap().value(QStringLiteral("identifier")).toString();
            const TLPackageSource::FileResult file = source.readLayerFileInFolder(identifier, QStringLiteral("Layers"));
            if (!file.bytes) return std::shared_ptr<BenchImage>();
            const TavLayerFile::Decoded bitmap = TavLayerFile::decodeLayerFileData(*file.bytes, false);
            if (bitmap.error) return std::shared_ptr<BenchImage>();
            benchmark::DoNotOptimize(bitmap.bmp.constData());
        }
        return image;
    });
    for (auto _ : state) {
        if (!reader->readTavImage(large.path)) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(kLayers) * (70 + qint64(4) * kSide * kSide));
}
BENCHMARK(BM_Document_LoadPackage_50x4096)->Unit(benchmark::kMillisecond)->Iterations(3);

// A painted-looking 4000 × 3000 picture: gradients and shapes, some noise.
QImage previewPicture()
{
    QImage picture(4000, 3000, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(30, 60, 200));
    gradient.setColorAt(1, QColor(250, 200, 80));
    painter.fillRect(picture.rect(), gradient);
    QRandomGenerator generator(3);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(generator.generate() | 0xFF000000u));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(generator.bounded(4000), generator.bounded(3000)), generator.bounded(200) + 10, generator.bounded(200) + 10);
    }
    return picture;
}

void BM_Document_PreviewPNG_4000x3000(benchmark::State& state)
{
    static const QImage picture = previewPicture();
    QByteArray png;
    for (auto _ : state) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(int(state.range(0)));
        writer.write(picture);
    }
    state.counters["png_bytes"] = double(png.size());
    state.SetBytesProcessed(state.iterations() * picture.sizeInBytes());
}
// Quality 0 compresses hardest, 90 and above not at all; the document wrapper's setting is among them.
BENCHMARK(BM_Document_PreviewPNG_4000x3000)->Arg(0)->Arg(50)->Arg(80)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

constexpr qint64 kZipBytes = qint64(256) << 20;

std::shared_ptr<TavFileWrapper> zipTree()
{
    auto tree = TavFileWrapper::createDirectoryWithFileWrappers();
    auto layers = TavFileWrapper::createDirectoryWithFileWrappers();
    layers->setPreferredFilename(QStringLiteral("Layers"));
    for (int i = 0; i < 4; ++i) layers->addRegularFileWithContentsPreferredFilename(randomBytes(kZipBytes / 4, quint32(i)), QStringLiteral("layer%1.bmp.lz4").arg(i));
    tree->addFileWrapper(layers);
    return tree;
}

void BM_Zip_StoreEntries_256MiB(benchmark::State& state)
{
    const auto tree = zipTree();
    QTemporaryDir folder(TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-XXXXXX"));
    const QString archive = folder.path() + QStringLiteral("/Pic.tavlora.zip");
    for (auto _ : state) {
        if (!TLZipArchive::createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectoryWithCompressionLevel(archive, *tree, false, 0)) {
            state.SkipWithError("zip failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kZipBytes);
}
BENCHMARK(BM_Zip_StoreEntries_256MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Zip_Extract_256MiB(benchmark::State& state)
{
    QTemporaryDir folder(TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-XXXXXX"));
    const QString archive = folder.path() + QStringLiteral("/Pic.tavlora.zip");
    if (!TLZipArchive::createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectoryWithCompressionLevel(archive, *zipTree(), false, 0)) {
        state.SkipWithError("zip failed");
        return;
    }
    const QString unpacked = folder.path() + QStringLiteral("/unpacked");
    for (auto _ : state) {
        if (TLZipArchive::unzipFileAtPathToDestination(archive, unpacked)) {
            state.SkipWithError("unzip failed");
            break;
        }
        state.PauseTiming();
        QDir(unpacked).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kZipBytes);
}
BENCHMARK(BM_Zip_Extract_256MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
