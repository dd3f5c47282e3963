#pragma once
// Brings files of other formats in as new documents: Photoshop files as layered documents, PDF
// files as one layer per page, bitmaps and camera RAW photos as pictures, and any other file as a
// copy of the document it holds. Every road ends in the document controller and in the caller's
// completion; every failure arrives there as an error with its reason underneath.
//
// The Photoshop road runs synchronously inside the caller's call (the caller shows its progress
// sheet first); the bitmap and PDF roads wait for the coordinated read and complete on the main
// thread in a later turn of its event loop. Pictures are measured from their headers before
// anything is decoded, and those larger than the engine takes are scaled down with a notice.

#include "platform/TavError.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TLDocument;
class TavImage3;

class TLDocumentImporter {
public:
    // The new document, or nothing with what went wrong. A document may come with an error: a
    // notice to show (the picture was scaled down, pages were left out).
    using Completion = std::function<void(const std::shared_ptr<TLDocument>& document, const std::optional<TavError>& error)>;
    // The picture and, when it was read whole, the file's bytes; the error or notice.
    using ImageCompletion = std::function<void(const QImage& image, const QByteArray& data, const std::optional<TavError>& error)>;
    using TavImageCompletion = std::function<void(const std::shared_ptr<TavImage3>& image, const std::optional<TavError>& error)>;

    // Pictures whose header announces more than this many times the engine's pixel limit are
    // refused without being decoded; smaller ones are decoded and fitted.
    static constexpr uint64_t kDecodablePixelFactor = 4;

    static TLDocumentImporter& sharedDocumentImporter();

    // Routes by the file's name: pictures (RAW photos among them) first, then Photoshop, then PDF;
    // anything else is opened as a copy of its document.
    void importDocumentCompletion(const QString& path, Completion completion);
    // Named after the file without its extension. A file larger than the engine's limits is
    // refused with error 106 before any layer is decoded.
    void importPSDFileAtURLCompletion(const QString& path, Completion completion);
    // PNG and GIF files keep their bytes for the document (a GIF's frames become layers).
    void importImageAtURLCompletion(const QString& path, Completion completion);
    void importPDFFileAtURLCompletion(const QString& path, Completion completion);
    void importImageCompletion(const QImage& image, Completion completion);
    void importImageNamedCompletion(const QImage& image, const QString& name, Completion completion);
    void importImageImageDataNamedOriginalNamePropertiesCompletion(const QImage& image, const QByteArray& imageData, const QString& name,
                                                                   const QString& originalName, const std::optional<QVariantMap>& properties,
                                                                   Completion completion);
    // Any other file: a copy of the document it holds.
    void _importDocumentCompletion(const QString& path, Completion completion);

    // Reads a Photoshop file into a new engine image; the completion runs before this returns.
    void readPSDFileFromURLCompletion(const QString& path, TavImageCompletion completion);
    // Loads a picture or RAW photo and fits it to the engine's limits.
    void readImageFromURLCompletion(const QString& path, ImageCompletion completion);
    // The image, or a copy scaled down to the engine's pixel count and longest side; a scaled copy
    // stores error 107 (with the previous error under it) in error when one is given.
    static QImage processImageBeforeUseError(const QImage& image, std::optional<TavError>* error);
    // Imports never leave copies in an inbox here: nothing to delete.
    void deleteTemporaryCopyLocatedInInbox(const QString& path) { (void)path; }

private:
    TLDocumentImporter() = default;
};
