#pragma once
// Colour conversions between 8-bit sRGB pixels and CMYK through an ICC profile. Qt has no CMYK
// images, so CMYK pixels are plain rows of bytes: C, M, Y, K (and possibly more channels).
// "Ink-inverted" bytes have the maximum value for no ink, as layered documents keep them.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

class TavCMYKTransform {
public:
    // Ink-inverted CMYK to RGBA: samples of 1 or 2 bytes, pixels srcPixelBytes apart (the four
    // CMYK samples first). The alpha byte of the result is not written.
    static std::unique_ptr<TavCMYKTransform> createFromInvertedCMYK(const QByteArray& cmykProfile, int bytesPerSample,
                                                                    int srcPixelBytes);
    // RGBA (alpha not read) to CMYK of 4 bytes a pixel, ink-inverted or plain.
    static std::unique_ptr<TavCMYKTransform> createToCMYK(const QByteArray& cmykProfile, bool inkInverted);
    // Whether the data is a CMYK profile that these transforms accept.
    static bool isCMYKProfile(const QByteArray& profile);

    ~TavCMYKTransform();
    TavCMYKTransform(const TavCMYKTransform&) = delete;
    TavCMYKTransform& operator=(const TavCMYKTransform&) = delete;

    void transform(const uint8_t* src, size_t srcBytesPerRow, uint8_t* dst, size_t dstBytesPerRow, int width,
                   int height) const;

private:
    TavCMYKTransform(void* handle, size_t inkPixelBytes, size_t srcPixelBytes)
        : m_handle(handle), m_inkPixelBytes(inkPixelBytes), m_srcPixelBytes(srcPixelBytes)
    {
    }
    void transformPickingInks(const uint8_t* src, size_t srcBytesPerRow, uint8_t* dst, size_t dstBytesPerRow,
                              int width, int height) const;

    void* m_handle;
    // The bytes of a pixel as the colour engine reads it and as the caller's rows hold it. lcms2's
    // format word counts at most seven extra channels (three bits), so layered documents with more
    // would be read in the wrong layout: the transform reads four inks and the extra channels are
    // stepped past here.
    size_t m_inkPixelBytes;
    size_t m_srcPixelBytes;
};
