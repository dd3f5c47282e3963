#pragma once
// Counts of an 8-bit RGBA picture's values, optionally only where a mask is above 0: 256 bins
// each for red, green, blue, alpha, saturation and value (the largest of red, green and blue).
// Saturation is round(255 · (max − min) / max), counted only for pixels whose max − min exceeds
// 10. The counts live as 32-bit integers in a 256 × 6 storage of one 4-byte cell per pixel:
// column = bin, row = histogram. The count is split over the cores; everything else runs on the
// calling thread.

#include <array>
#include <memory>

class TavStorage2;

class TavHistogram {
public:
    enum Row { kRowRed, kRowGreen, kRowBlue, kRowAlpha, kRowSaturation, kRowValue, kRowCount };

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

    // Releases the table.
    void cleanup();

private:
    TavHistogram() = default;

    std::shared_ptr<TavStorage2> m_storage;
};
