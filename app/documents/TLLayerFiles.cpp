#include "app/documents/TLLayerFiles.h"

#include "app/documents/TLFileFormat.h"
#include "app/documents/TLPackageImage.h"
#include "app/documents/TLRegularFileCopy.h"
#include "engine/storage/TavDataLZ4.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFileInfo>

#include <lz4.h>

#include <cstring>

namespace {

constexpr int kWriteError = 512;

// The largest bitmap the codec reads: a 32-bit one of the largest side both ways.
constexpr uint64_t kMaxBitmapBytes = sizeof(s_bitmap_header) + 4ull * TavStorageBitmapCodec::kMaxSide * TavStorageBitmapCodec::kMaxSide;

// The size of the bitmap a layer file holds, read from the bitmap header at the start of its
// first block; the largest bitmap the codec accepts when the header cannot be read there. Decoding
// with the exact size lets the output be made once, at its size, and refuses a frame that holds
// more than its header says.
uint64_t expectedBitmapBytes(const QByteArray& frame)
{
    constexpr int kFrameHeaderMin = 7;
    if (frame.size() < kFrameHeaderMin + 4) return kMaxBitmapBytes;
    const auto flags = uint8_t(frame.at(4));
    qsizetype at = kFrameHeaderMin + ((flags & 0x08) ? 8 : 0) + ((flags & 0x01) ? 4 : 0);
    if (frame.size() < at + 4) return kMaxBitmapBytes;
    uint32_t blockSize = 0;
    std::memcpy(&blockSize, frame.constData() + at, 4);
    at += 4;
    const bool stored = blockSize & 0x80000000u;
    blockSize &= 0x7FFFFFFFu;
    if (blockSize > uint64_t(frame.size() - at)) return kMaxBitmapBytes;
    QByteArray header(qsizetype(sizeof(s_bitmap_header)), '\0');
    if (stored) {
        std::memcpy(header.data(), frame.constData() + at, std::min<size_t>(blockSize, header.size()));
    } else if (LZ4_decompress_safe_partial(frame.constData() + at, header.data(), int(blockSize), int(header.size()), int(header.size())) < 0) {
        return kMaxBitmapBytes;
    }
    const TavSize size = TavStorageBitmapCodec::sizeFromBMPData(header);
    if (size.width < 1) return kMaxBitmapBytes;
    s_bitmap_header fields;
    std::memcpy(&fields, header.constData(), sizeof fields);
    const int64_t format = TavStorageBitmapCodec::formatFromBMPData(header);
    const uint64_t bytes = uint64_t(fields.pixelDataOffset) + uint64_t(TavStorageBitmapCodec::bmpBytesPerRowForFormatAndWidth(format, int(size.width))) * uint64_t(size.height);
    return std::min(bytes, kMaxBitmapBytes);
}

TavError layerFileError(const QString& message) { return TavError{TavError::kCocoaDomain, kWriteError, message}; }

void chain(std::optional<TavError>& errors, const std::optional<TavError>& error)
{
    if (error) errors = tlerror::attachUnderlyingError(error, errors);
}

std::optional<TavError> createFolder(const QString& path)
{
    if (QDir().mkpath(path)) return std::nullopt;
    return layerFileError(QStringLiteral("Cannot create folder ") + path);
}

std::optional<TavError> writeEncoded(TLPackagePixelLayer& layer, const QString& path)
{
    const TLLayerFiles::Encoded encoded = TLLayerFiles::encodeLayerFile(layer);
    if (!encoded.bytes) return encoded.error;
    const std::shared_ptr<TavFileWrapper> file = TavFileWrapper::createRegularFileWithContents(*encoded.bytes);
    return file->writeToPath(path);
}

// One pixel layer into the folder, by the carry-over rule.
std::optional<TavError> writeLayerFile(TLPackagePixelLayer& layer, const QString& folder, const QString& baseFolder)
{
    const QString identifier = layer.identifier();
    if (!TLLayerFiles::isValidLayerIdentifier(identifier)) return layerFileError(QStringLiteral("Invalid layer identifier ") + identifier);
    const QString name = TLLayerFiles::filenameForIdentifier(identifier);
    const QString path = folder + QLatin1Char('/') + name;
    const QString previous = baseFolder.isEmpty() ? QString() : baseFolder + QLatin1Char('/') + name;
    const bool carriesOver = !layer.changedSinceLastWrite() && !previous.isEmpty() && TLRegularFileCopy::isRegularFile(previous);
    if (carriesOver) return TLRegularFileCopy::linkOrCopyRegularFile(previous, path);
    if (std::optional<TavError> error = writeEncoded(layer, path)) return error;
    layer.setChangedSinceLastWrite(false);
    return std::nullopt;
}

QString baseSubfolder(const QString& base, const QString& name)
{
    return !base.isEmpty() && TLLayerFiles::isPackageFolder(base) ? base + QLatin1Char('/') + name : QString();
}

std::optional<TavError> addEncoded(TLPackagePixelLayer& layer, TavFileWrapper& folder)
{
    if (!TLLayerFiles::isValidLayerIdentifier(layer.identifier())) return layerFileError(QStringLiteral("Invalid layer identifier ") + layer.identifier());
    const TLLayerFiles::Encoded encoded = TLLayerFiles::encodeLayerFile(layer);
    if (!encoded.bytes) return encoded.error;
    folder.addRegularFileWithContentsPreferredFilename(*encoded.bytes, TLLayerFiles::filenameForIdentifier(layer.identifier()));
    layer.setChangedSinceLastWrite(false);
    return std::nullopt;
}

std::shared_ptr<TavFileWrapper> subfolderCreatedIfNecessary(TavFileWrapper& package, const QString& name)
{
    std::shared_ptr<TavFileWrapper> folder = package.fileWrapperNamed(name);
    if (folder && folder->isDirectory()) return folder;
    folder = TavFileWrapper::createDirectoryWithFileWrappers();
    folder->setPreferredFilename(name);
    package.addFileWrapper(folder);
    return folder;
}

}  // namespace

bool TLLayerFiles::isValidLayerIdentifier(const QString& identifier)
{
    if (identifier.isEmpty()) return false;
    for (const QChar c : identifier) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-';
        if (!allowed) return false;
    }
    return true;
}

QString TLLayerFiles::filenameForIdentifier(const QString& identifier)
{
    return identifier + QLatin1Char('.') + TLFileFormatBMPLZ4FileExtension;
}

TLLayerFiles::Encoded TLLayerFiles::encodeLayerFile(TLPackagePixelLayer& layer)
{
    const QByteArray bitmap = layer.BMPData();
    if (bitmap.isEmpty()) return {std::nullopt, layerFileError(QStringLiteral("Cannot export the pixels of layer ") + layer.identifier())};
    std::optional<QByteArray> frame = zip::compressLZ4(bitmap);
    if (!frame) return {std::nullopt, layerFileError(QStringLiteral("Cannot compress the pixels of layer ") + layer.identifier())};
    return {std::move(frame), std::nullopt};
}

TLLayerFiles::Encoded TLLayerFiles::decodeLayerFile(const QByteArray& file)
{
    std::optional<QByteArray> bitmap = zip::decompressLZ4(file, false, expectedBitmapBytes(file));
    if (!bitmap) return {std::nullopt, TavError{TavError::kDomain, TavStorageResult::kUnreadable, QStringLiteral("The layer file is no LZ4 frame or is damaged")}};
    TavStorageBitmapCodec::PixelRows rows;
    if (std::optional<TavError> error = TavStorageBitmapCodec::checkBMPDataPixelRows(*bitmap, rows)) return {std::nullopt, error};
    return {std::move(bitmap), std::nullopt};
}

bool TLLayerFiles::isPackageFolder(const QString& path)
{
    const QFileInfo package(path);
    const QFileInfo layers(path + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameLayers);
    return package.isDir() && !package.isSymLink() && layers.isDir() && !layers.isSymLink();
}

std::optional<TavError> TLLayerFiles::writeLayersToURLOriginalContentsURL(const TLPackageImage& image, const QString& package, const QString& base)
{
    TavBreadcrumbs::leave(QStringLiteral("TavImage writeToURL: %1 originalURL: %2").arg(package, base));
    const QString folder = package + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameLayers;
    std::optional<TavError> errors = createFolder(folder);
    const QString baseFolder = baseSubfolder(base, TLFileFormatTavloraSubdirectoryNameLayers);
    for (const std::shared_ptr<TLPackagePixelLayer>& layer : image.pixelLayers()) chain(errors, writeLayerFile(*layer, folder, baseFolder));
    return errors;
}

std::optional<TavError> TLLayerFiles::writeSelectionToURLOriginalContentsURL(const TLPackageImage& image, const QString& package, const QString& base)
{
    const std::shared_ptr<TLPackagePixelLayer> selection = image.selectionLayer();
    if (!selection) return std::nullopt;
    const QString folder = package + QLatin1Char('/') + TLFileFormatTavloraSubdirectoryNameSelection;
    std::optional<TavError> errors = createFolder(folder);
    chain(errors, writeLayerFile(*selection, folder, baseSubfolder(base, TLFileFormatTavloraSubdirectoryNameSelection)));
    return errors;
}

std::optional<TavError> TLLayerFiles::writeToFileWrapper(const TLPackageImage& image, TavFileWrapper& package)
{
    const std::shared_ptr<TavFileWrapper> layers = subfolderCreatedIfNecessary(package, TLFileFormatTavloraSubdirectoryNameLayers);
    std::optional<TavError> errors;
    for (const std::shared_ptr<TLPackagePixelLayer>& layer : image.pixelLayers()) chain(errors, addEncoded(*layer, *layers));
    if (const std::shared_ptr<TLPackagePixelLayer> selection = image.selectionLayer())
        chain(errors, addEncoded(*selection, *subfolderCreatedIfNecessary(package, TLFileFormatTavloraSubdirectoryNameSelection)));
    return errors;
}
