#pragma once
// Encoding images as PNG, JPEG, TIFF, HEIC and PDF with the options exports, the pasteboard, preset
// thumbnails and the document wrapper rely on. Each answers the encoded data, or nothing when the
// image cannot be encoded, so a caller reports the failure instead of writing an empty file.

#include "util/TavBitmapImage.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <optional>

std::optional<QByteArray> TavPNGDataFromImage(const TavBitmapImage& image);
// compressionFactor 0..1 (1 the best quality).
std::optional<QByteArray> TavJPEGDataFromImage(const TavBitmapImage& image, double compressionFactor);
// LZW-compressed (TIFF compression 5) when lzw is set, uncompressed (compression 1) otherwise.
std::optional<QByteArray> TavTIFFDataFromImage(const TavBitmapImage& image, bool lzw);
// quality 0..1. Nothing for a null image, without a HEVC encoder, or when encoding fails.
std::optional<QByteArray> TavHEICDataFromImage(const TavBitmapImage& image, double quality);
// One page per image, each page the image's point size × 72 / resolution PDF units, filled by
// the image. The info map's "Title" and "Creator" become the document's title and creator.
std::optional<QByteArray> TavPDFDataFromImages(const QList<TavBitmapImage>& images, int resolution, const QVariantMap& info = {});
