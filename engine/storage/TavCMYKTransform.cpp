/*
 * Converts pixels between CMYK and sRGB with Little CMS, in either direction. A factory opens the
 * profiles and builds the transform handle, or returns null when a step fails; the object then
 * owns that handle until its destructor deletes it. The two pixel sizes set by the factory decide
 * whether rows reach the colour engine directly or through a packed buffer of inks.
 */
#include "engine/storage/TavCMYKTransform.h"

#include "util/TavColorManagementHandles.h"

#include <lcms2.h>

#include <cstring>
#include <vector>

namespace {

using Profile = TavColorProfileHandle;

// Null for empty or unreadable data and for a profile of any other colour space.
Profile openCMYK(const QByteArray& data)
{
    if (data.isEmpty()) return nullptr;
    Profile profile(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    if (profile && cmsGetColorSpace(profile.get()) != cmsSigCmykData) return nullptr;
    return profile;
}

// RGBA pixels whose fourth byte the transforms neither read nor write.
constexpr cmsUInt32Number kRGBAIgnoringAlpha = COLORSPACE_SH(PT_RGB) | EXTRA_SH(1) | CHANNELS_SH(3) | BYTES_SH(1);

}  // namespace

std::unique_ptr<TavCMYKTransform> TavCMYKTransform::createFromInvertedCMYK(const QByteArray& cmykProfile,
                                                                           int bytesPerSample, int srcPixelBytes)
{
    const Profile cmyk = openCMYK(cmykProfile);
    const Profile srgb(cmsCreate_sRGBProfile());
    // A source pixel may hold more than four samples, but only whole ones: with 2-byte samples 8
    // and 10 bytes pass, 9 leaves a remainder and 6 gives just three samples.
    if (!cmyk || !srgb || (bytesPerSample != 1 && bytesPerSample != 2) || srcPixelBytes % bytesPerSample != 0
        || srcPixelBytes / bytesPerSample < 4)
        return nullptr;
    // The flavor bit marks the inks as inverted, so a sample of 0 is full ink.
    const cmsUInt32Number in = COLORSPACE_SH(PT_CMYK) | FLAVOR_SH(1) | CHANNELS_SH(4) | BYTES_SH(bytesPerSample);
    void* handle = cmsCreateTransform(cmyk.get(), in, srgb.get(), kRGBAIgnoringAlpha, INTENT_PERCEPTUAL, 0);
    if (!handle) return nullptr;
    return std::unique_ptr<TavCMYKTransform>(
        new TavCMYKTransform(handle, size_t(4 * bytesPerSample), size_t(srcPixelBytes)));
}

std::unique_ptr<TavCMYKTransform> TavCMYKTransform::createToCMYK(const QByteArray& cmykProfile, bool inkInverted)
{
    const Profile cmyk = openCMYK(cmykProfile);
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!cmyk || !srgb) return nullptr;
    const cmsUInt32Number out = inkInverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8;
    void* handle = cmsCreateTransform(srgb.get(), kRGBAIgnoringAlpha, cmyk.get(), out, INTENT_PERCEPTUAL, 0);
    // Both sizes are 4 here, so this direction never takes the ink-picking path.
    return handle ? std::unique_ptr<TavCMYKTransform>(new TavCMYKTransform(handle, 4, 4)) : nullptr;
}

bool TavCMYKTransform::isCMYKProfile(const QByteArray& profile) { return openCMYK(profile) != nullptr; }

TavCMYKTransform::~TavCMYKTransform() { cmsDeleteTransform(m_handle); }

void TavCMYKTransform::transform(const uint8_t* src, size_t srcBytesPerRow, uint8_t* dst, size_t dstBytesPerRow,
                                 int width, int height) const
{
    // The input format declares four inks and no extra samples, so a 5-byte pixel with 1-byte inks
    // would shift every following pixel if it were passed on directly.
    if (m_srcPixelBytes != m_inkPixelBytes) {
        transformPickingInks(src, srcBytesPerRow, dst, dstBytesPerRow, width, height);
        return;
    }
    cmsDoTransformLineStride(m_handle, src, dst, cmsUInt32Number(width), cmsUInt32Number(height),
                             cmsUInt32Number(srcBytesPerRow), cmsUInt32Number(dstBytesPerRow), 0, 0);
}

// Row by row: the inks of every pixel gathered into one packed row, which the colour engine reads.
void TavCMYKTransform::transformPickingInks(const uint8_t* src, size_t srcBytesPerRow, uint8_t* dst,
                                            size_t dstBytesPerRow, int width, int height) const
{
    // One row's buffer, overwritten for each row.
    std::vector<uint8_t> inks(size_t(width) * m_inkPixelBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pixel = src + size_t(y) * srcBytesPerRow;
        for (size_t x = 0; x < size_t(width); ++x, pixel += m_srcPixelBytes)
            std::memcpy(inks.data() + x * m_inkPixelBytes, pixel, m_inkPixelBytes);
        cmsDoTransform(m_handle, inks.data(), dst + size_t(y) * dstBytesPerRow, cmsUInt32Number(width));
    }
}
