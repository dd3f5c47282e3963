// The native package: saving a large document whose layers did not change (hard links against
// copies), the PNG preview written at every save, the zipped form, and opening a large package.

#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentReader.h"
#include "model/documents/TLDocumentWrapper.h"
#include "util/TLRegularFileCopy.h"
#include "model/documents/TLZipArchive.h"
#include "engine/storage/TavLayerFile.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavFileWrapper.h"
#include "util/TavParallelPNG.h"

#include "LargePackage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef TAV_HAVE_LIBPNG
#include <png.h>
#endif

#include <optional>

namespace {

using namespace benchpackage;

// The package comes from a shared fixture fetched ahead of the loop, so making it is not part of
// the time.
void BM_Document_SavePackage_Unchanged(benchmark::State& state)
{
    LargePackage& large = LargePackage::shared();
    if (!large.ready) {
        state.SkipWithError("the package could not be written");
        return;
    }
    TLDocumentPackageSaver saver(TLDocumentWrapper::create());
    for (auto _ : state) {
        // The package is saved onto itself: destination and original contents are the same path,
        // so the layer files to carry over are already there. The call returns an error, so a true
        // result means failure.
        if (saver.writePackageToURLOriginalContentsURL(large.image, large.path, large.path, QStringLiteral("bench"))) {
            state.SkipWithError("save failed");
            break;
        }
    }
    // A plain figure, neither summed over the passes nor turned into a rate.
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
    // Listed once, before timing starts; the loop measures making the folder and copying the
    // files.
    const QFileInfoList files = QDir(large.path + QStringLiteral("/Layers")).entryInfoList(QDir::Files);
    for (auto _ : state) {
        QDir().mkpath(copies);
        for (const QFileInfo& file : files) TLRegularFileCopy::copyRegularFile(file.filePath(), copies + QLatin1Char('/') + file.fileName());
        // Deleting the copies is left out of the time, and it has to happen in each pass so that
        // the next one creates its files anew.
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
        // The pixels are never put into this image. It only tells the reader that the picture was
        // made, so its size does not matter.
        auto image = std::make_shared<BenchImage>(TavSize(1, 1));
        // The key occurs twice on the way down: the outer `layers` is a map, and the `layers`
        // inside it is the list.
        for (const QVariant& layer : dictionary.value(QStringLiteral("layers")).toMap().value(QStringLiteral("layers")).toList()) {
            const QString identifier = layer.toMap().value(QStringLiteral("identifier")).toString();
            const TLPackageSource::FileResult file = source.readLayerFileInFolder(identifier, QStringLiteral("Layers"));
            // A null image reports the failure. It is spelled as a typed empty pointer because
            // every return of the lambda must have the same type for the return type to be
            // deduced; a bare nullptr would not compile.
            if (!file.bytes) return std::shared_ptr<BenchImage>();
            const TavLayerFile::Decoded bitmap = TavLayerFile::decodeLayerFileData(*file.bytes, false);
            if (bitmap.error) return std::shared_ptr<BenchImage>();
            // Keeps the decoding from being optimised away. The file's bytes and the bitmap go out
            // of scope with each turn, so the layers are not gathered up in memory.
            benchmark::DoNotOptimize(bitmap.bmp.constData());
        }
        return image;
    });
    for (auto _ : state) {
        if (!reader->readTavImageError(large.path)) {
            state.SkipWithError("read failed");
            break;
        }
    }
    // Worked out from the layer count and bitmap size constants, not from the bytes actually read.
    state.SetBytesProcessed(state.iterations() * kLayers * kLayerBitmapBytes);
}
BENCHMARK(BM_Document_LoadPackage_50x4096)->Unit(benchmark::kMillisecond)->Iterations(3);

// A painted-looking 4000 × 3000 picture: gradients and shapes, some noise.
QImage previewPicture()
{
    // Four bytes per pixel in the order R, G, B, A, which is what the libpng peer needs to hand
    // over the rows unchanged.
    QImage picture(4000, 3000, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(30, 60, 200));
    gradient.setColorAt(1, QColor(250, 200, 80));
    painter.fillRect(picture.rect(), gradient);
    // The seed is fixed, so the three benchmarks that build this picture, each into its own
    // static, get the same pixels and their times and png_bytes can be compared.
    QRandomGenerator generator(3);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(generator.generate() | 0xFF000000u));
        painter.setPen(Qt::NoPen);
        // Centres fall anywhere in the picture and radii are 10 to 209, so some ellipses run over
        // the edges and are clipped.
        painter.drawEllipse(QPointF(generator.bounded(4000), generator.bounded(3000)), generator.bounded(200) + 10, generator.bounded(200) + 10);
    }
    return picture;
}

void BM_Document_PreviewPNG_4000x3000(benchmark::State& state)
{
    // Static, so the picture is painted on the first call only and reused for the other quality
    // settings.
    static const QImage picture = previewPicture();
    QByteArray png;
    for (auto _ : state) {
        // A new buffer starts at position 0, so each pass writes over the same bytes, and `png`
        // ends with the size of one file, not the sum of all passes.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(int(state.range(0)));
        writer.write(picture);
    }
    state.counters["png_bytes"] = double(png.size());
    // The rate is in raw pixels, not PNG output: 4000 x 3000 x 4 is 48,000,000 bytes a pass, at
    // every quality.
    state.SetBytesProcessed(state.iterations() * picture.sizeInBytes());
}
// Quality 0 compresses hardest, 90 and above not at all; the document wrapper's setting is among them.
BENCHMARK(BM_Document_PreviewPNG_4000x3000)->Arg(0)->Arg(50)->Arg(80)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// The preview writer every save runs, on the same picture: banded on every core, rows read where
// they lie.
void BM_Document_PreviewParallelPNG_4000x3000(benchmark::State& state)
{
    static const QImage picture = previewPicture();
    // Lives outside the loop so that the size can be reported afterwards; it is empty if encoding
    // failed, and png_bytes is then 0.
    std::optional<QByteArray> png;
    for (auto _ : state) {
        png = TavParallelPNG::encode(picture, TLDocumentWrapper::kPNGLevel);
        if (!png) {
            state.SkipWithError("encoding failed");
            break;
        }
    }
    state.counters["png_bytes"] = png ? double(png->size()) : 0;
    state.SetBytesProcessed(state.iterations() * picture.sizeInBytes());
}
BENCHMARK(BM_Document_PreviewParallelPNG_4000x3000)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef TAV_HAVE_LIBPNG
// libpng calls this repeatedly with pieces of the file. The pointer it gives back is the one
// handed to png_set_write_fn, here the output array.
void appendPNGBytes(png_structp png, png_bytep data, size_t size)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(size));
}

// libpng's row API with the preview writer's settings (zlib level, "Up" filter), each row handed
// over from where it lies.
bool encodeWithLibPNGRows(const QImage& picture, QByteArray& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, as `info` is also null when `png` is; the destroy call
    // accepts a null `png`.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back to here, where setjmp then returns non-zero. Both
    // pointers are set before this point and not changed after it, so they are still valid for the
    // clean-up. The jump runs no destructors, so no object that needs one should be created below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // The callback only appends, so without this each pass would add another file to the last.
    out.clear();
    png_set_write_fn(png, &out, appendPNGBytes, nullptr);
    // Eight bits and four channels must match the picture's memory layout, since the rows are
    // passed on as they are and the format is not checked.
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    // The same level constant as the parallel writer's benchmark, so the two differ in method and
    // not in compression setting.
    png_set_compression_level(png, TLDocumentWrapper::kPNGLevel);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) png_write_row(png, picture.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
#endif

// The peer of the preview writer: libpng's row API on the same picture.
void BM_Peer_LibPNG_Rows_4000x3000(benchmark::State& state)
{
#ifdef TAV_HAVE_LIBPNG
    static const QImage picture = previewPicture();
    QByteArray png;
    for (auto _ : state) {
        if (!encodeWithLibPNGRows(picture, png)) {
            state.SkipWithError("encoding failed");
            break;
        }
    }
    state.counters["png_bytes"] = double(png.size());
    state.SetBytesProcessed(state.iterations() * picture.sizeInBytes());
#else
    // The benchmark is registered either way; without the library it shows up as skipped with this
    // message.
    state.SkipWithError("built without libpng");
#endif
}
BENCHMARK(BM_Peer_LibPNG_Rows_4000x3000)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr qint64 kZipBytes = qint64(256) << 20;

// A tree of one folder, Layers, with four files of 64 MiB each, held in memory.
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
        // This call returns true on success, the opposite of unzipFileAtPathToDestination below.
        // Level 0 means the entries are stored uncompressed.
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
    // The tree is a temporary that is released once this condition has been evaluated, so its 256
    // MiB are not held during extraction.
    if (!TLZipArchive::createZipFileAtPathWithContentsOfFileWrapperKeepParentDirectoryWithCompressionLevel(archive, *zipTree(), false, 0)) {
        state.SkipWithError("zip failed");
        return;
    }
    const QString unpacked = folder.path() + QStringLiteral("/unpacked");
    for (auto _ : state) {
        // A true result here is an error.
        if (TLZipArchive::unzipFileAtPathToDestination(archive, unpacked)) {
            state.SkipWithError("unzip failed");
            break;
        }
        // Removal is untimed, and it lets every pass unpack into a folder that does not exist yet
        // rather than over the files of the last.
        state.PauseTiming();
        QDir(unpacked).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kZipBytes);
}
BENCHMARK(BM_Zip_Extract_256MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
