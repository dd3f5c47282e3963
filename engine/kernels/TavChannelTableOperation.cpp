/*
 * Replaces a per-channel formula by table look-ups. prepareCPURows() must succeed before
 * processCPURow() runs: it evaluates channelValue() for the 256 values of each channel and joins
 * the results into pair tables, which the rows then only read.
 */
#include "engine/kernels/TavChannelTableOperation.h"

#include "engine/kernels/TavColorTermRows.h"
#include "engine/kernels/TavKernelRows.h"

#include <cmath>
#include <cstring>

bool TavChannelTableOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

float TavChannelTableOperation::sinusLowLinear(float w)
{
    const float s = std::sin(1.5f * 3.14159f * w);
    // Both branches give 1 where they meet at w = 1/3; the second maps the sine's fall from 1 to
    // -1 onto 1 to 0.
    return 0.75f * w < 0.25f ? s : 0.5f + 0.5f * s;
}

bool TavChannelTableOperation::prepareCPURows()
{
    if (readParameters()) invalidateTables();
    if (!prepareChannelValues()) return false;
    // Asked before the early return, so it is current even when the tables are kept.
    m_preservesLuminosity = preservesLuminosity();
    if (m_tablesCurrent && m_tables) return true;
    std::array<std::array<uint8_t, 256>, 4> channels;
    for (int channel = 0; channel < 4; ++channel)
        for (int value = 0; value < 256; ++value) {
            const float result = channelValue(channel, TavUnorm8::toFloat(uint8_t(value)));
            // A value that is not a number is stored as 0, as the GL stores it.
            channels[size_t(channel)][size_t(value)] = TavUnorm8::fromFloat(std::isnan(result) ? 0.0f : result);
        }
    if (!m_tables) m_tables = std::make_unique<PairTables>();
    for (size_t first = 0; first < 256; ++first)
        for (size_t second = 0; second < 256; ++second) {
            // Red 10 and green 2 share index 2 * 256 + 10 = 522, whose entry holds both results.
            m_tables->low[second << 8 | first] = uint16_t(channels[0][first] | channels[1][second] << 8);
            m_tables->high[second << 8 | first] = uint16_t(channels[2][first] | channels[3][second] << 8);
        }
    m_tablesCurrent = true;
    return true;
}

void TavChannelTableOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    TavKernelRows::forAreaOfRow(pass, y, [&tables = *m_tables](const uint8_t* in, uint8_t* out, int count) {
        // A pixel read and written as one word.
        for (int x = 0; x < count; ++x, in += 4, out += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, in, sizeof pixel);
            // The low half holds red and green only where the low byte comes first in memory.
            pixel = uint32_t(tables.low[pixel & 0xffffu]) | uint32_t(tables.high[pixel >> 16]) << 16;
            std::memcpy(out, &pixel, sizeof pixel);
        }
    });
    if (!m_preservesLuminosity) return;
    // The target row now holds the tables' colours, beside the source's.
    TavKernelRows::forAreaOfRow(pass, y, [](const uint8_t* in, uint8_t* out, int count) {
        // Colours are corrected against the source pixel, while alpha stays as the table gave it.
        TavPixelWords::mapPixels(in, out, out, count, [](TavPixelWords::Words original, TavPixelWords::Words tabled) {
            using namespace colorterms;
            return pixelsOf(preservedLuminosity(colorsOf(original), colorsOf(tabled)), TavPixelWords::alpha(tabled));
        });
    });
}
