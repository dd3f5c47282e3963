/*
 * Copies the export's header values and gathers the records of its layer builders into one
 * document.
 */
#include "engine/storage/QVPhotoshopDocumentBuilder.h"

#include <algorithm>

QVPhotoshopDocument QVPhotoshopDocumentBuilder::createDocument() const
{
    QVPhotoshopDocument document;
    document.height = height;
    document.width = width;
    document.numberOfChannelsInImage = numberOfChannelsInImage;
    document.depth = depth;
    document.colorMode = colorMode;
    document.resolution = resolution;
    document.colorProfileData = colorProfileData;
    for (const QVLayerBuilder::Ptr& builder : layerBuilders) document.layers.append(builder->createLayers());
    // Reversing the whole list also flips the records within each builder's output, so a builder
    // must return its own topmost first.
    std::reverse(document.layers.begin(), document.layers.end());
    return document;
}
