#include "engine/text/TavTextLayer.h"

#include "engine/layers/TavKeptDictionary.h"
#include "engine/layers/TavLayerImage.h"
#include "platform/TavUndoManager.h"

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

void TavTextLayer::resetTransform()
{
    const QTransform plain = QTransform::fromTranslate(transform().dx(), transform().dy());
    if (transform() != plain) setTransformWithUndo(plain);
}

void TavTextLayer::setTransformWithUndo(const QTransform& matrix)
{
    const auto owner = image();
    if (const auto manager = owner ? owner->undoManager() : nullptr) {
        manager->registerUndoWithTargetHandler(std::static_pointer_cast<TavTextLayer>(self()),
                                               [previous = transform()](const std::shared_ptr<TavTextLayer>& layer) {
                                                   layer->setTransformWithUndo(previous);
                                               });
    }
    setTransform(matrix);
    invalidateContentBounds();
    dirtyNodes();
}
