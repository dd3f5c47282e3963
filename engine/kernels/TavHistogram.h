#pragma once
// Counts of an 8-bit RGBA picture's values, optionally only where a mask is above 0: 256 bins
// each for red, green, blue, alpha, saturation and value (the largest of red, green and blue).
// Saturation is round(255 · (max − min) / max), counted only for pixels whose max − min exceeds
// 10. The counts live as 32-bit integers in a 256 × 6 storage of one 4-byte cell per pixel:
// column = bin, row = histogram. The count is split over the cores; everything else runs on the
// calling thread.

#include "platform/TavGeometry.h"
#include "util/TavImageAdditions.h"

#include <array>
#include <cstdint>
#include <memory>

class TavStorage2;

class TavHistogram {
public:
    enum Row { kRowRed, kRowGreen, kRowBlue, kRowAlpha, kRowSaturation, kRowValue, kRowCount };
    // What a bar picture shows: red, green and blue added together (the master histogram), or one
    // channel.
    enum PictureType { kPictureMaster = 1, kPictureRed, kPictureGreen, kPictureBlue, kPictureAlpha };

    // The mask, when given, is read by its alpha byte (the byte itself for a one-channel mask);
    // a pixel where it is 0, or beyond its size, is not counted.
    static std::shared_ptr<TavHistogram> createWithStorageAndMask(const std::shared_ptr<TavStorage2>& storage,
                                                                  const std::shared_ptr<TavStorage2>& mask);
    ~TavHistogram();
    TavHistogram(const TavHistogram&) = delete;
    TavHistogram& operator=(const TavHistogram&) = delete;

    // Counts again from the picture and mask, replacing the table. Throws std::invalid_argument
    // for a picture that is not 8-bit RGBA.
    void generateHistogramFromStorageAndMask(TavStorage2& storage, TavStorage2* mask);

    // The table; none after cleanup().
    const std::shared_ptr<TavStorage2>& storage() const { return m_storage; }

    // The lowest occupied bin of red, green, blue and alpha (255 for an empty row), then the
    // highest (0 for an empty row).
    std::array<int, 8> minMaxRGBA() const;
    // The lowest and highest occupied bin of a row; 255 and 0 when it is empty (or the table gone).
    std::array<int, 2> minMaxAtIndex(int row) const;
    std::array<int, 2> minMaxS() const { return minMaxAtIndex(kRowSaturation); }
    std::array<int, 2> minMaxV() const { return minMaxAtIndex(kRowValue); }
    // The largest count of the red, green, blue and alpha rows.
    std::array<uint32_t, 4> maxCountRGBA() const;
    // The largest red + green + blue count of one bin.
    uint64_t maxCountRGBSum() const;

    // A bar picture of the size in pixels (each side truncated), one bar per bin, bottom-aligned,
    // its height the bin's count over the largest of its kind. Occupied bins averaging 0.1 of the
    // height or less are stretched to average 0.15, bars clamped at full height. The bars are grey,
    // red, green, blue or grey by type, or dark grey whatever the type. A type outside 1 … 5, or a
    // histogram with nothing counted, gives a transparent picture.
    TavBitmapImage imageWithSizeTypeDark(TavSize size, int type, bool dark, double scale = exif::screenScale()) const;

    // Releases the table.
    void cleanup();

private:
    TavHistogram() = default;
    // One row of the table; zeros once cleaned up.
    std::array<uint32_t, 256> rowCounts(int row) const;
    // Red + green + blue of every bin.
    std::array<uint64_t, 256> rgbSums() const;

    std::shared_ptr<TavStorage2> m_storage;
};
