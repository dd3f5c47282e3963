/*
 * Builds the selection facade around an image it holds only weakly, so image() answers null once
 * the document is gone; a dictionary is kept only when one is passed.
 */
#include "engine/layers/TavImageSelect.h"

std::shared_ptr<TavImageSelect> TavImageSelect::createWithImage(const std::shared_ptr<TavLayerImage>& image)
{
    std::shared_ptr<TavImageSelect> select(new TavImageSelect);
    select->m_image = image;
    return select;
}

std::shared_ptr<TavImageSelect> TavImageSelect::createWithDictionaryImage(const QVariantMap& dictionary,
                                                                          const std::shared_ptr<TavLayerImage>& image)
{
    auto select = createWithImage(image);
    select->m_dictionary = dictionary;
    return select;
}
