#pragma once
// A storage's pixels as separate channel planes and PackBits row lengths, the form in which
// layered documents are written. A channel is one byte position within an 8-bit pixel.

#include <QByteArray>

#include <cstdint>

class TavStorage2;

class TavStorageChannels {
public:
    // Every channel's W × H plane, channel 0 first; empty for no pixels or a format wider than 8
    // bits per sample.
    static QByteArray separatedChannelsData(TavStorage2& storage);
    // The plane of one channel; empty as above or for a channel the format does not have.
    static QByteArray dataForChannel(TavStorage2& storage, unsigned channel);
    // Writes the PackBits length of every row as big-endian 16-bit numbers to table (when given):
    // all rows of channel 0 first, then channel 1 and so on, or only the given channel; channel -1
    // means every channel. Answers the sum of the lengths.
    static uint32_t calculateRowLengthsChannel(TavStorage2& storage, uint8_t* table, int channel);
    static uint16_t calculateRowLengthForRowChannel(TavStorage2& storage, int row, int channel);
};
