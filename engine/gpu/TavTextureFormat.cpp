/*
 * Maps a storage's pixel format number to the three values that a GL texture upload or download
 * needs. The fallback defines serve GL headers that lack these names, as OpenGL ES 2 headers do.
 */
#include "engine/gpu/TavTextureFormat.h"

#ifndef GL_R8
#define GL_R8 0x8229
#endif
#ifndef GL_R16
#define GL_R16 0x822A
#endif
#ifndef GL_R16F
#define GL_R16F 0x822D
#endif
#ifndef GL_RED
#define GL_RED 0x1903
#endif
#ifndef GL_RGBA16
#define GL_RGBA16 0x805B
#endif
#ifndef GL_RGBA16F
#define GL_RGBA16F 0x881A
#endif
#ifndef GL_HALF_FLOAT
#define GL_HALF_FLOAT 0x140B
#endif

std::optional<TavTextureFormat> TavTextureFormat::forPixelFormat(int64_t pixelFormat)
{
    switch (pixelFormat) {
    case 1: return TavTextureFormat{GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    // Formats 1 to 3 have one channel and differ in sample type: byte, half float, 16-bit integer.
    case 2: return TavTextureFormat{GL_R16F, GL_RED, GL_HALF_FLOAT};
    case 3: return TavTextureFormat{GL_R16, GL_RED, GL_UNSIGNED_SHORT};
    case 4:   // counts and coordinate pairs travel byte for byte as RGBA 8-bit texels
    case 5:
    case 8: return TavTextureFormat{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case 6: return TavTextureFormat{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case 7: return TavTextureFormat{GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
    // Callers must test the result: 0, 9 or a negative number ends here.
    default: return std::nullopt;
    }
}
