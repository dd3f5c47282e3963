/*
 * Serves a thumbnail from the cache under its size in device pixels and has the source render it
 * on a miss, so 100 points at ratio 2 and 200 points at ratio 1 share the entry for 200.
 */
#include "model/documents/TLDocumentThumbnailCache.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

double TLDocumentThumbnailCache::primaryScreenBackingScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage TLDocumentThumbnailCache::thumbnailOfSize(TLThumbnailSource& source, const TavSize& size)
{
    return thumbnailOfSizeScale(source, size, primaryScreenBackingScale());
}

QImage TLDocumentThumbnailCache::thumbnailOfSizeScale(TLThumbnailSource& source, const TavSize& size, double backingScale)
{
    const TavSize pixelSize(std::round(size.width * backingScale), std::round(size.height * backingScale));
    const Key key(int(pixelSize.width), int(pixelSize.height));
    if (m_invalidateThumbnails) m_cache.clear();
    if (const QImage* hit = m_cache.object(key)) return *hit;
    QImage rendered = source.getOSImageWithExactSizeMaxScaleFill(pixelSize, kMaxScale, true);
    // Entries cost one each: the cache keeps the 64 sizes asked for last.
    if (!rendered.isNull()) m_cache.insert(key, new QImage(rendered));
    // A stale request has just emptied the cache, so it cannot return early with a hit and does
    // reach this reset.
    m_invalidateThumbnails = false;
    return rendered;
}
