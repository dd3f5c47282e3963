#include "engine/text/TavTextLayer.h"

#include "engine/layers/TavKeptDictionary.h"

namespace {
const bool tavTextLayerRegistered = TavMerger::registerType(QStringLiteral("text"), &TavTextLayer::newEmpty);
}

TavMerger::Ptr TavTextLayer::newEmpty()
{
    return Ptr(new TavTextLayer);
}

void TavTextLayer::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavContentMerger::initWithDictionaryImage(dictionary, image);
    m_keptDictionary = dictionary;
}

void TavTextLayer::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavContentMerger::copyFrom(source, image);
    m_keptDictionary = static_cast<const TavTextLayer&>(source).m_keptDictionary;
}

QVariantMap TavTextLayer::dictionaryValue()
{
    return TavKeptDictionary::merged(m_keptDictionary, TavContentMerger::dictionaryValue());
}
