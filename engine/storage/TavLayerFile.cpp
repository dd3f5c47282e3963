#include "engine/storage/TavLayerFile.h"

#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavPixelMemory.h"
#include "engine/storage/TavStorageBitmapCodec.h"

#include "util/TLRegularFileCopy.h"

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

// The largest file that can hold a bitmap the decoder accepts: the largest such bitmap (32 bits a
// pixel) in one LZ4 frame at LZ4's worst growth, under 1/255 plus the frame's headers.
constexpr qint64 kMaxFileBytes = qint64(4) * TavStorageBitmapCodec::kMaxSide * TavStorageBitmapCodec::kMaxSide * 256 / 255 + (qint64(1) << 20);

// Below this size fresh memory comes from the heap's free lists, mapped already: nothing to gain.
constexpr qsizetype kReusedFrom = qsizetype(1) << 20;

// The memory a thread's reading sessions hand out again: the last file read and the last bitmap
// decoded, each shared with whoever still holds it.
struct ReusedMemory {
    int sessions = 0;
    QByteArray file;
    QByteArray bitmap;
};
thread_local ReusedMemory reused;

// Room for a file of the size: the last file's memory when nobody holds it any more and it is
// large enough, else fresh memory mapped in one call.
QByteArray fileRoom(qsizetype size)
{
    QByteArray room = std::move(reused.file);
    if (room.isDetached() && room.capacity() >= size) {
        room.resize(size);
        return room;
    }
    room = QByteArray(size, Qt::Uninitialized);
    TavPixelMemory::prepareForFirstWrite(room.data(), size_t(size));
    return room;
}

}  // namespace

TavLayerFile::ReadingSession::ReadingSession() { ++reused.sessions; }

TavLayerFile::ReadingSession::~ReadingSession()
{
    if (--reused.sessions == 0) reused = ReusedMemory();
}

bool TavLayerFile::isValidLayerIdentifier(const QString& identifier)
{
    if (identifier.isEmpty() || identifier.size() > 64) return false;
    for (const QChar c : identifier) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-';
        if (!allowed) return false;
    }
    return true;
}

std::optional<QByteArray> TavLayerFile::encodeLayerFileData(const QByteArray& bmp)
{
    if (bmp.isEmpty()) return std::nullopt;
    return zip::compressLZ4(bmp);
}

TavLayerFile::Decoded TavLayerFile::decodeLayerFileData(const QByteArray& file, bool chargeMemory)
{
    const std::optional<QByteArray> header = zip::decompressLZ4Beginning(file, TavStorageBitmapCodec::kAnnouncingHeaderBytes);
    if (!header) return {{}, damagedFile(QStringLiteral("The file is not an LZ4 frame."))};
    const std::optional<uint64_t> announced = TavStorageBitmapCodec::announcedBMPSize(*header);
    if (!announced) return {{}, damagedFile(QStringLiteral("The file holds no layer bitmap."))};
    const bool reuse = reused.sessions > 0 && *announced >= uint64_t(kReusedFrom);
    std::optional<QByteArray> bmp = zip::decompressLZ4(file, chargeMemory, *announced, reuse ? std::move(reused.bitmap) : QByteArray());
    if (reuse && bmp) reused.bitmap = *bmp;
    if (!bmp) return {{}, damagedFile(QStringLiteral("The file does not decompress to the bitmap it announces."))};
    if (uint64_t(bmp->size()) != *announced) return {{}, damagedFile(QStringLiteral("The bitmap is shorter than its rows."))};
    TavStorageBitmapCodec::PixelRows rows;
    if (std::optional<TavError> error = TavStorageBitmapCodec::checkBMPDataPixelRows(*bmp, rows)) return {{}, error};
    return {std::move(*bmp), std::nullopt};
}

TavLayerFile::Read TavLayerFile::readFileAtPath(const QString& path)
{
    const auto room = [](qsizetype size) { return size >= kReusedFrom ? fileRoom(size) : QByteArray(size, Qt::Uninitialized); };
    TLRegularFileCopy::ReadResult read = TLRegularFileCopy::readRegularFile(path, kMaxFileBytes, reused.sessions > 0 ? room : TLRegularFileCopy::Room());
    if (read.bytes && read.bytes->size() >= kReusedFrom && reused.sessions > 0) reused.file = *read.bytes;
    if (!read.bytes) {
        TavError error = fileError(QStringLiteral("The file \"%1\" could not be read."), path);
        error.underlying = std::make_shared<TavError>(*read.error);
        return {{}, error};
    }
    return {std::move(*read.bytes), std::nullopt};
}

std::optional<TavError> TavLayerFile::writeDataAtomicallyToPath(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fileError(QStringLiteral("The file \"%1\" could not be written."), path);
    return std::nullopt;
}

std::optional<TavError> TavLayerFile::linkOrCopyFileToPath(const QString& source, const QString& target)
{
    QFile::remove(target);
    return TLRegularFileCopy::linkOrCopyRegularFile(source, target);
}
