/*
 * Reads, links and copies single files through POSIX calls and refuses whatever is not a regular
 * file. Reading and copying open the file first and then check the open descriptor, so the file
 * checked is the one read even if the path comes to name another file meanwhile. Linking checks
 * the path and falls back to copying. Descriptors close themselves on every return, and failures
 * come back as TavError values.
 */
#include "util/TLRegularFileCopy.h"
#include "util/TavErrorAdditions.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNoSuchFile = 260;

// Every failure of a copy gets the write error code, an unreadable source included; the text and
// the path tell the two sides apart.
TavError copyError(const QString& what, const QString& path, int errorNumber) { return tlerror::fileError(tlerror::kFileWriteError, what, path, errorNumber); }

// Closes the descriptor when the copy leaves, whatever the way out.
struct Descriptor {
    // -1 stands for no descriptor and is also what a failed open() leaves here. Do not copy a
    // Descriptor: both objects would close the same number.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool TLRegularFileCopy::isRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<TLRegularFileCopy::Identity> TLRegularFileCopy::identityOfRegularFile(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The seconds are widened to 64 bits before the multiplication; 5 s and 20 ns give 5000000020.
    return Identity{st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TLRegularFileCopy::ReadResult TLRegularFileCopy::readRegularFile(const QString& path, qint64 maxBytes, const Room& room)
{
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; on a regular file it
    // changes nothing.
    Descriptor in{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        const int error = errno;
        return {std::nullopt, tlerror::fileError(error == ENOENT ? kNoSuchFile : tlerror::kFileReadError, QStringLiteral("Cannot open"), path, error)};
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return {std::nullopt, tlerror::fileError(tlerror::kFileReadError, QStringLiteral("Not a regular file:"), path, EINVAL)};
    if (st.st_size > maxBytes) return {std::nullopt, tlerror::fileError(tlerror::kFileReadError, QStringLiteral("Too large to read:"), path, EFBIG)};
    // The loop fills bytes.size() bytes, so room must return a buffer of exactly the size asked
    // for. An empty file skips the loop and gives empty bytes without an error; anything appended
    // after the fstat is not read.
    QByteArray bytes = room ? room(qsizetype(st.st_size)) : QByteArray(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(in.fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {std::nullopt, tlerror::fileError(tlerror::kFileReadError, QStringLiteral("Cannot read"), path, errno)};
        // Shorter than its size said: the file shrank while it was read.
        if (got == 0) return {std::nullopt, tlerror::fileError(tlerror::kFileReadError, QStringLiteral("Cannot read"), path, EIO)};
        done += got;
    }
    return {std::move(bytes), std::nullopt};
}

std::optional<TavError> TLRegularFileCopy::linkOrCopyRegularFile(const QString& source, const QString& destination)
{
    if (!isRegularFile(source)) return copyError(QStringLiteral("Not a regular file:"), source, EINVAL);
    // link() does not follow a symbolic link at the source: it could only link the link itself,
    // which the check above refuses.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0) return std::nullopt;
    // Any failed link leads here, also one refused because the destination exists. The copy then
    // fails on O_EXCL, so nothing is overwritten.
    return copyRegularFile(source, destination);
}

std::optional<TavError> TLRegularFileCopy::copyRegularFile(const QString& source, const QString& destination)
{
    Descriptor in{::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0) return copyError(QStringLiteral("Cannot open"), source, errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return copyError(QStringLiteral("Not a regular file:"), source, EINVAL);
    Descriptor out{::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) return copyError(QStringLiteral("Cannot create"), destination, errno);
    off_t left = st.st_size;
    while (left > 0) {
        // With null offsets the kernel advances the positions of both descriptors. The fallback
        // below relies on that: if 4 MB of 10 MB were copied before the error, it carries on from
        // 4 MB.
        const ssize_t copied = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, size_t(left), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            // No in-kernel copy between these files: plain reads and writes.
            char buffer[1 << 16];
            ssize_t got = 0;
            while ((got = ::read(in.fd, buffer, sizeof buffer)) != 0) {
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) return copyError(QStringLiteral("Cannot read"), source, errno);
                // write() may take less than it is given: if it accepts 40000 of 65536 bytes, the
                // next round writes the other 25536.
                for (ssize_t done = 0; done < got;) {
                    const ssize_t written = ::write(out.fd, buffer + done, size_t(got - done));
                    if (written < 0 && errno == EINTR) continue;
                    if (written <= 0) return copyError(QStringLiteral("Cannot write"), destination, errno);
                    done += written;
                }
            }
            // The fallback has read to the end of the file without lowering left, so the outer
            // loop has to be left here.
            break;
        }
        // Zero means the source ended before the size fstat gave, which is reported as EIO.
        if (copied <= 0) return copyError(QStringLiteral("Cannot copy to"), destination, copied < 0 ? errno : EIO);
        left -= copied;
    }
    // Flushed before success is reported, so that write errors which only show up now still reach
    // the caller.
    if (::fsync(out.fd) != 0) return copyError(QStringLiteral("Cannot flush"), destination, errno);
    return std::nullopt;
}
