/*
 * Ties the bitmap's device pixel ratio to the scale and derives the sizes from both.
 */
#include "util/TavBitmapImage.h"

#include <utility>

// A NaN scale fails the test too and becomes 1.
TavBitmapImage::TavBitmapImage(QImage bitmap, double scale) : m_bitmap(std::move(bitmap)), m_scale(scale > 0 ? scale : 1)
{
    m_bitmap.setDevicePixelRatio(m_scale);
}

QSizeF TavBitmapImage::sizeInPoints() const
{
    return QSizeF(m_bitmap.width() / m_scale, m_bitmap.height() / m_scale);
}

qsizetype TavBitmapImage::sizeInBytes() const { return m_bitmap.bytesPerLine() * qsizetype(m_bitmap.height()); }
