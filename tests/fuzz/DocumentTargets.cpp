// The application's own files as they come from outside: the document package (its "data.json"
// and its layer files), zipped documents, LZ4 frames and the thumbnailer over a zipped document.
// Their seeds are written by the application's own writers.

#include "engine/image/TavImage3.h"
#include "engine/storage/TavDataLZ4.h"
#include "model/documentmodel/TLDocumentImagePackage.h"
#include "model/documentmodel/TLDocumentStorage.h"
#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentWrapper.h"
#include "model/documents/TLZipArchive.h"
#include "quicklook/TavloraLookGenerator.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/FuzzTargets.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>

namespace {

// One fixed id serves both seeds, so it does not change from run to run.
const QString kDocId = QStringLiteral("9b3c2f4e-0d1a-4c5b-8e7f-112233445566");

// The package the application writes for the seed picture, written once per process.
const QString& seedPackage()
{
    static const QString package = [] {
        // The folder's name must stay different from "package", which packageWithFile() empties
        // for every input. This path is kept for the whole process and would otherwise point at a
        // deleted seed.
        const QString path = fuzz::emptyFolder(QStringLiteral("seed-package")) + QStringLiteral("/Seed.tavlora");
        const auto image = fuzz::seedPicture();
        // The call's result converts to true on failure, hence the negation; the zipped seed below
        // is checked the same way.
        fuzz::check(!TLDocumentStorage::createPackageStorage()->writePackage(*image, path, QString(), kDocId, TLDocumentStorage::WriteKind::Copy),
                    "the seed package is written");
        return path;
    }();
    return package;
}

const QString& seedZippedDocument()
{
    static const QString archive = [] {
        const QString path = fuzz::emptyFolder(QStringLiteral("seed-zip")) + QStringLiteral("/Seed.tavlora.zip");
        TLDocumentImagePackage package(fuzz::seedPicture(), true);
        fuzz::check(!TLDocumentPackageSaver(TLDocumentWrapper::create()).writeZippedToURL(package, path, kDocId), "the seed archive is written");
        return path;
    }();
    return archive;
}

QStringList layerFilesOf(const QString& package)
{
    QStringList files;
    QDirIterator found(package, {QStringLiteral("*.bmp.lz4")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) files.append(QDir(package).relativeFilePath(found.next()));
    // A directory iterator promises no order. Sorting makes the first entry the same file in every
    // run, so a saved finding is replayed against the same layer.
    files.sort();
    return files;
}

// A copy of the seed package with one file of it replaced by the input.
QString packageWithFile(const QString& relativePath, QByteArrayView input)
{
    const QString copy = fuzz::emptyFolder(QStringLiteral("package")) + QStringLiteral("/Input.tavlora");
    QDirIterator files(seedPackage(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = copy + QLatin1Char('/') + QDir(seedPackage()).relativeFilePath(source);
        // QFile::copy() neither creates missing folders nor overwrites a file. The folders are
        // therefore made first, and the copy starts in an emptied folder.
        QDir().mkpath(QFileInfo(target).path());
        fuzz::check(QFile::copy(source, target), "the seed package is copied");
    }
    QFile file(copy + QLatin1Char('/') + relativePath);
    // Truncating matters when the input is shorter than the file it replaces, as the old tail
    // would otherwise follow it.
    fuzz::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(input.data(), input.size()) == input.size(), "the input replaces a package file");
    return copy;
}

void readPackage(const QString& package)
{
    const TLDocumentStorage::Read read = TLDocumentStorage::createPackageStorage()->readTavImage(package);
    // Refusing a damaged package is a valid outcome; only a picture that is handed out has to meet
    // the oracle.
    if (!read.image) return;
    const TavSize size = read.image->size();
    fuzz::check(size.width >= 1 && size.height >= 1, "a picture that was read has a size");
}

const QString kDataJSON = QStringLiteral("Data/data.json");

QList<QByteArray> dataSeeds() { return {fuzz::fileBytes(seedPackage() + QLatin1Char('/') + kDataJSON)}; }

QList<QByteArray> layerFileSeeds()
{
    QList<QByteArray> seeds;
    // Each layer file of the seed becomes a seed of its own, yet the target puts all of them in
    // the place of the first layer file.
    for (const QString& file : layerFilesOf(seedPackage())) seeds.append(fuzz::fileBytes(seedPackage() + QLatin1Char('/') + file));
    return seeds;
}

QList<QByteArray> zipSeeds() { return {fuzz::fileBytes(seedZippedDocument())}; }

QList<QByteArray> lz4Seeds()
{
    QList<QByteArray> seeds;
    // The cases are no bytes, a short repeating text, and a run of 70,000 equal bytes, which is
    // longer than LZ4's match window of 64 KiB. If compression fails, the seed is empty, and the
    // replay test reports that.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("pixels pixels pixels"), QByteArray(70000, '\x7f')})
        seeds.append(zip::compressLZ4(bytes).value_or(QByteArray()));
    return seeds;
}

// 16,777,216 bytes: a small frame can announce a huge result, and this bounds the memory one input
// may take.
constexpr uint64_t kMostLZ4Bytes = 1 << 24;

}  // namespace

TAV_FUZZ_TARGET(package, &dataSeeds) { readPackage(packageWithFile(kDataJSON, input)); }

// If the seed package had no layer file, value(0) would be an empty path; opening the folder
// itself for writing then fails and the check stops the run.
TAV_FUZZ_TARGET(layerfile, &layerFileSeeds) { readPackage(packageWithFile(layerFilesOf(seedPackage()).value(0), input)); }

TAV_FUZZ_TARGET(zip, &zipSeeds)
{
    const QString archive = fuzz::inputFile(QStringLiteral("Input.zip"), input);
    const QString parent = fuzz::emptyFolder(QStringLiteral("unzip"));
    // The destination is one level below an emptied parent and not created beforehand, so whatever
    // an entry such as "../x" left beside it would show up in the listing.
    const QString destination = parent + QStringLiteral("/contents");
    TLZipArchive::unzipFileAtPathToDestination(archive, destination, {}, {}, TLZipExtractionLimits{1000, 64ull << 20});
    // Hidden and system entries are listed as well, so that dot files and broken links count too.
    // An empty listing is fine, since a refused archive may leave nothing.
    const QStringList made = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    fuzz::check(made.isEmpty() || made == QStringList{QStringLiteral("contents")}, "nothing is extracted outside the destination");
}

TAV_FUZZ_TARGET(lz4, &lz4Seeds)
{
    const std::optional<QByteArray> decoded = zip::decompressLZ4(input, false, kMostLZ4Bytes);
    if (!decoded) return;
    fuzz::check(uint64_t(decoded->size()) <= kMostLZ4Bytes, "a frame decodes to no more than the most asked for");
    const std::optional<QByteArray> again = zip::compressLZ4(*decoded);
    // The second decoding has no size bound, as its input was just made from bounded bytes. A
    // failed decoding gives an empty optional, which differs from the decoded bytes and so fails
    // the check.
    fuzz::check(again && zip::decompressLZ4(*again, false) == decoded, "decoded bytes survive their own compression");
}

TAV_FUZZ_TARGET(thumbnailer, &zipSeeds)
{
    const QString archive = fuzz::inputFile(QStringLiteral("Input.tavlora.zip"), input);
    // The folder is emptied for each input, so a thumbnail from an earlier one cannot be taken for
    // this one's.
    const QString output = fuzz::emptyFolder(QStringLiteral("thumbnail")) + QStringLiteral("/out.png");
    constexpr int kSide = 128;
    // A result other than zero means that no thumbnail was made, and there is nothing to check.
    if (GenerateThumbnailForURL(archive, kSide, output)) return;
    const QImage written(output, "png");
    fuzz::check(!written.isNull() && written.width() <= kSide && written.height() <= kSide, "a written thumbnail is a picture of at most the size asked");
}
