// The gradient's table of 2048 16-bit RGBA entries, its 2048 x 2 texture and its images.

#include "engine/gpu/TavPigmentLUT.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "util/TavImageAdditions.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kTextureFormat = 5;

// A channel 0..1 (limited; NaN reads 0) as 0..65535, halves away from zero.
uint16_t channel16(double value)
{
    // The test is written so that NaN fails it and gives 0; std::clamp would let NaN through to an
    // integer conversion that is undefined. The value 0.5 becomes 32768, and 1 becomes 65535.5,
    // which truncates to 65535 and so never overflows the channel.
    const double limited = value > 0 ? std::min(value, 1.0) : 0.0;
    // Non-negative: adding a half and truncating rounds halves away from zero.
    return uint16_t(limited * 65535.0 + 0.5);
}

// Red takes the lowest 16 bits and alpha the highest, so opaque black is 0xffff000000000000.
// unpackEntry has to mirror this order.
uint64_t packEntry(const TavGradientPresetItem::Pixel16& pixel)
{
    return uint64_t(pixel[0]) | uint64_t(pixel[1]) << 16 | uint64_t(pixel[2]) << 32 | uint64_t(pixel[3]) << 48;
}

TavGradientPresetItem::Pixel16 unpackEntry(uint64_t entry)
{
    return {uint16_t(entry), uint16_t(entry >> 16), uint16_t(entry >> 32), uint16_t(entry >> 48)};
}

// Where a position lies between two stops, 0 when they coincide.
double fractionBetween(double position, const TavGradientStop& left, const TavGradientStop& right)
{
    // Before the first stop and after the last, both look-ups give the same stop. The span is then
    // 0, and returning 0 avoids a division by zero and continues that stop's value flat.
    const double span = double(right.position()) - double(left.position());
    return span == 0 ? 0 : (position - double(left.position())) / span;
}

std::array<float, 3> rgbOf(const TavColorPresetItem& item)
{
    const TavColor color = item.color();
    return {float(color.red()), float(color.green()), float(color.blue())};
}
}  // namespace

void TavGradientPresetItem::updateLut()
{
    // A table that exists is taken as current, so whatever changes the stops or options has to
    // empty it first.
    if (!m_lutData.empty()) return;
    // The size has to be set before fillLut, which takes its entry count from the vector and would
    // do nothing on an empty one.
    m_lutData.assign(kLutEntries, 0);
    // Cached stops may since have been moved or removed, and a pair that still spans a position
    // would answer without a search.
    resetCache();
    fillLut(properties()->boolForKey(kSmoothKey));
}

void TavGradientPresetItem::cleanupLut() { m_lutData.clear(); }

void TavGradientPresetItem::resetCache()
{
    m_cachedLeftOpacityStop.reset();
    m_cachedRightOpacityStop.reset();
    m_cachedLeftColorStop.reset();
    m_cachedRightColorStop.reset();
}

// With a midpoint of 0.25, a fraction of 0.125 gives 0.25, 0.25 gives 0.5 and 0.625 gives 0.75.
double TavGradientPresetItem::dividerWithMidPoint(double fraction, double midPoint)
{
    // At a midpoint of 0.5 the curve is the identity, so values this close to it skip the
    // arithmetic.
    if (midPoint > 0.499 && midPoint < 0.501) return fraction;
    if (fraction < midPoint) return midPoint == 0 ? 0 : 0.5 * fraction / midPoint;
    // A midpoint of 1 leaves no second piece; the guard avoids dividing by zero when the fraction
    // reaches 1.
    return midPoint == 1 ? 0.5 : 0.5 + 0.5 * (fraction - midPoint) / (1 - midPoint);
}

namespace {
enum class Side { Left, Right };

// A cached stop answers while the position lies between the cached pair of its kind; otherwise
// the search runs and its result replaces the cached stop of that side.
template<class StopPointer, class List>
const StopPointer& cachedStop(Side side, double position, const List& stops, StopPointer& cachedLeft, StopPointer& cachedRight)
{
    StopPointer& cached = side == Side::Left ? cachedLeft : cachedRight;
    // Both ends count as inside. With stops at 0, 0.5 and 1 and the pair 0/0.5 cached, position
    // 0.6 fails here and the left search stores 0.5. The cached right stop, also 0.5, still lies
    // below 0.6, so the right look-up searches too and finds 1. This hand-over relies on rising
    // positions.
    if (cachedLeft && cachedRight && cachedLeft->position() <= position && position <= cachedRight->position()) return cached;
    cached = side == Side::Left ? TavGradientPresetItem::leftStopForPositionAndArray(position, stops)
                                : TavGradientPresetItem::rightStopForPositionAndArray(position, stops);
    return cached;
}
}  // namespace

// Both cached sides are passed although one is asked for, because the range test needs the pair.
const TavGradientPresetItem::OpacityStop& TavGradientPresetItem::leftOpacityStopForPosition(double position)
{
    return cachedStop(Side::Left, position, m_opacityStops, m_cachedLeftOpacityStop, m_cachedRightOpacityStop);
}

const TavGradientPresetItem::OpacityStop& TavGradientPresetItem::rightOpacityStopForPosition(double position)
{
    return cachedStop(Side::Right, position, m_opacityStops, m_cachedLeftOpacityStop, m_cachedRightOpacityStop);
}

// Colour stops have a cache pair of their own, since the two lists can break the gradient at
// different positions.
const TavGradientPresetItem::ColorStop& TavGradientPresetItem::leftColorStopForPosition(double position)
{
    return cachedStop(Side::Left, position, m_colorStops, m_cachedLeftColorStop, m_cachedRightColorStop);
}

const TavGradientPresetItem::ColorStop& TavGradientPresetItem::rightColorStopForPosition(double position)
{
    return cachedStop(Side::Right, position, m_colorStops, m_cachedLeftColorStop, m_cachedRightColorStop);
}

namespace {
// What an entry needs of a colour stop, worked out once per stop while the table is filled.
struct StopColor {
    // Serves only as an identity to compare with; it is never dereferenced.
    const TavGradientColorStop* stop = nullptr;
    std::array<float, 3> rgb{};
    TavPigmentLUT::Pigments pigments{};

    void follow(const TavGradientColorStop& colorStop, bool pigmentMixing)
    {
        // The early return also skips the pigments, so one object has to be used with the same
        // pigmentMixing value throughout.
        if (stop == &colorStop) return;
        stop = &colorStop;
        rgb = rgbOf(*colorStop.colorItem());
        if (pigmentMixing) pigments = TavPigmentLUT::pigmentsOfColor(rgb);
    }
};
}  // namespace

void TavGradientPresetItem::fillLut(bool smooth)
{
    const bool pigmentMixing = properties()->boolForKey(kPigmentMixingKey);
    StopColor left, right;
    // Ascending positions keep the stop cache valid from one entry to the next.
    const size_t count = m_lutData.size();
    for (size_t i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the last entry exactly at 1; a single entry would otherwise
        // compute 0 / 0.
        const double t = count == 1 ? 0 : double(i) / double(count - 1);
        // Smoothing eases the position along the whole gradient, not the mix within each segment:
        // entry position 0.25 reads the stops at 0.15625. The curve keeps 0 and 1 in place and
        // never falls between them, so the order the cache needs is kept.
        const double position = smooth ? t * t * (3 - 2 * t) : t;
        // Each look-up writes only the cache entry of its own kind and side.
        const OpacityStop& lo = leftOpacityStopForPosition(position);
        const OpacityStop& ro = rightOpacityStopForPosition(position);
        const ColorStop& lc = leftColorStopForPosition(position);
        const ColorStop& rc = rightColorStopForPosition(position);
        // The stops are dereferenced from here on, which is why neither list may be empty.
        left.follow(*lc, pigmentMixing);
        right.follow(*rc, pigmentMixing);
        // The midpoint of a segment is that of its right stop.
        const double dColor = dividerWithMidPoint(fractionBetween(position, *lc, *rc), rc->midPoint());
        Pixel16 pixel;
        if (pigmentMixing) {
            // Paint mixing leaves the opacity stops out: the whole table is opaque.
            const std::array<float, 3> mixed = TavPigmentLUT::mixPigments(left.pigments, right.pigments, float(dColor));
            pixel = {channel16(mixed[0]), channel16(mixed[1]), channel16(mixed[2]), 65535};
        } else {
            // Opacity gets its own fraction and midpoint because its surrounding stops may differ
            // from the colour stops. From opacity 1 at 0 to 0 at 1 with midpoint 0.25, position
            // 0.25 gives 0.5, stored as 32768.
            const double dOpacity = dividerWithMidPoint(fractionBetween(position, *lo, *ro), ro->midPoint());
            for (size_t c = 0; c < 3; ++c)
                pixel[c] = channel16(double(left.rgb[c]) + (double(right.rgb[c]) - double(left.rgb[c])) * dColor);
            pixel[3] = channel16(lo->opacity() + (ro->opacity() - lo->opacity()) * dOpacity);
        }
        m_lutData[i] = packEntry(pixel);
    }
}

TavGradientPresetItem::Pixel16 TavGradientPresetItem::pixelShortAtPosition(double position) const
{
    const int n = lutDataCount();
    // Without a table the answer is transparent black, so callers run updateLut first.
    if (n == 0) return {0, 0, 0, 0};
    // Outside 0..1 the ends continue; nothing wraps round to the other end.
    const double p = position > 0 ? std::min(position, 1.0) : 0.0;
    // With 2048 entries, position 0.5 scales to 1023.5 and mixes entries 1023 and 1024 in equal
    // parts.
    const double scaled = double(n - 1) * p;
    const int i = int(std::floor(scaled));
    // At position 1 the next index would run past the table; the limit makes both indices equal,
    // and the fraction below is then 0 rather than 0 / 0.
    const int j = std::min(i + 1, n - 1);
    const double f = i == j ? 0 : (scaled - i) / (j - i);
    const Pixel16 a = unpackEntry(m_lutData[size_t(i)]);
    const Pixel16 b = unpackEntry(m_lutData[size_t(j)]);
    Pixel16 pixel;
    for (size_t c = 0; c < 4; ++c) pixel[c] = uint16_t(std::lround(a[c] + (double(b[c]) - double(a[c])) * f));
    return pixel;
}

uint32_t TavGradientPresetItem::pixelByteAtPosition(double position) const
{
    const Pixel16 pixel = pixelShortAtPosition(position);
    uint32_t bytes = 0;
    // Scaling and rounding differs from taking the high byte: a channel of 200 becomes 1, while
    // its high byte is 0.
    for (size_t c = 0; c < 4; ++c) bytes |= uint32_t(std::lround(pixel[c] / 65535.0 * 255.0)) << (8 * c);
    return bytes;
}

std::shared_ptr<TavStorage2> TavGradientPresetItem::storage()
{
    if (m_storage && !m_invalidateTexture) return m_storage;
    // The table may have been dropped since the last texture, and the copy below reads all its
    // entries.
    updateLut();
    if (!m_storage) {
        m_storage = TavStorage2::createWithSizeColorFormat(TavSize(kLutEntries, 2), std::nullopt, kTextureFormat);
        m_storage->setName(name());
    }
    // When the lock fails the stale flag stays set, so the next call tries the write again.
    if (!m_storage->lockInRAMToWrite()) return m_storage;
    uint8_t* high = m_storage->data8();
    // The second row is found through the storage's own row stride, not through an assumed 4 *
    // 2048 bytes.
    uint8_t* low = high + m_storage->bytesPerRow();
    for (int i = 0; i < kLutEntries; ++i) {
        const Pixel16 entry = unpackEntry(m_lutData[size_t(i)]);
        for (size_t c = 0; c < 4; ++c) {
            // A channel is recovered as high * 256 + low; 0x1234 is split into 0x12 and 0x34.
            high[4 * i + int(c)] = uint8_t(entry[c] >> 8);
            low[4 * i + int(c)] = uint8_t(entry[c] & 255);
        }
    }
    m_storage->unlock();
    m_invalidateTexture = false;
    return m_storage;
}

TavBitmapImage TavGradientPresetItem::imageWithSizeOpaqueColor(TavSize size, bool opaque, const std::optional<TavColor>& color)
{
    const double scale = exif::screenScale();
    // At least one pixel each way keeps the image valid for a zero or tiny size.
    const int width = std::max(1, int(std::lround(size.width * scale)));
    const int height = std::max(1, int(std::lround(size.height * scale)));
    updateLut();
    QImage image(width, height, QImage::Format_RGBA8888);
    const auto toByte = [](double value) { return uint32_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
    for (int x = 0; x < width; ++x) {
        // The first column shows position 0 and the last position 1; a single column shows
        // position 0.
        uint32_t pixel = pixelByteAtPosition(width == 1 ? 0 : double(x) / double(width - 1));
        if (opaque) pixel |= 0xff000000u;
        // Only the alpha byte of the gradient survives, so together with opaque the result is a
        // solid colour. The image format is not premultiplied, so the colour needs no scaling by
        // opacity.
        if (color) pixel = (pixel & 0xff000000u) | toByte(color->red()) | toByte(color->green()) << 8 | toByte(color->blue()) << 16;
        // RGBA8888 keeps the bytes in R, G, B, A order in memory.
        const uchar bytes[4] = {uchar(pixel), uchar(pixel >> 8), uchar(pixel >> 16), uchar(pixel >> 24)};
        for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y) + 4 * x, bytes, 4);
    }
    return TavBitmapImage(image, scale);
}
