// Single-pixel reads and writes, nearest samples, the transformed corner points and the text
// dumps of pixel values.

#include "engine/storage/TavStorage2.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavTextureFormat.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavPixelTools.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <QStringList>

#include <cmath>
#include <cstring>

namespace {

// One pixel's components in 0..1: 8-bit samples over 255, 16-bit ones over 65535, half floats
// exactly; a one-component pixel is (0, 0, 0, value).
std::array<float, 4> decodePixel(const uint8_t* p, int64_t format, int components)
{
    const int bytesPerComponent = TavPixelTools::bytesPerComponent(int(format));
    const auto component = [&](int i) -> float {
        // Formats 2, 3, 6 and 7 are read as two-byte samples; any other format falls back to
        // single bytes. The memcpy below avoids an unaligned 16-bit load, since p is only a byte
        // address.
        if (bytesPerComponent == 1 || (format != 2 && format != 3 && format != 6 && format != 7)) return p[i] / 255.0f;
        uint16_t v;
        std::memcpy(&v, p + 2 * i, 2);
        return format == 2 || format == 6 ? TavHalf::toFloat(v) : float(v / 65535.0);
    };
    if (components == 4) return {component(0), component(1), component(2), component(3)};
    return {0, 0, 0, component(0)};
}

// Gives a colour the same layout decodePixel produces, so pixelAtLocation answers alike whether it
// found pixels or only a plain colour; red, green and blue are dropped for one component.
std::array<float, 4> floatsOfColor(const TavColor& c, int components)
{
    if (components == 4) return {float(c.r), float(c.g), float(c.b), float(c.a)};
    return {0, 0, 0, float(c.a)};
}

}  // namespace

void TavStorage2::readBackPixel(int x, int y, uint8_t* bytes) const
{
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    // The buffer stays untouched on this path, so callers zero it beforehand and then see a clear
    // pixel.
    if (!tf || m_framebuffer == kNoGLObject) return;
    TavGPUContext& context = TavGPUContext::sharedContext();
    context.bindFramebufferWithSizeWithTexture(framebuffer(), m_size, texture());
    context.gl().glReadPixels(x, y, 1, 1, tf->format, tf->type, bytes);
}

// Copies a box from the texture straight into the caller's rows. False means nothing was written
// and the caller has to take another way.
bool TavStorage2::readBackBoxTo(int x, int y, int w, int h, uint8_t* bytes, int32_t bytesPerRow)
{
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    // GL packs rows at the context's 4-byte alignment: a row stride it cannot express goes the
    // locked way instead.
    if (!tf || m_swapped || m_data8 || m_framebuffer == kNoGLObject || bytesPerRow % m_bytesPerPixel != 0 || bytesPerRow % 4 != 0)
        return false;
    touch();
    // framebuffer() first brings the texture up to date with a RAM copy of it.
    TavGPUContext::sharedContext().readBoxOfFramebuffer(framebuffer(), m_size, x, y, w, h, tf->format, tf->type,
                                                       bytesPerRow / m_bytesPerPixel, bytes);
    return true;
}

bool TavStorage2::writeBoxFrom(int x, int y, int w, int h, const uint8_t* bytes, int32_t bytesPerRow)
{
    const auto tf = TavTextureFormat::forPixelFormat(m_format);
    // The same conditions as in readBackBoxTo. With one byte per pixel, a stride of 10 fails the
    // second test: GL would step 12 bytes from row to row and skew the picture.
    if (!tf || m_swapped || m_data8 || m_framebuffer == kNoGLObject || bytesPerRow % m_bytesPerPixel != 0 || bytesPerRow % 4 != 0)
        return false;
    touch();
    TavGPUContext& context = TavGPUContext::sharedContext();
    context.bindTextureInUnitWithFilterWithClamp(this, GL_TEXTURE0, GL_NEAREST, GL_CLAMP_TO_EDGE);
    // GL counts the row length in pixels, not bytes: a stride of 1024 at 4 bytes per pixel becomes
    // 256.
    context.gl().glPixelStorei(GL_UNPACK_ROW_LENGTH, bytesPerRow / m_bytesPerPixel);
    context.gl().glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, tf->format, tf->type, bytes);
    // Row length is context state, so it goes back to 0 (rows as wide as the upload); otherwise
    // later uploads would step through their memory with this stride.
    context.gl().glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

// Replaces the whole content on the GPU without a detour through RAM copies. Loading comes before
// the write because writeBoxFrom refuses a storage that is swapped out or has no framebuffer.
bool TavStorage2::overwriteFromRows(const uint8_t* rows, int32_t bytesPerRow)
{
    if (isLocked() || m_data8 || hasTextureCopy()) return false;
    loadToVRAMForWriting();
    if (!writeBoxFrom(0, 0, width(), height(), rows, bytesPerRow)) return false;
    setDirty(true);
    // colorAtLocation answers from the plain colour before it looks at pixels, so an outdated one
    // would hide the new rows.
    updatePlainColorFromRows(rows, bytesPerRow);
    return true;
}

// Looks in RAM first, then in the framebuffer, then at the plain colour. It does not bring swapped
// pixels back; colorAtLocation does that before calling.
std::optional<std::array<float, 4>> TavStorage2::pixelAtLocation(TavPoint location) const
{
    // Floor rather than a bare int cast: -0.5 becomes -1 and is rejected, where a cast would give
    // pixel 0. The negated range test also turns NaN away.
    const double x = std::floor(location.x), y = std::floor(location.y);
    if (!(x >= 0 && x < width() && y >= 0 && y < height())) return std::nullopt;
    const int xi = int(x), yi = int(y);
    uint8_t bytes[16] = {};
    if (m_data8) {
        std::memcpy(bytes, m_data8 + size_t(yi) * size_t(m_bytesPerRow) + size_t(xi) * size_t(m_bytesPerPixel),
                    size_t(std::min(m_bytesPerPixel, 16)));
    } else if (m_framebuffer != kNoGLObject) {
        readBackPixel(xi, yi, bytes);
    } else {
        // Neither home holds pixels: a plain storage is its colour, any other reads as clear.
        return floatsOfColor(m_plainColor.value_or(TavColor::clear()), m_componentsPerPixel);
    }
    return decodePixel(bytes, m_format, m_componentsPerPixel);
}

std::optional<TavColor> TavStorage2::colorAtLocation(TavPoint location)
{
    // A plain storage needs no read-back, and it answers its colour for locations outside its
    // bounds too.
    if (m_plainColor) return m_plainColor;
    unswapIfNecessary();
    const std::optional<std::array<float, 4>> p = pixelAtLocation(location);
    if (!p) return std::nullopt;
    return TavColor((*p)[0], (*p)[1], (*p)[2], (*p)[3]);
}

// Row by row from y = 0, so in a storage 10 wide the pixel (3, 2) is element 23. Only RAM pixels
// are read; without them the list is empty.
QList<TavColor> TavStorage2::colorsArray() const
{
    QList<TavColor> colors;
    if (!m_data8) return colors;
    colors.reserve(qsizetype(width()) * height());
    for (int y = 0; y < height(); ++y) {
        const uint8_t* p = m_data8 + size_t(y) * size_t(m_bytesPerRow);
        for (int x = 0; x < width(); ++x, p += m_bytesPerPixel) {
            const std::array<float, 4> c = decodePixel(p, m_format, m_componentsPerPixel);
            colors.append(TavColor(c[0], c[1], c[2], c[3]));
        }
    }
    return colors;
}

void TavStorage2::sampleWithInterpolationXYPixel(int /*interpolation*/, double x, double y, uint8_t* pixel) const
{
    // With a width of 10, x = 9.4 samples column 9, while 9.5 rounds to 10 and gives zeros.
    const double xr = std::round(x), yr = std::round(y);   // halves away from zero
    if (!m_data8 || !(xr >= 0 && xr < width() && yr >= 0 && yr < height())) {
        std::memset(pixel, 0, 4);
        return;
    }
    const uint8_t* p = m_data8 + size_t(yr) * size_t(m_bytesPerRow) + size_t(xr) * size_t(m_bytesPerPixel);
    // A one-component pixel sets only the last byte; the other three keep what the caller put
    // there, which is why sampleWithInterpolationXY starts from zeros.
    if (m_componentsPerPixel == 4) std::memcpy(pixel, p, 4);
    else pixel[3] = p[0];
}

uint32_t TavStorage2::sampleWithInterpolationXY(int interpolation, double x, double y) const
{
    uint8_t pixel[4] = {0, 0, 0, 0};
    sampleWithInterpolationXYPixel(interpolation, x, y, pixel);
    // Component 0 lands in the lowest byte: 255, 0, 0, 255 becomes 0xFF0000FF. storePixelXY takes
    // its alpha from the same top byte.
    return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
}

void TavStorage2::storePixelXY(uint32_t pixel, int x, int y)
{
    if (!m_data8 || x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = m_data8 + size_t(x) * size_t(m_bytesPerPixel) + size_t(y) * size_t(m_bytesPerRow);
    if (m_componentsPerPixel != 4) {
        *p = uint8_t(pixel >> 24);
    } else if ((pixel >> 24) == 0) {
        // Zero alpha clears the colour too: 0x00FF8040 is stored as zeros, so no colour lingers
        // under a transparent pixel.
        std::memset(p, 0, size_t(m_bytesPerPixel));
    } else {
        std::memcpy(p, &pixel, 4);
    }
}

void TavStorage2::updatePointsTransformedIfNecessary(const TavPerspectiveTransform& transform)
{
    // The points and the transform they were made with are stored together; the comparison looks
    // at the transform alone, not at the rect.
    if (TavPerspectiveTransformEqualToTransform(transform, m_pointsPersTransform)) return;
    m_pointsTransformed = TavPointsApplyPerspectiveTransform(TavQuadFromRect(rectInDocumentSpace()), transform);
    m_pointsPersTransform = transform;
}

QString TavStorage2::dataLogValues(const uint8_t* pixel) const
{
    const int bytesPerComponent = TavPixelTools::bytesPerComponent(int(m_format));
    QStringList values;
    for (int i = 0; i < m_componentsPerPixel; ++i)
        values << QString::number(pixel[i]).rightJustified(bytesPerComponent == 1 ? 3 : 5, QChar('0'));
    return values.join(QChar(','));
}

// The leading letter tells where the values came from: C for RAM, G for the framebuffer. A row out
// of range gives the letter alone. Without RAM pixels, each pixel costs its own glReadPixels call.
QString TavStorage2::dataLogRow(int row) const
{
    QString text = m_data8 ? QStringLiteral("C") : QStringLiteral("G");
    if (row < 0 || row >= height()) return text;
    for (int x = 0; x < width(); ++x) {
        uint8_t pixel[16] = {};
        if (m_data8)
            std::memcpy(pixel, m_data8 + size_t(row) * size_t(m_bytesPerRow) + size_t(x) * size_t(m_bytesPerPixel),
                        size_t(std::min(m_bytesPerPixel, 16)));
        else
            readBackPixel(x, row, pixel);
        text += QStringLiteral("[") + dataLogValues(pixel) + QStringLiteral("] ");
    }
    return text;
}
