/*
 * Builds a transparent buffer that covers both a layer and the canvas, and links it back to that
 * layer.
 */
#include "engine/layers/TavAuxDrawable.h"

#include "platform/TavColor.h"

std::shared_ptr<TavAuxDrawable> TavAuxDrawable::createWithImageMergerFormat(const ImagePtr& image,
                                                                            const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    auto drawable = createWithImageRectColorFormat<TavAuxDrawable>(image, rectForImageMerger(image, merger), TavColor::clear(), format);
    // The link is weak, so the buffer does not keep its layer alive.
    drawable->m_merger = merger;
    return drawable;
}

QString TavAuxDrawable::description() const
{
    return descriptionOfKind(QStringLiteral("AuxDrawable"));
}

TavRect TavAuxDrawable::rectForImageMerger(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger)
{
    const TavSize size = image ? image->size() : TavSize();
    const TavRect layerRect = merger ? merger->rectInDocumentSpace() : TavRect();
    // A layer at x -20, 50 wide, on a canvas 100 wide gives x -20, width 120.
    return layerRect.unionWith(TavRect(0, 0, size.width, size.height));
}
