#pragma once
// Rendered thumbnails of one document's picture, one per pixel size, so that the document strip
// redraws its entries without rendering the picture again. The document marks the cache stale
// whenever the picture may have changed; the entries go at the next request.

#include "platform/TavGeometry.h"

#include <QCache>
#include <QImage>
#include <QPair>

// What the cache renders from: the flattened picture at exactly a pixel size.
class TLThumbnailSource {
public:
    virtual ~TLThumbnailSource() = default;
    // A null image for a zero width or height.
    virtual QImage getOSImageWithExactSizeMaxScaleFill(const TavSize& pixelSize, double maxScale, bool fill) = 0;
};

class TLDocumentThumbnailCache {
public:
    // No practical limit on the scale of a thumbnail.
    static constexpr double kMaxScale = 999999.9;

    // The thumbnail of the size in points at the primary screen's device-pixel ratio, or at the
    // given ratio; a null image when nothing could be rendered.
    QImage thumbnailOfSize(TLThumbnailSource& source, const TavSize& size);
    QImage thumbnailOfSizeScale(TLThumbnailSource& source, const TavSize& size, double backingScale);

    // Every entry is stale; they are dropped at the next request.
    void invalidateThumbnails() { m_invalidateThumbnails = true; }
    bool shouldInvalidateThumbnails() const { return m_invalidateThumbnails; }
    void setInvalidateThumbnails(bool invalidate) { m_invalidateThumbnails = invalidate; }
    int count() const { return int(m_cache.count()); }

    static double primaryScreenBackingScale();

private:
    using Key = QPair<int, int>;
    QCache<Key, QImage> m_cache{64};
    bool m_invalidateThumbnails = false;
};
