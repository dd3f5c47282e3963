#pragma once
// How a pixel format travels to and from a GL texture. Sized internal formats keep the
// precision of the half-float and 16-bit formats on every driver; unsized ones may drop
// them to 8 bits.

#include <qopengl.h>

#include <cstdint>
#include <optional>

struct TavTextureFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;

    // Formats 1 to 8 may live on the GPU; every other format answers nothing.
    static std::optional<TavTextureFormat> forPixelFormat(int64_t pixelFormat);
};
