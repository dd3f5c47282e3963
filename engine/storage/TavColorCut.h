#pragma once
// Median-cut palettes of an RGBA 8-bit storage. At creation the storage's colours are counted at
// 7 bits per channel (alpha ignored) into a histogram; each palette then cuts the colour cube
// into boxes, always splitting the box of largest volume at the middle of its longest channel,
// and answers the count-weighted mean colour of each box (opaque; 7-bit values widened by one
// bit, so 255 comes back as 254). Palettes of different sizes reuse the histogram.

#include "platform/TavColor.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class TavStorage2;

// A run of entries of the distinct-colour list (inclusive) and its extent in 7-bit channels.
struct TavColorBox {
    int32_t lower = 0;
    int32_t upper = 0;
    int32_t count = 0;
    int32_t rMin = 0, rMax = 0, gMin = 0, gMax = 0, bMin = 0, bMax = 0;

    int64_t volume() const { return int64_t(rMax - rMin + 1) * (gMax - gMin + 1) * (bMax - bMin + 1); }
};

class TavColorCut {
public:
    // The storage must be RGBA 8-bit; it is read (locked for reading if need be) only here.
    static std::shared_ptr<TavColorCut> createWithStorage(TavStorage2& storage);

    // n colours when n is below the number of distinct colours, else every distinct colour;
    // empty for n below 1.
    QList<TavColor> generatePallete(int n);
    // One colour per box made, at most n.
    QList<TavColor> quantizeColors(int n);

    static constexpr int histogramCount() { return 1 << 21; }
    int distinctColorCount() const { return int(m_colors.size()); }

    // Colour words: r7 << 14 | g7 << 7 | b7 of the pixel's 8-bit channels shifted right by one.
    static uint32_t pixelToWord(uint32_t pixel);
    static uint32_t wordToPixel(uint32_t word);
    static uint32_t rgbToPixelRGB(uint32_t r7, uint32_t g7, uint32_t b7);
    static uint32_t redFromWord(uint32_t word) { return (word >> 14) & 127; }
    static uint32_t greenFromWord(uint32_t word) { return (word >> 7) & 127; }
    static uint32_t blueFromWord(uint32_t word) { return word & 127; }
    static uint32_t changeBitWidthSourceBitsTargetBits(uint32_t value, int sourceBits, int targetBits);

private:
    TavColorCut() = default;
    void prepareHistogram(TavStorage2& storage);
    void prepareDistinctColorsArray();

    TavColorBox createColorBoxWithLowerAndUpper(int lower, int upper) const;
    void fitBox(TavColorBox& box) const;
    static bool canSplitBox(const TavColorBox& box) { return box.upper > box.lower; }
    // 1 red, 2 green, 3 blue; ties go to red, then green.
    static int longestChannel(const TavColorBox& box);
    int splitPoint(const TavColorBox& box, int channel);
    // Cuts the box at its split point: the box keeps the lower part, the upper part is answered.
    TavColorBox splitBox(TavColorBox& box);
    // Swaps the channel's field with red in every word of the run (its own inverse).
    void modifyChannelsOrderLowerIndexUpperIndex(int channel, int lower, int upper);
    void sortColorsWithLowerIndexUpperIndex(int lower, int upper);
    // The same order for a long run, without swapping channels; false for a short run.
    bool radixSortRunByChannel(int lower, int upper, int channel);
    static void sortBoxesByVolumeCount(std::vector<TavColorBox>& boxes);
    TavColor averageColorInBox(const TavColorBox& box) const;

    std::vector<uint64_t> m_histogram;
    std::vector<uint32_t> m_colors;
    // The second buffer of the long runs' sort.
    std::vector<uint32_t> m_sortScratch;
};
