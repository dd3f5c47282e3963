/*
 * Moves layer files between disk and memory and hands failures back as TavError values. Decoding
 * takes two passes: the first unpacks just the beginning of the frame to learn the bitmap's size,
 * the second unpacks the whole frame with that size as its limit.
 */
#include "engine/layers/TavLayerFile.h"

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavStorageBitmapCodec.h"

#include <QFile>
#include <QSaveFile>

namespace {

TavError fileError(const QString& message, const QString& path)
{
    return TavError{TavError::kCocoaDomain, 0, message.arg(path)};
}

TavError damagedFile(const QString& reason)
{
    TavError error{TavError::kDomain, 0, QStringLiteral("Damaged layer file")};
    error.failureReason = reason;
    return error;
}

}  // namespace

TavLayerFile::Decoded TavLayerFile::decodeLayerFileData(const QByteArray& file, bool chargeMemory)
{
    // If the header announces 4,096 bytes, the full pass below may produce at most 4,096. A frame
    // with more fails in that pass; one that ends after 4,000 is caught by the size comparison at
    // the end.
    const std::optional<QByteArray> header = zip::decompressLZ4Beginning(file, TavStorageBitmapCodec::kAnnouncingHeaderBytes);
    if (!header) return {{}, damagedFile(QStringLiteral("The file is not an LZ4 frame."))};
    const std::optional<uint64_t> announced = TavStorageBitmapCodec::announcedBMPSize(*header);
    if (!announced) return {{}, damagedFile(QStringLiteral("The file holds no layer bitmap."))};
    std::optional<QByteArray> bmp = zip::decompressLZ4(file, chargeMemory, *announced);
    if (!bmp) return {{}, damagedFile(QStringLiteral("The file does not decompress to the bitmap it announces."))};
    if (uint64_t(bmp->size()) != *announced) return {{}, damagedFile(QStringLiteral("The bitmap is shorter than its rows."))};
    return {std::move(*bmp), std::nullopt};
}

TavLayerFile::Read TavLayerFile::readFileAtPath(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {{}, fileError(QStringLiteral("The file \"%1\" could not be read."), path)};
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got and reports a failure only through error(), so without this
    // check a read broken off halfway would pass as a short file.
    if (file.error() != QFileDevice::NoError) return {{}, fileError(QStringLiteral("The file \"%1\" could not be read."), path)};
    return {std::move(bytes), std::nullopt};
}

std::optional<TavError> TavLayerFile::writeDataAtomicallyToPath(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that takes the place of the target at commit. A short
    // write skips the commit, and the file already at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fileError(QStringLiteral("The file \"%1\" could not be written."), path);
    return std::nullopt;
}

std::optional<TavError> TavLayerFile::copyFileToPath(const QString& source, const QString& target)
{
    // QFile::copy refuses to overwrite, so an existing target has to go first.
    if (QFile::exists(target)) QFile::remove(target);
    if (!QFile::copy(source, target)) return fileError(QStringLiteral("The file could not be copied to \"%1\"."), target);
    return std::nullopt;
}
