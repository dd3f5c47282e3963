#pragma once
// Reads a document package from its folder: the picture from "Data/data.json" and the layer
// files, the QuickLook images, and the time-lapse segments.

#include "model/documents/TLPackageSource.h"
#include "platform/TavError.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TLPackageImage;

class TLDocumentReader {
public:
    static constexpr int kNoVideos = 260;
    static constexpr int kCopyFailed = 512;

    // Makes the picture from its dictionary, reading its layer files through the source. It
    // records what went wrong with single layers on the picture (error 102) and reports through
    // the error only what stops the picture from being made.
    using ImageFactory = std::function<std::shared_ptr<TLPackageImage>(const QVariantMap& dictionary, const TLPackageSource& source, std::optional<TavError>& error)>;

    static std::shared_ptr<TLDocumentReader> createWithImageFactory(ImageFactory factory);

    // The picture, or nothing. No readable "Data/data.json": error 104 over the read failure;
    // JSON that does not parse: the parser's error; a top level that is no object, or a
    // "width" or "height" that is no whole number of at least 1: error 105 (over the parser's
    // error, when there is one). A picture read with problems comes with its recorded load error
    // over whatever the factory reported. What interrupted saves left beside the package is
    // removed first.
    std::shared_ptr<TLPackageImage> readTavImageError(const QString& package, std::optional<TavError>* error = nullptr) const;
    QImage readPreviewError(const QString& package, std::optional<TavError>* error = nullptr) const;
    QImage readThumbnailError(const QString& package, std::optional<TavError>* error = nullptr) const;
    // The file decoded as an image; an empty path reports 260 (no such file).
    static QImage readImageError(const QString& path, std::optional<TavError>* error = nullptr);
    // Copies every regular file of the package's "Videos" into the document's saved segments. No
    // "Videos" folder: error 260 (kNoVideos); each segment that could not be copied: error 512
    // (kCopyFailed) over the errors before.
    void readAndCopyVideosWithDocIdError(const QString& package, const QString& docId, std::optional<TavError>* error = nullptr) const;

    // The checks both readers share: the parsed "data.json" as a dictionary, or the error.
    struct Parsed {
        std::optional<QVariantMap> dictionary;
        std::optional<TavError> error;
    };
    static Parsed parseDocumentData(const QByteArray& json);
    // The picture made by the factory, with its recorded load error attached over the factory's.
    std::shared_ptr<TLPackageImage> createImage(const QVariantMap& dictionary, const TLPackageSource& source, std::optional<TavError>* error) const;

private:
    explicit TLDocumentReader(ImageFactory factory) : m_factory(std::move(factory)) {}

    ImageFactory m_factory;
};
