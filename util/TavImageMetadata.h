#pragma once
// Reading and writing image metadata (part of the image additions) as property
// dictionaries with the keys of TavExifDictionary.h. Our own small table maps them to Exif tags:
// "Orientation" and the "{TIFF}" values to Exif.Image.*, the "{Exif}" colour space to
// Exif.Photo.ColorSpace; "DPIWidth" and "DPIHeight" live in the PNG and JPEG headers; the
// "ProfileName" is the description of the embedded ICC profile.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace exif {

// The metadata of the image a source (a file, a buffer) holds, opened for reading when it is not
// open yet; nothing for no source, one that cannot be read, or data that is no image we can read.
std::optional<QVariantMap> exifWithImageSource(QIODevice* source);
// The same for image data in memory.
std::optional<QVariantMap> exifWithImageData(const QByteArray& data);
// The same for a file.
std::optional<QVariantMap> exifWithFileURL(const QString& path);
// The encoded image with the metadata written into it. Null data gives null; in every case where
// the metadata cannot be written (not an image, a format without Exif writing, an error) the data
// comes back unchanged.
QByteArray appendExifDataToImageData(const QVariantMap& metadata, const QByteArray& data);

}  // namespace exif
