#pragma once
// The header values of a Photoshop export and its top-level layer builders (topmost first);
// createDocument turns them into the write-ready document, records bottom first.

#include "engine/storage/QVLayerBuilder.h"

class QVPhotoshopDocumentBuilder {
public:
    uint16_t height = 0;
    uint16_t width = 0;
    uint16_t numberOfChannelsInImage = 0;
    uint16_t depth = 0;
    uint32_t colorMode = 0;
    int32_t resolution = 0;
    QVLayerBuilder::List layerBuilders;
    QByteArray colorProfileData;

    QVPhotoshopDocument createDocument() const;
};
