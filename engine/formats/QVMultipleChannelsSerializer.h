#pragma once
// Planar channels joined into one block of interleaved pixels.

#include <QByteArray>
#include <QList>

class QVMultipleChannelsSerializer {
public:
    // Channel i becomes the i-th sample of every pixel; samples are depth / 8 bytes (8, 16 or 32).
    // There are as many pixels as the first channel holds samples; a shorter channel (one whose
    // data was damaged) gives zeros.
    static QByteArray serializeChannelsWithDepth(const QList<QByteArray>& channels, int depth);
};
