/*
 * Develops a RAW file with LibRaw and copies the result into a QImage that owns its pixels, so
 * nothing of the decoder outlives the call. Opening, unpacking, processing and making the picture
 * run in that order, because each step works on what the one before left in the processor. A
 * failure at any step ends in a null image. The two noise-reduction members are read at each
 * decode, so clearing them affects later calls.
 */
#include "model/documentmodel/TLRAWFilter.h"

#include <libraw/libraw.h>

#include <QFile>

#include <memory>

namespace {
struct MemImageRelease {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using MemImage = std::unique_ptr<libraw_processed_image_t, MemImageRelease>;

// The decoder's interleaved 16-bit samples (one or three per pixel, host order) as an opaque
// RGBX64 picture.
QImage imageFromMemImage(const libraw_processed_image_t& developed)
{
    const int colors = developed.colors;
    if (developed.type != LIBRAW_IMAGE_BITMAP || developed.bits != 16 || (colors != 1 && colors != 3)) return {};
    const int width = developed.width;
    const int height = developed.height;
    // The product is taken in 64 bits so that it cannot wrap in int: 6000 by 4000 pixels with
    // three colours need 144,000,000 bytes. A shorter buffer would be read past its end by the
    // loops below.
    if (width <= 0 || height <= 0 || uint64_t(developed.data_size) < uint64_t(width) * uint64_t(height) * uint64_t(colors) * 2) return {};
    QImage image(width, height, QImage::Format_RGBX64);
    if (image.isNull()) return {};
    const auto* samples = reinterpret_cast<const uint16_t*>(developed.data);
    // With one colour both offsets are 0, so the grey sample is repeated in red, green and blue.
    const int green = colors == 3 ? 1 : 0;
    const int blue = colors == 3 ? 2 : 0;
    for (int y = 0; y < height; ++y) {
        const uint16_t* in = samples + size_t(y) * size_t(width) * size_t(colors);
        auto* out = reinterpret_cast<uint16_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[4 * x] = in[colors * x];
            out[4 * x + 1] = in[colors * x + green];
            out[4 * x + 2] = in[colors * x + blue];
            out[4 * x + 3] = 0xffff;
        }
    }
    return image;
}
}  // namespace

void TLRAWFilter::clearNoiseReduction()
{
    m_fbddNoiseReduction = 0;
    m_waveletThreshold = 0;
}

QImage TLRAWFilter::outputImage() const
{
    // The processor is large: it lives on the heap for the one decode.
    const auto processor = std::make_unique<LibRaw>(0);
    libraw_output_params_t& params = processor->imgdata.params;
    // imageFromMemImage refuses anything but 16-bit samples, so with LibRaw's usual 8 bits each
    // decode would come back null.
    params.output_bps = 16;
    params.use_camera_wb = 1;
    params.fbdd_noiserd = m_fbddNoiseReduction;
    params.threshold = m_waveletThreshold;
    if (processor->open_file(QFile::encodeName(m_path).constData()) != LIBRAW_SUCCESS) return {};
    if (processor->unpack() != LIBRAW_SUCCESS || processor->dcraw_process() != LIBRAW_SUCCESS) return {};
    int status = LIBRAW_SUCCESS;
    const MemImage developed(processor->dcraw_make_mem_image(&status));
    if (!developed || status != LIBRAW_SUCCESS) return {};
    return imageFromMemImage(*developed);
}
