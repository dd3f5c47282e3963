// The typing session: typing into the active text layer, committing what was typed as one undo
// step that also renames the layer after its text, and telling the text tool's options bar that
// editing ended.

#include "engine/image/sessions/TavImageSessions.h"

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavTypingLayer.h"
#include "platform/TavNotificationCenter.h"

namespace {

// The active text layer as the session types into it; null without one.
std::shared_ptr<TavTypingLayer> typingLayer(const TavImage3::MergerPtr& textLayer)
{
    return std::dynamic_pointer_cast<TavTypingLayer>(textLayer);
}

}  // namespace

void TavImageSessions::startTyping()
{
    m_image.m_typing = true;
    if (const auto layer = typingLayer(m_image.layers().textTypeActiveLayer())) layer->updateTyping();
}

void TavImageSessions::startTypingAtLocation(TavPoint) { startTyping(); }

void TavImageSessions::applyTypingWithUndoTitle(const QString& title)
{
    startTypingStartingOrEnding();
    const MergerPtr textLayer = m_image.layers().textTypeActiveLayer();
    // The text and the rename are one step under the caller's title; naming the step before the
    // group closes keeps an empty commit from renaming the step below it.
    m_image.runUndoStep(title, true, "TavImage3::applyTypingWithUndoTitle", [&] {
        const auto layer = typingLayer(textLayer);
        if (!layer) return;
        layer->applyTypingWithUndoTitle(title);
        textLayer->renameTo(layerNameFromString(layer->string()));
    });
    endTypingStartingOrEnding();
}

QString TavImageSessions::layerNameFromString(const QString& text)
{
    QString name = text;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (name.size() <= kMaxLayerNameFromStringLength) return name;
    name.truncate(kMaxLayerNameFromStringLength);
    // A cut inside a surrogate pair would leave half a character in the name (and so in the
    // document and its exports).
    if (name.back().isHighSurrogate()) name.chop(1);
    return name;
}

void TavImageSessions::endTyping()
{
    m_image.m_typing = false;
    startTypingStartingOrEnding();
    if (const auto layer = typingLayer(m_image.layers().textTypeActiveLayer())) {
        layer->updateTransformFromTypingOffset();
        layer->updateTyping();
    }
    TavNotificationCenter::defaultCenter()->postNotificationName(TavTextToolEndEditingRequest);
    endTypingStartingOrEnding();
}

TavImage3::MergerPtr TavImageSessions::addTextLayerWithStringOrigin(const QVariantMap& textJSON, TavPoint origin)
{
    if (m_image.layers().isAddingRefused()) return nullptr;
    const MergerPtr layer = TavTypingLayer::makeWithImageTextOrigin(m_image.shared_from_this(), textJSON, origin);
    const auto typing = typingLayer(layer);
    if (!typing) return nullptr;
    layer->setName(layerNameFromString(typing->string()));
    m_image.layers().addMergerUndoTitle(layer, kAddTextLayerStepName);
    return layer;
}

TavImage3::MergerPtr TavImageSessions::addTextLayerAndStartTypingWithStringOrigin(const QVariantMap& textJSON, TavPoint origin)
{
    const MergerPtr layer = addTextLayerWithStringOrigin(textJSON, origin);
    startTyping();
    return layer;
}
