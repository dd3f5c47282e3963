#include "engine/features/TavGuidelines.h"

namespace {
// Documents make their guides through the image floor's factory.
std::shared_ptr<TavImageGuides> guidesForImage(const std::optional<QVariantMap>& dictionary, const std::shared_ptr<TavImage3>& image)
{
    return dictionary ? TavGuidelines::createWithDictionaryImage(*dictionary, image) : TavGuidelines::createWithImage(image);
}
const bool installed = (TavImageGuides::setFactory(&guidesForImage), true);
}  // namespace

std::shared_ptr<TavGuidelines> TavGuidelines::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavGuidelines> guidelines(new TavGuidelines);
    guidelines->m_image = image;
    return guidelines;
}

std::shared_ptr<TavGuidelines> TavGuidelines::createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image)
{
    auto guidelines = createWithImage(image);
    guidelines->m_dictionary = dictionary;
    return guidelines;
}

void TavGuidelines::updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo)
{
    (void)undo;
    m_dictionary = dictionary;
}
