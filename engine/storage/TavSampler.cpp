/*
 * Holds what the samplers share: the layout and pixel pointer taken from a storage, the answer for
 * coordinates outside the image, and typed access to components. The typed accessors test bounds
 * and component width themselves, because componentAddress checks neither. The two sampling
 * methods here only throw, naming the object's class, and TavSamplerClassForInterpolation picks
 * the creator of a concrete sampler.
 */
#include "engine/storage/TavSampler.h"

#include "engine/storage/TavCubicSharpSampler.h"
#include "engine/storage/TavCubicSharperSampler.h"
#include "engine/storage/TavCubicSmoothSampler.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

namespace {

// Reads through a sampler whose storage has no RAM pixels would dereference null.
uint8_t* ramPixelsOf(const TavStorage2& storage)
{
    // A storage without width or height may pass with a null pointer, since it has no pixel to
    // read.
    if (!storage.data8() && storage.width() > 0 && storage.height() > 0)
        throw std::invalid_argument("sampler over a storage whose pixels are not in main memory");
    return storage.data8();
}

// Gives each sampler class a plain function of one signature, so its address can serve as a
// TavSamplerCreator.
template <class Sampler>
std::unique_ptr<TavSampler> create(const TavStorage2& storage)
{
    return std::make_unique<Sampler>(storage);
}

}   // namespace

// Members are initialised in declaration order, so m_bytesPerComponent must be declared before
// m_componentsPerRow, which divides by it.
TavSampler::TavSampler(const TavStorage2& storage)
    : m_bytesPerPixel(TavPixelTools::bytesPerPixel(int(storage.format()))),
      m_componentsPerPixel(TavPixelTools::componentsPerPixel(int(storage.format()))),
      m_bytesPerComponent(TavPixelTools::bytesPerComponent(int(storage.format()))),
      m_componentsPerRow(storage.bytesPerRow() / m_bytesPerComponent),
      m_bytesPerRow(storage.bytesPerRow()),
      m_width(std::max(0, storage.width())),
      m_height(std::max(0, storage.height())),
      m_data8(ramPixelsOf(storage))
{
}

// Only the pointer changes. Size, format and row length stay as constructed, so the storage must
// have the same layout.
void TavSampler::updateDataWithStorage(const TavStorage2& storage) { m_data8 = ramPixelsOf(storage); }

uint32_t TavSampler::pixelOutside(int x, int y) const
{
    // With no pixel at all there is nothing to clamp or wrap to.
    const bool empty = m_width == 0 || m_height == 0;
    switch (m_edgeMode) {
    case kEdgeOpaqueBlack:
        return packPixel(0, 0, 0, 255);
    case kEdgeWrap:
        if (empty) return 0;
        // In C++ the remainder of a negative number is not positive, hence the added width and
        // second remainder: with width 5, x = -1 gives -1 + 5 = 4, and x = 7 gives 2 + 5 = 7, then
        // 2.
        return pixelInside((x % m_width + m_width) % m_width, (y % m_height + m_height) % m_height);
    case kEdgeClamp:
        // std::clamp requires its lower bound not to exceed the upper one, which a width of 0
        // would break.
        if (empty) return 0;
        return pixelInside(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1));
    default:
        return 0;
    }
}

// Counts in components and scales to bytes last, so bytesPerComponent must match the storage's.
// With 16 components per row and 4 per pixel, x = 2, y = 1, offset 3 gives 16 + 8 + 3 = 27, or
// byte 54 for two-byte components.
uint8_t* TavSampler::componentAddress(int x, int y, int offset, int bytesPerComponent) const
{
    const std::ptrdiff_t index =
        std::ptrdiff_t(y) * m_componentsPerRow + std::ptrdiff_t(x) * m_componentsPerPixel + offset;
    return m_data8 + index * bytesPerComponent;
}

// The typed reads index the wider views in components of their own width, so on a storage of
// another component width they would land outside its rows: such storages read as outside.

int32_t TavSampler::getAlphaIntAtXAndY(int x, int y) const
{
    if (!isInside(x, y) || m_bytesPerComponent != 4) return 0;
    int32_t value;
    // Copies the 32 bits unchanged, from component 3 of a four-component pixel and from component
    // 0 otherwise.
    std::memcpy(&value, componentAddress(x, y, m_componentsPerPixel == 4 ? 3 : 0, 4), sizeof value);
    return value;
}

void TavSampler::storeAlphaIntXY(int32_t value, int x, int y)
{
    if (!isInside(x, y) || m_bytesPerComponent != 4) return;
    std::memcpy(componentAddress(x, y, m_componentsPerPixel == 4 ? 3 : 0, 4), &value, sizeof value);
}

TavSampler::CoordShort TavSampler::getCoordShortAtXAndY(int x, int y) const
{
    if (!isInside(x, y) || m_bytesPerComponent != 2 || m_componentsPerPixel < 2) return {};
    int16_t pair[2];
    std::memcpy(pair, componentAddress(x, y, 0, 2), sizeof pair);
    return {pair[0], pair[1]};
}

void TavSampler::storeCoordShortXY(CoordShort coord, int x, int y)
{
    if (!isInside(x, y) || m_bytesPerComponent != 2 || m_componentsPerPixel < 2) return;
    const int16_t pair[2] = {coord.first, coord.second};
    std::memcpy(componentAddress(x, y, 0, 2), pair, sizeof pair);
}

std::array<float, 4> TavSampler::getRGBPixelFloatAtXAndY(int x, int y) const
{
    // The fourth element stays 0, and a refused read returns four zeros.
    std::array<float, 4> pixel{};
    if (isInside(x, y) && m_bytesPerComponent == 4 && m_componentsPerPixel == 3)
        std::memcpy(pixel.data(), componentAddress(x, y, 0, 4), 3 * sizeof(float));
    return pixel;
}

void TavSampler::storeRGBFloatPixelXY(const std::array<float, 4>& pixel, int x, int y)
{
    // Only three floats are written, as a fourth would land in the next pixel.
    if (isInside(x, y) && m_bytesPerComponent == 4 && m_componentsPerPixel == 3)
        std::memcpy(componentAddress(x, y, 0, 4), pixel.data(), 3 * sizeof(float));
}

uint32_t TavSampler::sampleAtXAndY(double, double) const
{
    throw TavUnimplemented("sampleX: in " + className());
}

TavPoint TavSampler::samplePointAtXAndY(double, double) const
{
    throw TavUnimplemented("samplePointAtX: in " + className());
}

std::string TavSampler::className() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Numbers other than 2 to 5, negative ones included, select the nearest-pixel sampler.
TavSamplerCreator TavSamplerClassForInterpolation(int64_t interpolation)
{
    switch (interpolation) {
    case 2:
        return &create<TavLinearSampler>;
    case 3:
        return &create<TavCubicSmoothSampler>;
    case 4:
        return &create<TavCubicSharpSampler>;
    case 5:
        return &create<TavCubicSharperSampler>;
    default:
        return &create<TavNearestSampler>;
    }
}
