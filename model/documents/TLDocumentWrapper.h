#pragma once
// Builds a document package as a file-wrapper tree: "Data" with the picture's JSON and the
// document identifier, "Layers", "QuickLook" with the preview and the thumbnail; and removes
// layer files that no longer belong to any layer.

#include "platform/TavError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class TavFileWrapper;
class TLPackageImage;

class TLDocumentWrapper {
public:
    // PNG preview and thumbnail.
    static std::shared_ptr<TLDocumentWrapper> create();
    static std::shared_ptr<TLDocumentWrapper> createWithPreviewFileExtensionThumbnailFileExtension(const QString& preview, const QString& thumbnail);

    const QString& previewFileExtension() const { return m_previewFileExtension; }
    const QString& thumbnailFileExtension() const { return m_thumbnailFileExtension; }

    struct Wrapped {
        std::shared_ptr<TavFileWrapper> wrapper;
        std::optional<TavError> error;
    };
    // The new "Data" folder ("data.json", "DocumentIdentifier"), not yet added: the package's old
    // "Data" goes, stale layer files go, an empty "Layers" is added when missing. A picture whose
    // dictionary cannot be serialised is an error (512 over the serialiser's failure), never an
    // empty "Data" that could not be read back.
    Wrapped wrapTavImageIntoDocumentFileWrapper(TLPackageImage& image, TavFileWrapper& package) const;
    // The new "QuickLook" folder, not yet added (the old one goes): "Preview.<ext>" with the
    // bytes and "Thumbnail.<ext>" with the image encoded, each only when given.
    std::shared_ptr<TavFileWrapper> wrapPreviewDataAndThumbnailIntoDocumentFileWrapper(const std::optional<QByteArray>& preview, const QImage& thumbnail, TavFileWrapper& package) const;
    static std::shared_ptr<TavFileWrapper> wrapImageWithFilenameWithFileExtension(const QImage& image, const QString& name, const QString& extension);
    // Makes room in the storage budget for the bytes first (from the main thread, later when
    // called on another).
    static std::shared_ptr<TavFileWrapper> wrapImageDataWithFilenameWithFileExtension(const QByteArray& bytes, const QString& name, const QString& extension);
    // PNG for "png" (the fastest zlib level, deflated on every core: previews are written at every
    // save), uncompressed TIFF for "tiff", empty for anything else or when encoding fails.
    static QByteArray getRepresentationFromImageForFileFormat(const QImage& image, const QString& extension);
    // Removes every regular file directly inside "Layers" whose name, stripped of all its
    // extensions, is the identifier of no layer of the picture.
    static void deleteLayerFileWrappersNoLongerPresentInTavImage(TavFileWrapper& package, const TLPackageImage& image);

    // The zlib level of previews and thumbnails: 1, the fastest that still compresses (a 4000 × 3000
    // preview: about 5 times faster than the strongest level at twice its size; storing the
    // pixels uncompressed makes them 40 times larger and slower to write).
    static constexpr int kPNGLevel = 1;

private:
    TLDocumentWrapper(QString preview, QString thumbnail) : m_previewFileExtension(std::move(preview)), m_thumbnailFileExtension(std::move(thumbnail)) {}

    QString m_previewFileExtension;
    QString m_thumbnailFileExtension;
};
