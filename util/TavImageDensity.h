#pragma once
// The resolution stored in the headers of PNG (the pHYs chunk), JPEG (the JFIF segment) and TIFF
// (the first directory's resolution tags) data, where the image's own dots per inch live.

#include <QByteArray>
#include <QSize>

#include <optional>

namespace density {

// Dots per inch across and down of PNG and JPEG data; nothing for other data or without a
// resolution (a TIFF's resolution is among its Exif tags).
std::optional<QSize> dotsPerInch(const QByteArray& data);
// The data with its resolution set (densities beyond what the format holds are clamped); nothing
// for data of another format, cut short, or a TIFF without resolution tags to change.
std::optional<QByteArray> withDotsPerInch(const QByteArray& data, QSize dpi);

}  // namespace density
