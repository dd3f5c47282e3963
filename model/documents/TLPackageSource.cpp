/*
 * Reads layer files from a package that is either a folder on disk or a tree in memory. The
 * factory used decides which: a source with a wrapper reads from the tree, one without it from the
 * path. Both ways build the same file name from the identifier and report failures as the same
 * document error, with the specific reason beneath it.
 */
#include "model/documents/TLPackageSource.h"

#include "engine/storage/TavLayerFile.h"
#include "util/TLRegularFileCopy.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QFile>

namespace {

TLPackageSource::FileResult missingLayerFile(const QString& reason)
{
    const TavError cause{TavError::kCocoaDomain, 260, reason};
    return {std::nullopt, tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorMissingLayerFile), cause)};
}

}  // namespace

TLPackageSource TLPackageSource::createWithURL(const QString& packagePath)
{
    TLPackageSource source;
    // m_wrapper stays null, which is what sends reads to the disk.
    source.m_path = packagePath;
    return source;
}

TLPackageSource TLPackageSource::createWithFileWrapper(std::shared_ptr<const TavFileWrapper> package)
{
    TLPackageSource source;
    source.m_wrapper = std::move(package);
    return source;
}

TLPackageSource::FileResult TLPackageSource::readLayerFileInFolder(const QString& identifier, const QString& folder) const
{
    // Checked before the identifier becomes part of a file name or path.
    if (!TavLayerFile::isValidLayerIdentifier(identifier)) return missingLayerFile(QStringLiteral("Invalid layer identifier"));
    const QString name = TavLayerFile::fileNameForIdentifier(identifier);
    if (m_wrapper) {
        const std::shared_ptr<TavFileWrapper> files = m_wrapper->fileWrapperNamed(folder);
        // A missing folder gives a null file, so it ends in the same error as a missing file.
        const std::shared_ptr<TavFileWrapper> file = files ? files->fileWrapperNamed(name) : nullptr;
        if (!file || !file->isRegularFile()) return missingLayerFile(QStringLiteral("No layer file ") + name);
        return {file->regularFileContents(), std::nullopt};
    }
    const QString path = m_path + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    if (!TLRegularFileCopy::isRegularFile(path)) return missingLayerFile(QStringLiteral("No regular file at ") + path);
    TavLayerFile::Read read = TavLayerFile::readFileAtPath(path);
    // The underlying message is preferred where there is one, since only one reason is passed on.
    if (read.error) return missingLayerFile(read.error->underlying ? read.error->underlying->message : read.error->message);
    return {std::move(read.bytes), std::nullopt};
}
