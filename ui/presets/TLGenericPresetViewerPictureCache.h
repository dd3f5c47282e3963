#pragma once
// The cell pictures of one preset viewer re-expressed in colour profiles, kept per profile name: a
// cell drawn again, or drawn for another document in a profile already seen, shows the kept
// picture instead of converting the preset's thumbnail once more (into a CMYK profile that is a
// colour transform of every pixel). A kept picture counts only while the preset's thumbnail is the
// very picture it was made from; the least recently used go first once the kept pictures pass the
// size limit. Main thread only.

#include "util/TavBitmapImage.h"

#include <QCache>
#include <QPair>
#include <QString>

class QColorSpace;
class TavPresetItem;

class TLGenericPresetViewerPictureCache {
public:
    // Kept pictures, in KiB.
    static constexpr qsizetype kMaximumKiB = 32 * 1024;

    // The preset's picture (its thumbnail or big thumbnail) expressed in the profile of the name,
    // whose colour space is given.
    TavBitmapImage pictureInProfile(const TavPresetItem& item, const TavBitmapImage& picture, const QString& profileName,
                                    const QColorSpace& space);

private:
    struct Entry {
        qint64 pictureKey = 0;
        double pictureScale = 1;
        TavBitmapImage converted;
    };
    using Key = QPair<QString, quintptr>;
    QCache<Key, Entry> m_pictures{kMaximumKiB};
};
