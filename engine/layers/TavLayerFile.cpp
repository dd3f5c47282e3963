#include "engine/layers/TavLayerFile.h"

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavStorageBitmapCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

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

uint32_t readU32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

}  // namespace

std::optional<uint64_t> TavLayerFile::announcedBMPSize(const QByteArray& header)
{
    if (header.size() < kHeaderBytes || !header.startsWith("BM")) return std::nullopt;
    const uint32_t dataOffset = readU32(header, 10);
    const uint32_t width = readU32(header, 18);
    const uint32_t height = readU32(header, 22);
    const uint16_t depth = qFromLittleEndian<uint16_t>(header.constData() + 28);
    const auto inRange = [](uint32_t side) { return side >= 1 && side <= uint32_t(TavStorageBitmapCodec::kMaxSide); };
    if (dataOffset < uint32_t(kHeaderBytes) || !inRange(width) || !inRange(height) || (depth != 8 && depth != 32)) return std::nullopt;
    const int format = depth == 8 ? 1 : 5;
    return uint64_t(dataOffset) + uint64_t(TavStorageBitmapCodec::bmpBytesPerRowForFormatAndWidth(format, int(width))) * height;
}

TavLayerFile::Decoded TavLayerFile::decodeLayerFileData(const QByteArray& file, bool chargeMemory)
{
    const std::optional<QByteArray> header = zip::decompressLZ4Beginning(file, kHeaderBytes);
    if (!header) return {{}, damagedFile(QStringLiteral("The file is not an LZ4 frame."))};
    const std::optional<uint64_t> announced = announcedBMPSize(*header);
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
    if (file.error() != QFileDevice::NoError) return {{}, fileError(QStringLiteral("The file \"%1\" could not be read."), path)};
    return {std::move(bytes), std::nullopt};
}

std::optional<TavError> TavLayerFile::writeDataAtomicallyToPath(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fileError(QStringLiteral("The file \"%1\" could not be written."), path);
    return std::nullopt;
}

std::optional<TavError> TavLayerFile::copyFileToPath(const QString& source, const QString& target)
{
    if (QFile::exists(target)) QFile::remove(target);
    if (!QFile::copy(source, target)) return fileError(QStringLiteral("The file could not be copied to \"%1\"."), target);
    return std::nullopt;
}
