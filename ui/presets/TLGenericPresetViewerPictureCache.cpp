#include "ui/presets/TLGenericPresetViewerPictureCache.h"

#include "util/TavImageAdditions.h"

#include <QColorSpace>

#include <algorithm>

TavBitmapImage TLGenericPresetViewerPictureCache::pictureInProfile(const TavPresetItem& item, const TavBitmapImage& picture,
                                                                   const QString& profileName, const QColorSpace& space)
{
    if (picture.isNull()) return picture;
    // The item's address names it only together with the picture's key: a new item at the same
    // address brings a picture of its own.
    const Key key(profileName, reinterpret_cast<quintptr>(&item));
    const qint64 pictureKey = picture.bitmap().cacheKey();
    if (const Entry* kept = m_pictures.object(key); kept && kept->pictureKey == pictureKey && kept->pictureScale == picture.scale())
        return kept->converted;
    auto* entry = new Entry{pictureKey, picture.scale(), exif::imageByAssigningColorSpaceSrgbOutput(picture, space.iccProfile(), false)};
    const TavBitmapImage converted = entry->converted;
    m_pictures.insert(key, entry, std::max<qsizetype>(1, converted.sizeInBytes() / 1024));
    return converted;
}
