/*
 * Draws the halftone screen through a shader or through CPU rows. The rows need prepareCPURows
 * first: it copies the parameters into members, which the rows then only read. For each pixel,
 * processCPURow asks paperOf once per screen in use; paperOf finds the screen's cell around the
 * pixel, samples the source at five dot centres and returns the lightest or darkest paper those
 * dots leave. The dots of the last cell live on the row's own stack, so rows share no state that
 * they write.
 */
#include "engine/filters/stylize/TavHalftoneOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavHalftoneOperationRegistered =
    TavOperationRegistry::registerOperation<TavHalftoneOperation>(QStringLiteral("TavHalftoneOperation"));
}  // namespace

void TavHalftoneOperation::init()
{
    initWithUniformsAndShader({kSize.key, kColor.key, kAngle.key, kTransparent.key, kKeepAlpha.key, kLines.key, kHardEdges.key, kBrightness.key},
                              "TavHalftoneOperation.glsl", true);
}

double TavHalftoneOperation::reach() const
{
    return floatParameter(kSize);
}

void TavHalftoneOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setUniformFloatForName(float(std::max(1, roundedForInputLevel(floatParameter(kSize)))), kSize);
    setUniformFloatForName(floatParameter(kAngle), kAngle);
    for (const TavFilterParameter& flag : {kColor, kTransparent, kKeepAlpha, kLines, kHardEdges}) setUniformIntForName(flagParameter(flag), flag);
    setUniformFloatForName(floatParameter(kBrightness), kBrightness);
}

bool TavHalftoneOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return inputFormat == 5 && outputFormat == 5 && flagParameter(kHardEdges) == 0;
}

bool TavHalftoneOperation::prepareCPURows()
{
    // The same rounding and lower bound of 1 as the shader's uniform. paperOf divides by this
    // size, so it must not become 0 on small levels.
    m_size = float(std::max(1, roundedForInputLevel(floatParameter(kSize))));
    m_brightness = floatParameter(kBrightness);
    m_color = flagParameter(kColor) == 1;
    m_transparent = flagParameter(kTransparent) == 1;
    m_keepAlpha = flagParameter(kKeepAlpha) == 1;
    m_lines = flagParameter(kLines) == 1;
    m_centerX = float(intParameter(QLatin1String(TavKernelParameters::kImageWidth))) * 0.5f;
    m_centerY = float(intParameter(QLatin1String(TavKernelParameters::kImageHeight))) * 0.5f;
    const float angle = floatParameter(kAngle), degree = 3.14159265f / 180.0f;
    const auto screen = [](float phi, float r, float g, float b) { return Screen{std::cos(phi), std::sin(phi), {r, g, b}}; };
    // Each colour screen weighs a single channel, so its dots follow that channel alone. The
    // screens stand 18, 54 and 72 degrees apart from one another. In grey, only the first screen
    // is set, and only that one is read.
    if (m_color)
        m_screens = {screen(angle + 108 * degree, 1, 0, 0), screen(angle + 162 * degree, 0, 1, 0), screen(angle + 90 * degree, 0, 0, 1)};
    else
        m_screens[0] = screen(angle, 0.299f, 0.587f, 0.114f);
    return true;
}

namespace {

// The source pixel at a level position, the nearest edge pixel beyond it, in floats.
void pixelAt(const TavCPUPixels& source, float x, float y, float rgba[4])
{
    // Floor, not truncation, keeps negative positions in their own pixel: −0.5 belongs to pixel
    // −1. With origin 10 and width 4, x = 15.2 gives index 5, clamped to 3. The source must hold
    // at least one pixel, or the clamp's bounds would cross.
    const int ix = std::clamp(int(std::floor(x)) - source.originX, 0, source.width - 1);
    const int iy = std::clamp(int(std::floor(y)) - source.originY, 0, source.height - 1);
    const uint8_t* p = source.row(iy) + size_t(ix) * 4;
    for (int c = 0; c < 4; ++c) rgba[c] = TavUnorm8::toFloat(p[c]);
}

// The shader's alpha-weighted bilinear read at a level position.
void interpolatedAt(const TavCPUPixels& source, float x, float y, float rgba[4])
{
    // Pixel centres lie at halves. For x = 10.75, qx is 10.25, x0 is 10 and dx is 0.25, so the
    // centre at 10.5 weighs 0.75 and the one at 11.5 weighs 0.25.
    const float qx = x - 0.5f, qy = y - 0.5f;
    const float x0 = std::floor(qx), y0 = std::floor(qy);
    const float dx = qx - x0, dy = qy - y0;
    const float weights[4] = {(1 - dx) * (1 - dy), dx * (1 - dy), (1 - dx) * dy, dx * dy};
    float alpha = 0, colour[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        float p[4];
        pixelAt(source, x0 + 0.5f + float(i & 1), y0 + 0.5f + float(i >> 1), p);
        // Colour counts only as far as its pixel is opaque, so the hidden colour of clear pixels
        // does not bleed into the sample.
        const float a = p[3] * weights[i];
        alpha += a;
        for (int c = 0; c < 3; ++c) colour[c] += p[c] * a;
    }
    rgba[3] = alpha;
    // Dividing by the summed alpha gives back the plain colour; four clear pixels give 0 instead
    // of dividing by 0.
    for (int c = 0; c < 3; ++c) rgba[c] = alpha > 0 ? colour[c] / alpha : 0.0f;
}

// The result takes the sign of y, unlike std::fmod: glslMod(−3, 10) is 7. Cells left of or above
// the origin therefore line up with the others.
float glslMod(float x, float y) { return x - y * std::floor(x / y); }

}  // namespace

float TavHalftoneOperation::paperOf(const TavCPUPixels& source, const Screen& screen, float mx, float my, CellDots& dots) const
{
    const float c = screen.cosine, s = screen.sine;
    const float dx = mx - m_centerX, dy = my - m_centerY;
    // Turned into the screen's own axes, the cells stand upright and a plain modulo finds them.
    const float rx = m_centerX + dx * c + dy * s, ry = m_centerY - dx * s + dy * c;
    // Cells 0.01 pixel wide put a dot centre practically level with every pixel along one axis, so
    // the dots merge into lines.
    const float cellX = m_lines ? 0.01f : m_size, cellY = m_size;
    // With size 10 and rx = 23 the remainder is 3, so the cell's centre is 25.
    const float centreX = rx - glslMod(rx, cellX) + cellX * 0.5f, centreY = ry - glslMod(ry, cellY) + cellY * 0.5f;
    // The initial NAN equals nothing, so a row's first pixel fills the cache. Only the centre is
    // compared, so one CellDots must stay with one screen and one source.
    if (centreX != dots.centreX || centreY != dots.centreY) {
        dots.centreX = centreX;
        dots.centreY = centreY;
        dots.count = 0;
        // The four neighbours count because a dark dot outgrows its cell: at size 10 a black
        // sample has radius 7.07, as far as the cell's corner, while the cell's side is only 5
        // away.
        const float offsets[5][2] = {{0, 0}, {0, -m_size}, {-m_size, 0}, {0, m_size}, {m_size, 0}};
        for (const auto& offset : offsets) {
            // Turned back about the centre by the screen's angle.
            const float ox = centreX + offset[0] - m_centerX, oy = centreY + offset[1] - m_centerY;
            const float qx = m_centerX + ox * c - oy * s, qy = m_centerY + ox * s + oy * c;
            float p[4];
            interpolatedAt(source, qx, qy, p);
            if (p[3] <= 0) continue;
            float v = 0;
            for (int ch = 0; ch < 3; ++ch) {
                // Black at alpha 0.5 becomes 0.5 grey on white paper. With m_keepAlpha it stays 0,
                // as the row multiplies the pixel's alpha in at the end.
                const float laid = m_keepAlpha ? p[ch] : p[ch] * p[3] + (1 - p[3]);
                v += std::clamp(laid + m_brightness, 0.0f, 1.0f) * screen.weight[ch];
            }
            dots.x[dots.count] = qx;
            dots.y[dots.count] = qy;
            dots.radius[dots.count] = m_size * std::sqrt(2.0f) * (1 - v) * 0.5f;
            ++dots.count;
        }
    }
    float paper = 1;
    for (int i = 0; i < dots.count; ++i) {
        const float rho = dots.radius[i];
        const float delta = std::sqrt((mx - dots.x[i]) * (mx - dots.x[i]) + (my - dots.y[i]) * (my - dots.y[i]));
        // The border is soft over one pixel: for radius 5, distance 3.9 gives 0, 4.25 gives 0.25
        // and 5 gives 1. The minimum lets overlapping dots merge, and no dots at all leave bare
        // paper.
        paper = std::min(paper, delta < rho - 1 ? 0.0f : delta < rho ? delta - (rho - 1) : 1.0f);
    }
    return paper;
}

void TavHalftoneOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const float my = float(pass.target.originY + y) + 0.5f;
    uint8_t* out = pass.target.row(y);
    // One cache per screen, since each screen turns the same pixel into a different cell.
    std::array<CellDots, 3> dots;
    for (int x = pass.area.x; x < pass.area.right(); ++x) {
        const float mx = float(pass.target.originX + x) + 0.5f;
        float result[4];
        if (m_color) {
            for (size_t ch = 0; ch < 3; ++ch) result[ch] = paperOf(pass.source, m_screens[ch], mx, my, dots[ch]);
            // Alpha follows the channel with the most ink: papers of 1, 0.25 and 1 give alpha
            // 0.75.
            result[3] = m_transparent ? 1 - std::min({result[0], result[1], result[2]}) : 1.0f;
        } else {
            const float paper = paperOf(pass.source, m_screens[0], mx, my, dots[0]);
            // On transparent paper the dots are pure black and their coverage goes into the alpha
            // alone.
            for (int ch = 0; ch < 3; ++ch) result[ch] = m_transparent ? 0.0f : paper;
            result[3] = m_transparent ? 1 - paper : 1.0f;
        }
        if (m_keepAlpha) {
            float own[4];
            pixelAt(pass.source, mx, my, own);
            result[3] *= own[3];
        }
        uint8_t* pixel = out + size_t(x) * 4;
        for (int ch = 0; ch < 4; ++ch) pixel[ch] = TavUnorm8::fromFloat(result[ch]);
    }
}
