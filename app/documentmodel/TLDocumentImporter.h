#pragma once
// Brings files of other formats in as new documents. Bitmaps are read with Qt's image readers:
// the size comes from the file's header and is checked before any pixel is decoded. Photoshop
// documents, PDF pages and camera RAW photos have no reader yet and answer error 101.

#include "platform/TavError.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TLDocument;

class TLDocumentImporter {
public:
    // Told the new document, or nothing (a refused or failed import) with what went wrong.
    using Completion = std::function<void(const std::shared_ptr<TLDocument>& document, const std::optional<TavError>& error)>;

    static TLDocumentImporter& sharedDocumentImporter();

    // Named after the file without its extension; a GIF gets one layer per frame. A picture too
    // large for the engine is refused with the "Import Error" alert and completes with nothing.
    void importImageAtURLCompletion(const QString& path, Completion completion);
    void importPSDFileAtURLCompletion(const QString& path, Completion completion);
    void importPDFFileAtURLCompletion(const QString& path, Completion completion);
};
