// The thumbnail cache: one rendering per pixel size until the picture changes, nothing stored
// for a zero size, and the backing scale in the key.

#include "model/documents/TLDocumentThumbnailCache.h"

#include <QList>

#include <gtest/gtest.h>

namespace {
// Renders a plain image of the asked size and remembers every request.
class CountingSource : public TLThumbnailSource {
public:
    // Requests are recorded before the size is looked at, so one for an empty size counts as well.
    // The two expectations make any rendering test fail if the cache asks without filling or with
    // another maximum scale.
    QImage getOSImageWithExactSizeMaxScaleFill(const TavSize& pixelSize, double maxScale, bool fill) override
    {
        requests.append(pixelSize);
        EXPECT_TRUE(fill);
        EXPECT_DOUBLE_EQ(maxScale, TLDocumentThumbnailCache::kMaxScale);
        if (pixelSize.width <= 0 || pixelSize.height <= 0) return {};
        QImage image(int(pixelSize.width), int(pixelSize.height), QImage::Format_RGBA8888);
        image.fill(Qt::red);
        return image;
    }
    QList<TavSize> requests;
};
}  // namespace

TEST(TLDocumentThumbnailCache, RendersOncePerSizeUntilInvalidated)
{
    TLDocumentThumbnailCache cache;
    CountingSource source;
    const QImage first = cache.thumbnailOfSizeScale(source, TavSize(40, 40), 1);
    EXPECT_EQ(first.size(), QSize(40, 40));
    EXPECT_EQ(cache.thumbnailOfSizeScale(source, TavSize(40, 40), 1), first);
    // Three calls, two renderings: the repeated 40 × 40 is answered by the stored image.
    cache.thumbnailOfSizeScale(source, TavSize(100, 60), 1);
    EXPECT_EQ(source.requests.size(), 2);
    EXPECT_EQ(cache.count(), 2);

    cache.invalidateThumbnails();
    EXPECT_TRUE(cache.shouldInvalidateThumbnails());
    // Asking for one size clears the flag for the whole cache. The 100 × 60 entry is gone by now
    // too, which is why the count is 1 and its next request is the fourth rendering.
    cache.thumbnailOfSizeScale(source, TavSize(40, 40), 1);
    EXPECT_EQ(source.requests.size(), 3);
    EXPECT_EQ(cache.count(), 1);
    EXPECT_FALSE(cache.shouldInvalidateThumbnails());
    cache.thumbnailOfSizeScale(source, TavSize(100, 60), 1);
    EXPECT_EQ(source.requests.size(), 4);
}

TEST(TLDocumentThumbnailCache, ZeroSizeStoresNothingButClearsTheStaleFlag)
{
    TLDocumentThumbnailCache cache;
    CountingSource source;
    cache.thumbnailOfSizeScale(source, TavSize(40, 40), 1);
    cache.invalidateThumbnails();
    EXPECT_TRUE(cache.thumbnailOfSizeScale(source, TavSize(0, 40), 1).isNull());
    EXPECT_EQ(cache.count(), 0);
    EXPECT_FALSE(cache.shouldInvalidateThumbnails());
    // A null result is not remembered, so the source is asked again: 40 × 40 once and 0 × 40 twice
    // make three requests.
    cache.thumbnailOfSizeScale(source, TavSize(0, 40), 1);
    EXPECT_EQ(source.requests.size(), 3);
}

TEST(TLDocumentThumbnailCache, BackingScaleIsPartOfTheKey)
{
    TLDocumentThumbnailCache cache;
    CountingSource source;
    // The size is given in points and multiplied by the scale before the source sees it: 40 points
    // at 2x ask for 80 pixels.
    EXPECT_EQ(cache.thumbnailOfSizeScale(source, TavSize(40, 40), 2).size(), QSize(80, 80));
    EXPECT_EQ(source.requests.last(), TavSize(80, 80));
    EXPECT_EQ(cache.thumbnailOfSizeScale(source, TavSize(40, 40), 1).size(), QSize(40, 40));
    EXPECT_EQ(source.requests.size(), 2);
    EXPECT_EQ(cache.count(), 2);
    // The 80 × 80 entry answers a 2x request again, and an 80-point request at 1x.
    cache.thumbnailOfSizeScale(source, TavSize(40, 40), 2);
    cache.thumbnailOfSizeScale(source, TavSize(80, 80), 1);
    EXPECT_EQ(source.requests.size(), 2);
}
