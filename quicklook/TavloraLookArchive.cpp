#include "quicklook/TavloraLookArchive.h"

#include <QFile>
#include <QFileInfo>

#include <unzip.h>

#include <sys/stat.h>

namespace {

// The host number of archives made on Unix, whose external attributes carry a file mode.
constexpr uLong kUnixHost = 3;
// The general-purpose flag bit of an encrypted entry.
constexpr uLong kEncryptedFlag = 1;
constexpr int kReadChunk = 1 << 18;

QString entryName(const char* raw, uLong length)
{
    return QString::fromUtf8(raw, qsizetype(length));
}

// An entry that is anything but a regular file: a folder, or a Unix-made entry that declares a
// symbolic link or another special file.
bool isSpecialEntry(const unz_file_info64& info, const QString& path)
{
    if (path.endsWith(QLatin1Char('/'))) return true;
    if ((info.version >> 8) != kUnixHost) return false;
    const mode_t type = mode_t((info.external_fa >> 16) & S_IFMT);
    return type != 0 && type != S_IFREG;
}

}  // namespace

TavloraLookResult<std::shared_ptr<TavloraLookArchive>> TavloraLookArchive::openAtPath(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile()) return TavloraLookResult<std::shared_ptr<TavloraLookArchive>>::failure(QStringLiteral("%1 is no regular file").arg(path));
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip) return TavloraLookResult<std::shared_ptr<TavloraLookArchive>>::failure(QStringLiteral("%1 is no zip archive").arg(path));
    return std::shared_ptr<TavloraLookArchive>(new TavloraLookArchive(zip));
}

TavloraLookArchive::~TavloraLookArchive()
{
    unzClose(m_zip);
}

std::optional<QString> TavloraLookArchive::GetFilePathWithinArchive(const QString& wanted)
{
    // A name is at most 65535 bytes long: its length field has 16 bits.
    QByteArray name(0x10000, Qt::Uninitialized);
    for (int status = unzGoToFirstFile(m_zip); status == UNZ_OK; status = unzGoToNextFile(m_zip)) {
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(m_zip, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
        const QString path = entryName(name.constData(), info.size_filename);
        if (path.contains(wanted)) return path;
    }
    return std::nullopt;
}

TavloraLookResult<TavloraLookEntry> TavloraLookArchive::UnzipFileWithinArchive(const QString& wanted, quint64 maxBytes)
{
    // The listing leaves the archive at the entry it found.
    const std::optional<QString> path = GetFilePathWithinArchive(wanted);
    if (!path) return TavloraLookResult<TavloraLookEntry>::failure(QStringLiteral("the archive holds no %1").arg(wanted));
    TavloraLookResult<QByteArray> bytes = readCurrentEntry(*path, maxBytes);
    if (!bytes) return TavloraLookResult<TavloraLookEntry>::failure(bytes.error());
    return TavloraLookEntry{*path, std::move(bytes).value()};
}

TavloraLookResult<QByteArray> TavloraLookArchive::readCurrentEntry(const QString& path, quint64 maxBytes)
{
    using Result = TavloraLookResult<QByteArray>;
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return Result::failure(QStringLiteral("the archive is damaged"));
    if (isSpecialEntry(info, path)) return Result::failure(QStringLiteral("%1 is no regular file").arg(path));
    if (info.flag & kEncryptedFlag) return Result::failure(QStringLiteral("%1 is encrypted").arg(path));
    const quint64 declared = info.uncompressed_size;
    if (declared > maxBytes) return Result::failure(QStringLiteral("%1 declares %2 bytes, more than the %3 read at most").arg(path).arg(declared).arg(maxBytes));
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) return Result::failure(QStringLiteral("%1 cannot be read").arg(path));

    // The buffer grows with what really comes out, so a size the entry only declares costs nothing.
    // The library inflates no further than the declared size: an entry holding more fails its
    // checksum below.
    QByteArray bytes;
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    std::optional<QString> error;
    for (;;) {
        const int got = unzReadCurrentFile(m_zip, chunk.data(), unsigned(chunk.size()));
        if (got == 0) break;
        if (got < 0) {
            error = QStringLiteral("%1 is damaged").arg(path);
            break;
        }
        bytes.append(chunk.constData(), got);
    }
    // The library checks the checksum only once every declared byte was read: an entry that ends
    // early would otherwise pass as whole.
    if (!error && quint64(bytes.size()) != declared) error = QStringLiteral("%1 ends early").arg(path);
    const int closed = unzCloseCurrentFile(m_zip);
    if (!error && closed != UNZ_OK) error = QStringLiteral("%1 fails its checksum").arg(path);
    if (error) return Result::failure(*error);
    return bytes;
}
