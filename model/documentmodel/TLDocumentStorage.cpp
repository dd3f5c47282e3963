/*
 * Moves a document's picture between memory and disk through a package reader and a package saver.
 * A direct write wraps the live image, saves it and settles its layers' change marks before
 * returning. A captured write splits the same work into a capture on the main thread, a write over
 * the snapshot and a finish that settles the marks. The storage and its captured writes share one
 * slot of spare pixel memory, which a capture empties and a finish refills. A captured write keeps
 * its own warning, so the storage's lastWriteWarning tells only of direct writes.
 */
#include "model/documentmodel/TLDocumentStorage.h"

#include "model/documentmodel/TLDocumentImagePackage.h"
#include "model/documentmodel/TLDocumentImageSnapshot.h"
#include "model/documents/TLDocumentPackageSaver.h"
#include "model/documents/TLDocumentReader.h"
#include "model/documents/TLDocumentVersionStore.h"
#include "model/documents/TLDocumentWrapper.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/storage/TavTiledBuffer.h"

#include <utility>

namespace {
// The pixels of the last background write, kept for the next capture of the same document: memory
// written once takes the next capture's copy far faster than fresh memory.
using SparePixels = std::shared_ptr<TavTiledBuffer::SparePixels>;

// The package saver over a snapshot of the picture.
class PackageWrite : public TLDocumentStorage::PendingWrite {
public:
    PackageWrite(std::shared_ptr<TLDocumentImageSnapshot> snapshot, QString destination, QString base, QString docId, SparePixels spares,
                 TLItemReplacement replacement)
        : m_snapshot(std::move(snapshot)), m_destination(std::move(destination)), m_base(std::move(base)), m_docId(std::move(docId)),
          m_spares(std::move(spares)), m_saver(TLDocumentWrapper::create(), std::move(replacement))
    {
    }
    // Uses only what the constructor stored. The error is returned and not remembered, so the
    // caller must hand it to finish().
    std::optional<TavError> write() override
    {
        const std::optional<TavError> error = m_saver.writePackageToURLOriginalContentsURL(*m_snapshot, m_destination, m_base, m_docId);
        m_warning = m_saver.warning();
        return error;
    }
    // The snapshot is told of success only when there is no error. The pixels it gives back
    // replace whatever the shared slot holds, so with two writes pending the later finish decides
    // what is kept.
    void finish(const std::optional<TavError>& error) override { *m_spares = m_snapshot->finishCommitted(!error); }
    std::optional<TavError> warning() const override { return m_warning; }

private:
    std::shared_ptr<TLDocumentImageSnapshot> m_snapshot;
    QString m_destination;
    QString m_base;
    QString m_docId;
    SparePixels m_spares;
    TLDocumentPackageSaver m_saver;
    std::optional<TavError> m_warning;
};

class PackageStorage : public TLDocumentStorage {
public:
    PackageStorage()
        : m_reader(TLDocumentReader::createWithImageFactory(
              [](const QVariantMap& dictionary, const TLPackageSource& source, std::optional<TavError>& error) -> std::shared_ptr<TLPackageImage> {
                  auto image = TavImageStoredForm::createWithDictionaryURL(dictionary, source.packagePath(), error);
                  return image ? std::make_shared<TLDocumentImagePackage>(std::move(image)) : nullptr;
              }))
    {
    }

    Read readTavImage(const QString& package) override
    {
        std::optional<TavError> error;
        // The reader returns the general package image; the cast gives null both for a failed read
        // and for another type. The error is passed on beside the image, because a picture can be
        // made and still have something to report.
        const auto read = std::dynamic_pointer_cast<TLDocumentImagePackage>(m_reader->readTavImageError(package, &error));
        return {read ? read->image() : nullptr, error};
    }

    QImage readPreview(const QString& package) override { return m_reader->readPreviewError(package); }

    std::optional<TavError> readAndCopyVideosWithDocId(const QString& package, const QString& docId) override
    {
        std::optional<TavError> error;
        m_reader->readAndCopyVideosWithDocIdError(package, docId, &error);
        // Only the plain "no videos" result counts as success. The same code with an underlying
        // error is a real failure and is returned.
        if (error && error->code == TLDocumentReader::kNoVideos && !error->underlying) return std::nullopt;
        return error;
    }

    std::optional<TavError> writePackage(TavImage3& image, const QString& destination, const QString& base, const QString& docId,
                                         WriteKind kind) override
    {
        // shared_from_this() needs an image already owned by a shared_ptr; one on the stack would
        // throw here.
        TLDocumentImagePackage package(image.shared_from_this(), kind == WriteKind::Copy);
        TLDocumentPackageSaver saver(TLDocumentWrapper::create(), replacementKeepingVersion(kind == WriteKind::DocumentKeepingVersion));
        const std::optional<TavError> error = saver.writePackageToURLOriginalContentsURL(package, destination, base, docId);
        m_warning = saver.warning();
        return committed(image, error, kind);
    }

    std::optional<TavError> writeZipped(TavImage3& image, const QString& destination, const QString& docId, WriteKind kind) override
    {
        TLDocumentImagePackage package(image.shared_from_this(), kind == WriteKind::Copy);
        // No replacement is passed, so here the kind only tells a copy from a save.
        TLDocumentPackageSaver saver(TLDocumentWrapper::create());
        const std::optional<TavError> error = saver.writeZippedToURL(package, destination, docId);
        m_warning = saver.warning();
        return committed(image, error, kind);
    }

    std::shared_ptr<PendingWrite> capturePackageWrite(TavImage3& image, const QString& destination, const QString& base,
                                                      const QString& docId, bool keepingVersion) override
    {
        // The exchange leaves the slot empty, so a second capture made before the first one
        // finishes gets no spares instead of memory still in use. After a refused capture the slot
        // stays empty until some later write finishes.
        auto snapshot = TLDocumentImageSnapshot::captureImageOriginalContentsURL(image, base, std::exchange(*m_spares, {}));
        if (!snapshot) return nullptr;
        // The store reads its settings here, on the main thread; the write only uses it.
        return std::make_shared<PackageWrite>(std::move(snapshot), destination, base, docId, m_spares, replacementKeepingVersion(keepingVersion));
    }

    std::optional<TavError> lastWriteWarning() const override { return m_warning; }

private:
    static TLItemReplacement replacementKeepingVersion(bool keepingVersion)
    {
        TLItemReplacement replacement;
        if (keepingVersion) replacement.setReplacedItemKeeper(TLDocumentVersionStore().replacedItemKeeper());
        return replacement;
    }
    // Only a package that took the old one's place makes the layers written into it clean; a
    // failed save or a copy leaves every change mark set, so the next save writes them again.
    static std::optional<TavError> committed(TavImage3& image, const std::optional<TavError>& error, WriteKind kind)
    {
        // One of the two calls is made after every direct write. A successful
        // DocumentKeepingVersion commits just like Document, while a successful Copy and a failed
        // Document both discard.
        if (!error && kind != WriteKind::Copy) image.storedForm().layerFilesCommitted();
        else image.storedForm().layerFilesDiscarded();
        return error;
    }

    std::shared_ptr<TLDocumentReader> m_reader;
    std::optional<TavError> m_warning;
    // Made once and never replaced: only the contents are swapped, so the pointer can be used
    // unchecked. A pending write holds it too and can still finish after the storage is gone.
    SparePixels m_spares = std::make_shared<TavTiledBuffer::SparePixels>();
};
}  // namespace

std::shared_ptr<TLDocumentStorage> TLDocumentStorage::createPackageStorage()
{
    return std::make_shared<PackageStorage>();
}
