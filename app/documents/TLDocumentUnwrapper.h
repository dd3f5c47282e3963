#pragma once
// Reads a document package held in memory as a file-wrapper tree: the picture, the thumbnail and
// the time-lapse segments. The checks are those of the reader on disk.

#include "app/documents/TLDocumentReader.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class TavFileWrapper;

class TLDocumentUnwrapper {
public:
    static std::shared_ptr<TLDocumentUnwrapper> createWithReader(std::shared_ptr<const TLDocumentReader> reader);

    // No "Data" or "data.json" child: error 104; JSON that does not parse or is no valid
    // picture: error 105 over the parser's error when there is one.
    std::shared_ptr<TLPackageImage> unwrapTavImageError(const std::shared_ptr<const TavFileWrapper>& package, std::optional<TavError>* error = nullptr) const;
    static QImage unwrapThumbnail(const TavFileWrapper& package);
    // Writes every regular file of "Videos" into the document's saved segments under its name.
    static void unwrapAndCopyVideosWithDocId(const TavFileWrapper& package, const QString& docId);

private:
    explicit TLDocumentUnwrapper(std::shared_ptr<const TLDocumentReader> reader) : m_reader(std::move(reader)) {}

    std::shared_ptr<const TLDocumentReader> m_reader;
};
