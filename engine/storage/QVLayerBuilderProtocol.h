#pragma once
// The pixel source a Photoshop layer, mask or composite is written from: planar 8-bit channel
// bytes and the PackBits row lengths of each channel, pulled while the file is written so that
// the pixels are never copied into the document model.

#include <QByteArray>

#include <cstdint>
#include <memory>

class QVLayerBuilderProtocol {
public:
    virtual ~QVLayerBuilderProtocol() = default;

    // Every channel's width × height plane, channel 0 first; empty for no pixels.
    virtual QByteArray separatedChannelsData() = 0;
    // The plane of one channel; empty for no pixels.
    virtual QByteArray dataForChannel(unsigned channel) = 0;
    // Stores each row's PackBits length as a big-endian 16-bit number into table (when given),
    // for one channel or, with -1, every channel one after the other; answers the sum.
    virtual uint32_t calculateRowLengthsChannel(uint8_t* table, int channel) = 0;
    // Keeps the pixels at hand while the answer lives, so that the requests for one layer's
    // channels fetch them once instead of once per channel; nothing to hold by default.
    virtual std::shared_ptr<void> holdPixelsForReading() { return nullptr; }
};
