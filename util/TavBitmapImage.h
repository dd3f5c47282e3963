#pragma once
// The application's image value: a bitmap (QImage) with a scale, the number of pixels per point.
// Its point size is the pixel size divided by the scale. Copies share the bitmap (QImage is
// implicitly shared), so passing images around is cheap; a default-made image is null.

#include <QImage>
#include <QSizeF>

class TavBitmapImage {
public:
    TavBitmapImage() = default;
    // A bitmap of the given scale (1 when the scale is not positive).
    explicit TavBitmapImage(QImage bitmap, double scale = 1);

    bool isNull() const { return m_bitmap.isNull(); }
    const QImage& bitmap() const { return m_bitmap; }
    double scale() const { return m_scale; }
    QSizeF sizeInPoints() const;
    QSize sizeInPixels() const { return m_bitmap.size(); }
    // Bytes per row times rows of the bitmap.
    qsizetype sizeInBytes() const;
    // The same bitmap (not merely equal pixels).
    bool isSameImage(const TavBitmapImage& other) const { return m_bitmap.cacheKey() == other.m_bitmap.cacheKey() && m_scale == other.m_scale; }

private:
    QImage m_bitmap;
    double m_scale = 1;
};
