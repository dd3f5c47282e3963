/*
 * Turns bitmaps into encoded data held in memory. PNG, JPEG and TIFF share one path through
 * QImageWriter and differ just in the option they set on it, while HEIC copies the pixels into a
 * libheif image and PDF paints one page per image. Failures reported by the encoders come back as
 * an empty optional, and libheif objects are owned by smart pointers so that early returns release
 * them.
 */
#include "util/TavImageEncoders.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The configure step runs after the writer exists and before it writes, since options set later
// would have no effect on the data. It may be empty, as for PNG.
std::optional<QByteArray> encoded(const TavBitmapImage& image, const char* format, const std::function<void(QImageWriter&)>& configure)
{
    if (image.isNull()) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (configure) configure(writer);
    if (!writer.write(image.bitmap())) return std::nullopt;
    return data;
}

// Maps a 0..1 factor to the 0..100 scale of Qt and libheif: 0.85 gives 85, and 1.7 is held at 100.
int percent(double factor) { return int(std::lround(std::clamp(factor, 0.0, 1.0) * 100)); }

struct HeifContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifEncoderRelease {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
struct HeifImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

// The bitmap as an interleaved 8-bit RGB(A) image of libheif.
std::unique_ptr<heif_image, HeifImageRelease> heifImage(const QImage& bitmap)
{
    // The alpha choice must agree in three places: the Qt format, the libheif chroma and the bytes
    // per pixel in the row copy.
    const bool alpha = bitmap.hasAlphaChannel();
    const QImage rows = bitmap.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* raw = nullptr;
    if (heif_image_create(rows.width(), rows.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &raw)
            .code != heif_error_Ok)
        return nullptr;
    // Owned from here on, so the failures below free the image.
    std::unique_ptr<heif_image, HeifImageRelease> image(raw);
    if (heif_image_add_plane(raw, heif_channel_interleaved, rows.width(), rows.height(), 8).code != heif_error_Ok) return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
    if (!plane) return nullptr;
    const std::size_t rowBytes = std::size_t(rows.width()) * (alpha ? 4 : 3);
    // Rows are copied one at a time because the strides can differ: Qt pads an RGB row of 5 pixels
    // from 15 to 16 bytes, and libheif chooses its own stride.
    for (int y = 0; y < rows.height(); ++y) std::memcpy(plane + std::size_t(y) * stride, rows.constScanLine(y), rowBytes);
    return image;
}

// Receives the output array through userdata and appends, so the file may arrive in several
// pieces.
heif_error appendToByteArray(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

}  // namespace

std::optional<QByteArray> TavPNGDataFromImage(const TavBitmapImage& image) { return encoded(image, "png", nullptr); }

std::optional<QByteArray> TavJPEGDataFromImage(const TavBitmapImage& image, double compressionFactor)
{
    return encoded(image, "jpeg", [&](QImageWriter& writer) { writer.setQuality(percent(compressionFactor)); });
}

std::optional<QByteArray> TavTIFFDataFromImage(const TavBitmapImage& image, bool lzw)
{
    // The TIFF plugin's compression: 0 none, 1 LZW.
    return encoded(image, "tiff", [&](QImageWriter& writer) { writer.setCompression(lzw ? 1 : 0); });
}

std::optional<QByteArray> TavHEICDataFromImage(const TavBitmapImage& image, double quality)
{
    if (image.isNull()) return std::nullopt;
    const std::unique_ptr<heif_context, HeifContextFree> context(heif_context_alloc());
    if (!context) return std::nullopt;
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok) return std::nullopt;
    // Declared after the context, so it is released before the context is freed.
    const std::unique_ptr<heif_encoder, HeifEncoderRelease> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), percent(quality));
    const auto pixels = heifImage(image.bitmap());
    if (!pixels) return std::nullopt;
    if (heif_context_encode_image(context.get(), pixels.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok) return std::nullopt;
    QByteArray data;
    heif_writer writer{};
    // Version 1 of the writer structure is the one with just the write callback.
    writer.writer_api_version = 1;
    writer.write = appendToByteArray;
    // A failed finish is a failed encode: no partial or empty data goes out as an image.
    if (heif_context_write(context.get(), &writer, &data).code != heif_error_Ok || data.isEmpty()) return std::nullopt;
    return data;
}

std::optional<QByteArray> TavPDFDataFromImages(const QList<TavBitmapImage>& images, int resolution, const QVariantMap& info)
{
    // The resolution divides the page size below, so zero has to be turned away here.
    if (resolution <= 0) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(info.value(QStringLiteral("Title")).toString());
    writer.setCreator(info.value(QStringLiteral("Creator")).toString());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer, so that when a page fails the painter is destroyed while its
    // device still exists.
    QPainter painter;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const TavBitmapImage& image = images[i];
        // An image of 300 × 150 points at resolution 150 gets a page of 144 × 72 PDF units.
        const QSizeF page = image.sizeInPoints() * 72.0 / resolution;
        // The size applies to the page started next, so it is set before begin or newPage. The
        // exact match keeps Qt from snapping a nearby size to a standard paper format.
        writer.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (i == 0 ? !painter.begin(&writer) : !writer.newPage()) return std::nullopt;
        // With zero margins the writer's width and height span the whole page, in device units
        // that match the painter's coordinates.
        painter.drawImage(QRectF(0, 0, writer.width(), writer.height()), image.bitmap());
    }
    // Ending the painter finishes the document, so it comes before the data is returned. With no
    // images it was never begun.
    if (painter.isActive()) painter.end();
    return data;
}
