#pragma once
// Writes the picture of a document as one export file: PNG, JPEG, TIFF, Photoshop, PDF or HEIF,
// by the format numbers of the document export dialog (100 to 105). Every format but Photoshop
// encodes the merged picture in the document's colour profile and carries the document's EXIF
// data; the file is replaced in one step, so a failed write leaves no partial file.
// Main thread only (the merged render uses the engine).

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TavImage3;

namespace export_format {
constexpr int kPNG = 100;
constexpr int kJPEG = 101;
constexpr int kTIFF = 102;
constexpr int kPhotoshop = 103;
constexpr int kPDF = 104;
constexpr int kHEIF = 105;
// The file-name extension of the format number; empty outside 100 to 105.
QString extensionForType(int type);
}  // namespace export_format

class TLExportImageWriter {
public:
    struct Options {
        // JPEG and HEIF, 0 ... 1.
        double compressionQuality = 0.9;
        // TIFF: LZW when set, else uncompressed.
        bool tiffCompressed = true;
        // The PDF's document title.
        QString title;

        bool operator==(const Options&) const = default;
    };

    // The encoded picture; nothing when it cannot be rendered or encoded, or for Photoshop and
    // numbers outside the table.
    static std::optional<QByteArray> encodedPictureOfType(TavImage3& image, int type, const Options& options);
    // Writes the file of the format to the path; the error says why nothing was written.
    static std::optional<TavError> writeImageOfTypeToPath(TavImage3& image, int type, const Options& options, const QString& path);
    // Replaces the file at the path by the data in one step; the error says why nothing was written.
    static std::optional<TavError> writeDataToPath(const QByteArray& data, const QString& path);
    // "The file could not be written: <path>" with the reason.
    static TavError writeError(const QString& path, const QString& reason);
};
