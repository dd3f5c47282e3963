/*
 * Draws a coloured outline behind an image on one enlarged bitmap. The pixels are copied in with
 * straight alpha and seed a distance map, the map spreads those distances outwards, and a last
 * pass turns them into border strength and blends. The map must be fully seeded before it is
 * transformed, and transformed before it is read. Map and output share one size and coordinate
 * system.
 */
#include "util/TavImageOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace exif {

namespace {

// Distances are in 1/253 of a pixel; kFar stands for no visible pixel near.
constexpr std::uint16_t kFar = 0xFF00;
constexpr int kLargestDistance = 0xFEFF;
constexpr float kUnitsPerPixel = 253;

struct ChamferStep {
    int dx;
    int dy;
    int weight;
};
// 253 for a step, 362 for a diagonal, 566 for a knight's move.
constexpr std::array<ChamferStep, 8> kForwardSteps{{{-1, -2, 566}, {1, -2, 566}, {-2, -1, 566}, {-1, -1, 362},
                                                   {0, -1, 253}, {1, -1, 362}, {2, -1, 566}, {-1, 0, 253}}};
// The forward steps negated: the neighbours that a scan from the bottom right has already visited,
// so updated distances travel on within the same pass.
constexpr std::array<ChamferStep, 8> kBackwardSteps{{{1, 0, 253}, {-2, 1, 566}, {-1, 1, 362}, {0, 1, 253},
                                                    {1, 1, 362}, {2, 1, 566}, {-1, 2, 566}, {1, 2, 566}}};

class DistanceMap {
public:
    DistanceMap(int width, int height) : m_width(width), m_height(height), m_values(std::size_t(width) * height, kFar) {}

    std::uint16_t& at(int x, int y) { return m_values[std::size_t(y) * m_width + x]; }
    std::uint16_t valueOrFar(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return kFar;
        return m_values[std::size_t(y) * m_width + x];
    }

    // Lowers a non-seed pixel to the nearest of its neighbours' distances plus the step.
    void relax(int x, int y, const std::array<ChamferStep, 8>& steps)
    {
        std::uint16_t& distance = at(x, y);
        // Visible pixels hold 255 - alpha, so 0 to 254, and keep it. The cheapest step costs 253,
        // so any value skipped here could drop by 2 units at most.
        if (distance < 256) return;
        for (const ChamferStep& step : steps) {
            // The sum is made in int, since kFar + 566 = 65846 would wrap in 16 bits and look like
            // a tiny distance.
            const int candidate = valueOrFar(x + step.dx, y + step.dy) + step.weight;
            if (candidate <= kLargestDistance && candidate < distance) distance = std::uint16_t(candidate);
        }
    }

    void transform()
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) relax(x, y, kForwardSteps);
        for (int y = m_height - 1; y >= 0; --y)
            for (int x = m_width - 1; x >= 0; --x) relax(x, y, kBackwardSteps);
    }

private:
    int m_width;
    int m_height;
    std::vector<std::uint16_t> m_values;
};

// The border colour as bytes, rounded half away from zero.
int colorByte(double component) { return int(std::round(component * 255)); }

}  // namespace

TavBitmapImage imageWithBorderColorBorderSize(const TavBitmapImage& image, const TavColor& borderColor, float borderSize)
{
    if (image.isNull()) return {};
    const QImage source = image.bitmap().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    const float scale = float(width) / float(image.sizeInPoints().width());
    // A border cannot be negative (nor NaN): the result never crops the image.
    const float border = std::max(0.f, borderSize) * scale;
    // Both the offset and the size round down: 10 pixels with a border of 1.5 give inset 1 and
    // width 13, so one column is free on the left and two on the right.
    const int inset = int(border);
    const int outWidth = int(float(width) + 2 * border);
    const int outHeight = int(float(height) + 2 * border);

    QImage output(outWidth, outHeight, QImage::Format_RGBA8888);
    if (output.isNull()) return {};
    output.fill(Qt::transparent);
    DistanceMap distances(outWidth, outHeight);
    for (int y = inset; y < std::min(outHeight, inset + height); ++y) {
        const uchar* in = source.constScanLine(y - inset);
        uchar* out = output.scanLine(y);
        for (int x = inset; x < std::min(outWidth, inset + width); ++x) {
            const uchar* pixel = in + 4 * (x - inset);
            uchar* result = out + 4 * x;
            const int alpha = pixel[3];
            result[3] = uchar(alpha);
            // Leaves the distance at kFar, so invisible pixels do not seed the outline, and avoids
            // dividing by zero below.
            if (alpha == 0) continue;
            const float unpremultiply = float(alpha) / 255;
            for (int c = 0; c < 3; ++c) result[c] = uchar(std::min(255, int(float(pixel[c]) / unpremultiply)));
            distances.at(x, y) = std::uint16_t(255 - alpha);
        }
    }
    distances.transform();

    const std::array<int, 3> borderBytes{colorByte(borderColor.red()), colorByte(borderColor.green()), colorByte(borderColor.blue())};
    for (int y = 0; y < outHeight; ++y) {
        uchar* row = output.scanLine(y);
        for (int x = 0; x < outWidth; ++x) {
            uchar* pixel = row + 4 * x;
            // With a border of 2 pixels, a knight's move from an opaque pixel (566, or 2.24
            // pixels) leaves a reach of 0.76 and strength 194; 3 pixels away (759) it is 0.
            const float reach = border + 1 - float(distances.at(x, y)) / kUnitsPerPixel;
            const int strength = reach >= 1 ? 255 : reach < 0 ? 0 : int(reach * 255);
            const int borderAlpha = int(strength * borderColor.alpha());
            const int alpha = pixel[3];
            // The border lies behind the image.
            const int combined = alpha + (255 - alpha) * borderAlpha / 255;
            // Straight alpha needs the colours weighted by their share of the combined alpha.
            // Alpha 128 over a full border gives 255 and a share of 0.502, so 200 over 0 becomes
            // 100. Zero would divide by zero.
            if (combined > 0) {
                const float imageShare = float(alpha) / float(combined);
                for (int c = 0; c < 3; ++c)
                    pixel[c] = uchar(int(float(pixel[c] - borderBytes[c]) * imageShare + float(borderBytes[c])));
            }
            pixel[3] = uchar(combined);
        }
    }
    return TavBitmapImage(std::move(output), scale);
}

}  // namespace exif
