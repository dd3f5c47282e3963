/*
 * Turns a document's merged picture into one file of the format chosen by number. Photoshop takes
 * its own path, where the stored form writes the file itself; the other formats are encoded in
 * memory, given the EXIF data and then written through writeDataToPath. The write methods return
 * an optional error, so an empty result means success.
 */
#include "ui/dialogs/TLExportImageWriter.h"

#include "engine/image/renders/TavImageRenders.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/properties/TavProperties.h"
#include "util/TavErrorAdditions.h"
#include "util/TavImageEncoders.h"

#include <QSaveFile>

namespace exportimagewriter {
namespace {
const QString kResolutionKey = QStringLiteral("resolution");
const QString kCreator = QStringLiteral("Tavlora");
}  // namespace
}  // namespace exportimagewriter

// For example, 102 (TIFF) becomes 102 - 100 + 1 = 3 and 105 (HEIF) becomes 6.
QString export_format::extensionForType(int type)
{
    // The file formats' table counts the same formats from 1.
    return type >= kPNG && type <= kHEIF ? TLFileFormat::extensionForType(type - kPNG + 1) : QString();
}

std::optional<QByteArray> TLExportImageWriter::encodedPictureOfType(TavImage3& image, int type, const Options& options)
{
    using namespace export_format;
    // Checked before the merged picture is rendered, so an unsupported number costs no render. It
    // also leaves HEIF as the only number that reaches the default case below.
    if (type < kPNG || type > kHEIF || type == kPhotoshop) return std::nullopt;
    const TavBitmapImage picture(image.renders().exportOSImage());
    if (picture.isNull()) return std::nullopt;
    switch (type) {
    case kPNG:
        return TavPNGDataFromImage(picture);
    case kJPEG:
        return TavJPEGDataFromImage(picture, options.compressionQuality);
    case kTIFF:
        return TavTIFFDataFromImage(picture, options.tiffCompressed);
    case kPDF:
        return TavPDFDataFromImages({picture}, image.properties()->integerForKey(exportimagewriter::kResolutionKey),
                                    {{QStringLiteral("Title"), options.title}, {QStringLiteral("Creator"), exportimagewriter::kCreator}});
    default:
        return TavHEICDataFromImage(picture, options.compressionQuality);
    }
}

std::optional<TavError> TLExportImageWriter::writeImageOfTypeToPath(TavImage3& image, int type, const Options& options, const QString& path)
{
    using namespace exportimagewriter;
    if (type == export_format::kPhotoshop) {
        std::optional<TavError> error;
        if (image.storedForm().exportToPSDWithURL(path, error)) return std::nullopt;
        // The fallback covers an export that returns false without setting an error.
        return error.value_or(TLExportImageWriter::writeError(path, QStringLiteral("The Photoshop document could not be made.")));
    }
    const auto encoded = encodedPictureOfType(image, type, options);
    if (!encoded) return writeError(path, QStringLiteral("The picture could not be encoded."));
    // The EXIF data is added only here; bytes taken directly from encodedPictureOfType have not
    // been through this step.
    return writeDataToPath(image.renders().addExifToImageData(*encoded), path);
}

std::optional<TavError> TLExportImageWriter::writeDataToPath(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    // The order matters: commit, which puts the new file in place of the old one, is reached only
    // after every byte was accepted. On any earlier failure QSaveFile discards its temporary file
    // and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) return writeError(path, file.errorString());
    return std::nullopt;
}

TavError TLExportImageWriter::writeError(const QString& path, const QString& reason)
{
    TavError error(TavError::kCocoaDomain, tlerror::kFileWriteError, QStringLiteral("The file could not be written: %1").arg(path));
    error.failureReason = reason;
    return error;
}
