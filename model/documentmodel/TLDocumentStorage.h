#pragma once
// How a document's picture goes to and from disk: read from a package folder, written as a
// package folder (swapped into place only once complete) or as a zipped document. The document
// holds one; tests give it one that fails on purpose.

#include "platform/TavError.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class TavImage3;

class TLDocumentStorage {
public:
    virtual ~TLDocumentStorage() = default;

    struct Read {
        std::shared_ptr<TavImage3> image;
        // What stopped the read, or what went wrong while the picture was still made (a missing
        // layer file).
        std::optional<TavError> error;
    };
    // A save of the document's own file (its layers' change marks then follow what was written),
    // or a copy that leaves the document as it was: its changed layers stay marked, so that the
    // next save of its own file writes them again instead of carrying the old files over. A save
    // the user asked for is a Document write that also keeps the package it replaces as an
    // earlier version of the document.
    enum class WriteKind { Document, Copy, DocumentKeepingVersion };

    virtual Read readTavImage(const QString& package) = 0;
    // The package's full-size preview; none when it is missing or unreadable.
    virtual QImage readPreview(const QString& package) = 0;
    // The package's time-lapse segments into the document's working folder; the segments that
    // could not be copied are the result (a package without segments is no failure).
    virtual std::optional<TavError> readAndCopyVideosWithDocId(const QString& package, const QString& docId) = 0;
    // The package written beside the destination and put in its place; base is the previous
    // package unchanged layer files are copied from (may be empty). Nothing changes on failure.
    virtual std::optional<TavError> writePackage(TavImage3& image, const QString& destination, const QString& base,
                                                 const QString& docId, WriteKind kind) = 0;
    virtual std::optional<TavError> writeZipped(TavImage3& image, const QString& destination, const QString& docId, WriteKind kind) = 0;

    // A package write of the document's own file whose picture was captured on the main thread:
    // write() runs on a worker and touches nothing of the document; finish() runs back on the
    // main thread with its result, and settles the layers' change marks as writePackage would.
    class PendingWrite {
    public:
        virtual ~PendingWrite() = default;
        virtual std::optional<TavError> write() = 0;
        virtual void finish(const std::optional<TavError>& error) = 0;
        // As lastWriteWarning, once write() succeeded.
        virtual std::optional<TavError> warning() const = 0;
    };
    // The picture captured for writePackage (WriteKind::Document, or DocumentKeepingVersion when
    // keepingVersion) on a worker; nothing when it cannot be captured safely, and the package is
    // then written with writePackage.
    virtual std::shared_ptr<PendingWrite> capturePackageWrite(TavImage3& image, const QString& destination, const QString& base,
                                                              const QString& docId, bool keepingVersion)
    {
        (void)image, (void)destination, (void)base, (void)docId, (void)keepingVersion;
        return nullptr;
    }
    // What the last successful write could not do and the user should know (segments not
    // copied, a package changed behind the document); nothing otherwise.
    virtual std::optional<TavError> lastWriteWarning() const { return std::nullopt; }

    // The native package code over the image document.
    static std::shared_ptr<TLDocumentStorage> createPackageStorage();
};
