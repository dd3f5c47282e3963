/*
 * Counts a storage's pixels by 21-bit colour word, lists the words that occur, and cuts that list
 * into boxes whose mean colours form a palette. A box is only a range of indices into m_colors: a
 * split sorts that range in place and divides it, so the ranges of the other boxes stay valid. The
 * words also index m_histogram, so their channel order must be intact whenever a box is fitted or
 * averaged. Cutting rearranges m_colors and writes m_sortScratch, so palette calls on one object
 * must not overlap.
 */
#include "engine/storage/TavColorCut.h"

#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

std::shared_ptr<TavColorCut> TavColorCut::createWithStorage(TavStorage2& storage)
{
    std::shared_ptr<TavColorCut> cut(new TavColorCut);
    // The list of distinct colours is read off the histogram, so the counting has to come first.
    cut->prepareHistogram(storage);
    cut->prepareDistinctColorsArray();
    return cut;
}

uint32_t TavColorCut::pixelToWord(uint32_t pixel)
{
    // Red sits in the pixel's low byte. Channels 255, 128, 3 become 127, 64, 1 and the word 127 <<
    // 14 | 64 << 7 | 1 = 2088961, within the histogram's 2097152 entries.
    return rgbToPixelRGB((pixel & 255) >> 1, ((pixel >> 8) & 255) >> 1, ((pixel >> 16) & 255) >> 1) & 0x1FFFFFu;
}

uint32_t TavColorCut::rgbToPixelRGB(uint32_t r7, uint32_t g7, uint32_t b7) { return r7 << 14 | g7 << 7 | b7; }

uint32_t TavColorCut::wordToPixel(uint32_t word)
{
    return redFromWord(word) << 1 | greenFromWord(word) << 9 | blueFromWord(word) << 17;
}

uint32_t TavColorCut::changeBitWidthSourceBitsTargetBits(uint32_t value, int sourceBits, int targetBits)
{
    const uint32_t shifted = targetBits > sourceBits ? value << (targetBits - sourceBits) : value >> (sourceBits - targetBits);
    // Shifting 1u by 32 would be undefined, so a full-width target skips the mask. Widening leaves
    // zeros in the low bits: 127 taken from 7 to 8 bits gives 254.
    return targetBits >= 32 ? shifted : shifted & ((1u << targetBits) - 1);
}

void TavColorCut::prepareHistogram(TavStorage2& storage)
{
    m_histogram.assign(size_t(histogramCount()), 0);
    // Another format, or a lock without pixels, leaves the counts at zero; the distinct list is
    // then empty and so is every palette.
    if (storage.format() != 5) return;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return;
    const TavNearestSampler sampler(storage);
    for (int y = 0; y < storage.height(); ++y)
        for (int x = 0; x < storage.width(); ++x) ++m_histogram[pixelToWord(sampler.getPixelAt(x, y))];
}

void TavColorCut::prepareDistinctColorsArray()
{
    m_colors.clear();
    for (uint32_t word = 0; word < uint32_t(histogramCount()); ++word)
        if (m_histogram[word] != 0) m_colors.push_back(word);
}

QList<TavColor> TavColorCut::generatePallete(int n)
{
    if (n < 1) return {};
    if (n < distinctColorCount()) return quantizeColors(n);
    QList<TavColor> palette;
    // The colours come in the list's present order: ascending at first, rearranged once
    // quantizeColors has cut it.
    for (const uint32_t word : m_colors)
        palette.append(TavColor((redFromWord(word) << 1) / 255.0, (greenFromWord(word) << 1) / 255.0,
                                (blueFromWord(word) << 1) / 255.0, 1.0));
    return palette;
}

QList<TavColor> TavColorCut::quantizeColors(int n)
{
    if (n < 1 || m_colors.empty()) return {};
    std::vector<TavColorBox> boxes{createColorBoxWithLowerAndUpper(0, distinctColorCount() - 1)};
    for (int i = 1; i < n; ++i) {
        // A copy, because erasing the front element would invalidate a reference to it; splitBox
        // then shrinks the copy to the lower part.
        TavColorBox head = boxes.front();
        // The front box has the largest volume. If it holds a single colour its volume is 1, so
        // every other box holds one colour too and nothing is left to cut.
        if (!canSplitBox(head)) break;
        boxes.erase(boxes.begin());
        const TavColorBox upper = splitBox(head);
        boxes.push_back(head);
        boxes.push_back(upper);
        sortBoxesByVolumeCount(boxes);
    }
    QList<TavColor> palette;
    for (const TavColorBox& box : boxes) palette.append(averageColorInBox(box));
    return palette;
}

TavColorBox TavColorCut::createColorBoxWithLowerAndUpper(int lower, int upper) const
{
    TavColorBox box;
    box.lower = lower;
    box.upper = upper;
    fitBox(box);
    return box;
}

void TavColorCut::fitBox(TavColorBox& box) const
{
    uint64_t count = 0;
    int32_t rMin = 255, rMax = 0, gMin = 255, gMax = 0, bMin = 255, bMax = 0;
    for (int i = box.lower; i <= box.upper; ++i) {
        const uint32_t word = m_colors[size_t(i)];
        count += m_histogram[word];
        const int32_t r = int32_t(redFromWord(word)), g = int32_t(greenFromWord(word)), b = int32_t(blueFromWord(word));
        rMin = std::min(rMin, r), rMax = std::max(rMax, r);
        gMin = std::min(gMin, g), gMax = std::max(gMax, g);
        bMin = std::min(bMin, b), bMax = std::max(bMax, b);
    }
    box.count = int32_t(std::min<uint64_t>(count, INT32_MAX));
    box.rMin = rMin, box.rMax = rMax, box.gMin = gMin, box.gMax = gMax, box.bMin = bMin, box.bMax = bMax;
}

int TavColorCut::longestChannel(const TavColorBox& box)
{
    const int r = box.rMax - box.rMin, g = box.gMax - box.gMin, b = box.bMax - box.bMin;
    if (r >= g && r >= b) return 1;
    return g >= b ? 2 : 3;
}

void TavColorCut::modifyChannelsOrderLowerIndexUpperIndex(int channel, int lower, int upper)
{
    if (channel == 1) return;
    for (int i = lower; i <= upper; ++i) {
        const uint32_t w = m_colors[size_t(i)];
        const uint32_t r = redFromWord(w), g = greenFromWord(w), b = blueFromWord(w);
        m_colors[size_t(i)] = channel == 2 ? rgbToPixelRGB(g, r, b) : rgbToPixelRGB(b, g, r);
    }
}

void TavColorCut::sortColorsWithLowerIndexUpperIndex(int lower, int upper)
{
    std::sort(m_colors.begin() + lower, m_colors.begin() + upper + 1);
}

bool TavColorCut::radixSortRunByChannel(int lower, int upper, int channel)
{
    const size_t count = size_t(upper - lower + 1);
    // Long runs are most of a photo's cut: three counting passes over the 7-bit channels, the
    // chosen channel last, order them as the swapped words would sort, in linear time.
    constexpr size_t kRadixFrom = 4096;
    if (count < kRadixFrom) return false;
    // The word's bit offsets of the channels, least significant key first.
    const std::array<int, 3> shifts = channel == 1 ? std::array<int, 3>{0, 7, 14} : channel == 2 ? std::array<int, 3>{0, 14, 7}
                                                                                                 : std::array<int, 3>{14, 7, 0};
    m_sortScratch.resize(count);
    uint32_t* from = m_colors.data() + lower;
    uint32_t* to = m_sortScratch.data();
    for (const int shift : shifts) {
        std::array<size_t, 129> offsets{};
        // Counting one slot up makes the running sum leave in offsets[d] the number of entries
        // with smaller digits, which is where the first d belongs: digits 0, 0, 1 give offsets 0,
        // 2, 3. Placing entries front to back keeps equal digits in order, which the later passes
        // rely on.
        for (size_t i = 0; i < count; ++i) ++offsets[((from[i] >> shift) & 127) + 1];
        for (size_t digit = 1; digit < offsets.size(); ++digit) offsets[digit] += offsets[digit - 1];
        for (size_t i = 0; i < count; ++i) to[offsets[(from[i] >> shift) & 127]++] = from[i];
        std::swap(from, to);
    }
    // An odd number of passes leaves the order in the scratch buffer.
    std::copy(from, from + count, m_colors.begin() + lower);
    return true;
}

int TavColorCut::splitPoint(const TavColorBox& box, int channel)
{
    // Order the run by the chosen channel first.
    if (!radixSortRunByChannel(box.lower, box.upper, channel)) {
        // The swap puts the chosen channel in the top bits, so a plain integer sort orders by it.
        // The second swap must follow before fitBox uses the words as histogram indices.
        modifyChannelsOrderLowerIndexUpperIndex(channel, box.lower, box.upper);
        sortColorsWithLowerIndexUpperIndex(box.lower, box.upper);
        modifyChannelsOrderLowerIndexUpperIndex(channel, box.lower, box.upper);
    }
    const auto value = [channel](uint32_t w) {
        return int32_t(channel == 1 ? redFromWord(w) : channel == 2 ? greenFromWord(w) : blueFromWord(w));
    };
    const int32_t mid = channel == 1 ? (box.rMin + box.rMax) / 2 : channel == 2 ? (box.gMin + box.gMax) / 2
                                                                               : (box.bMin + box.bMax) / 2;
    // The first entry at or past the middle still goes to the lower part: reds 10, 20, 90, 100
    // have the middle 55 and split after 90. Stopping before box.upper keeps the upper part from
    // being empty; with 10, 20, 100 no earlier entry reaches 55, so only the 10 is split off.
    for (int i = box.lower; i < box.upper; ++i)
        if (value(m_colors[size_t(i)]) >= mid) return i;
    return box.lower;
}

TavColorBox TavColorCut::splitBox(TavColorBox& box)
{
    const int s = splitPoint(box, longestChannel(box));
    const TavColorBox upper = createColorBoxWithLowerAndUpper(s + 1, box.upper);
    box.upper = s;
    fitBox(box);
    return upper;
}

void TavColorCut::sortBoxesByVolumeCount(std::vector<TavColorBox>& boxes)
{
    std::sort(boxes.begin(), boxes.end(), [](const TavColorBox& a, const TavColorBox& b) { return a.volume() > b.volume(); });
}

TavColor TavColorCut::averageColorInBox(const TavColorBox& box) const
{
    double r = 0, g = 0, b = 0, count = 0;
    for (int i = box.lower; i <= box.upper; ++i) {
        const uint32_t word = m_colors[size_t(i)];
        const double n = double(m_histogram[word]);
        r += redFromWord(word) * n;
        g += greenFromWord(word) * n;
        b += blueFromWord(word) * n;
        count += n;
    }
    // The count is above zero because listed words occur at least once. Reds 10 (three pixels) and
    // 13 (one) average 10.75, round to 11 and widen to 22 / 255.
    const auto widen = [count](double sum) { return double(std::lround(sum / count) << 1) / 255.0; };
    return {widen(r), widen(g), widen(b), 1.0};
}
