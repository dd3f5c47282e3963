#pragma once
// Reading package members and carrying files over from a previous package: only regular files,
// found without following symbolic links. Layer and segment files are never rewritten in place,
// so a hard link shares them safely; a copy is made where no link can be (another file system).

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

class TLRegularFileCopy {
public:
    // Whether the path names a regular file itself (a symbolic link is not one, whatever it
    // points to).
    static bool isRegularFile(const QString& path);
    // The whole file at the path. A symbolic link is not followed and a pipe or device is never
    // waited on or read: the open itself cannot block, and what it opened must be a regular file
    // whose size (its own, not what a read would deliver) is at most maxBytes.
    // The bytes are read into the buffer `room` gives for the file's size (fresh memory without
    // it), so a reader of many large files can hand the same memory out again.
    struct ReadResult {
        std::optional<QByteArray> bytes;
        std::optional<TavError> error;
    };
    using Room = std::function<QByteArray(qsizetype size)>;
    static ReadResult readRegularFile(const QString& path, qint64 maxBytes, const Room& room = {});
    // A hard link at the destination (which must not exist) to the source, else a copy, flushed.
    // A source that is no regular file is refused.
    static std::optional<TavError> linkOrCopyRegularFile(const QString& source, const QString& destination);
    // Always a copy, never a link.
    static std::optional<TavError> copyRegularFile(const QString& source, const QString& destination);

    // Which file a path names and in which state: another program (a sync client, a second
    // instance) that replaces or rewrites the file changes at least one of these.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    // The identity of the regular file at the path (a symbolic link is none); nothing without one.
    static std::optional<Identity> identityOfRegularFile(const QString& path);
};
