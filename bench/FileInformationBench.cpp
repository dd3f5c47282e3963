// File information: the text of the File Information alert for a document package of 200 layer
// files and 3 movies, most of whose time is the walk that sums the sizes on disk.

#include "app/shell/TLMacMenu.h"
#include "engine/image/TavImage3.h"
#include "model/documentmodel/TLDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Together the files hold 200 * 4096 + 3 * 65536 = 1,015,808 bytes.
constexpr int kLayerFiles = 200;
constexpr int kMovies = 3;
constexpr qint64 kLayerFileBytes = 4096;
constexpr qint64 kMovieBytes = 65536;

// True only if the file opened and took the full count of bytes. The file closes on return, which
// flushes it before any size is read.
bool writeFileOfSize(const QString& path, qint64 bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(bytes, 'x')) == bytes;
}
}  // namespace

static void BM_FileInfo_PackageSize_200Layers(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Bench.tavlora"));
    // The flag carries through both loops, so the first folder or file that fails stops all
    // further writing and leads to the skip below.
    bool written = QDir().mkpath(package + QStringLiteral("/layers")) && QDir().mkpath(package + QStringLiteral("/video"));
    for (int i = 0; written && i < kLayerFiles; ++i) written = writeFileOfSize(package + QStringLiteral("/layers/%1.layer").arg(i), kLayerFileBytes);
    for (int i = 0; written && i < kMovies; ++i) written = writeFileOfSize(package + QStringLiteral("/video/%1.mov").arg(i), kMovieBytes);
    if (!written) {
        state.SkipWithError("the package could not be written");
        return;
    }
    const auto document = TLDocument::create();
    document->setImage(TavImage3::createWithSize(TavSize(1000, 800)));
    // The document is pointed at the folder built by hand above; it is not saved here.
    document->setFileURL(package);
    // The package does not change between iterations, so each one sums the same files;
    // DoNotOptimize keeps the unused text from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(TLMacMenu::fileInformationStringForDocument(*document));
    // Items are files, 200 + 3 = 203 for each text built.
    state.SetItemsProcessed(state.iterations() * (kLayerFiles + kMovies));
}
BENCHMARK(BM_FileInfo_PackageSize_200Layers)->Unit(benchmark::kMillisecond);
