/*
 * Exports the storage as a QImage kept in m_cgImage; the old image is dropped first, so an export
 * without one leaves none.
 */
#include "engine/storage/TavStorage2.h"

#include "engine/storage/TavStorageImages.h"

#include <QImage>

void TavStorage2::attachCGImage()
{
    detachCGImage();
    const TavStorageImage exported = TavStorageImages::getCGImageWithColorSpaceTransparency(*this, QByteArray(), false);
    if (const QImage* image = std::get_if<QImage>(&exported)) m_cgImage = std::make_shared<const QImage>(*image);
}

void TavStorage2::detachCGImage() { m_cgImage.reset(); }
