#include "engine/layers/TavSelectable.h"

#include "engine/gpu/TavLoadBufferOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"

namespace {
constexpr int kFormatMono8 = 1;
const bool registered = TavMerger::registerType(QStringLiteral("selection"), &TavSelectable::newEmpty);
}  // namespace

TavMerger::Ptr TavSelectable::newEmpty()
{
    return Ptr(new TavSelectable);
}

void TavSelectable::initWithImage(const ImagePtr& image)
{
    TavLoadContentMerger::initWithImage(image);
    setNameQuiet(QStringLiteral("Selection"));
    m_contentNode = TavNode3::createNode();
    m_contentNode->setName(QStringLiteral("Selection Content"));
    m_contentNode->setOperation(TavOperation2::createOperation<TavLoadBufferOperation>());
    m_contentNode->setMipmapBuffer(createContentMipmapBufferWithRectOffsetFormat(canvasRect(), TavPoint(), kFormatMono8));
    updateMipmapBufferRect();
}

void TavSelectable::cleanup()
{
    if (m_contentNode) {
        if (const auto& buffer = m_contentNode->mipmapBuffer()) buffer->cleanup();
        m_contentNode->cleanup();
        m_contentNode.reset();
    }
    TavLoadContentMerger::cleanup();
}
