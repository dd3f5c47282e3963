#pragma once
// The brushes library's cache of big brush thumbnails: PNG files in "Brush Thumbnails" of the
// caches folder, one per brush, group context and size, and the one preview picture the sample
// strokes are painted on.
//
// A file is named "Brush_<identifier>_<group>_<builtin>_<W>x<H>_t0_v4.png": the brush's stored
// identifier when it is a UUID, else a hash of it; the name of the brushes library's current group,
// percent-encoded; 1 when that group is a built-in one; the size in points. Identifiers and group
// names come from files, so they never reach a path unencoded, and every path is checked to lie in
// the folder before anything is written or deleted. A brush without a stored identifier has no
// files. The folder is listed once per run and its names kept, since every change of a brush asks
// for its files. Main thread only.

#include "platform/TavGeometry.h"
#include "util/TavBitmapImage.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TavImage3;
class TavPresetItem;

class TavBrushThumbnailCache {
public:
    static TavBrushThumbnailCache& sharedInstance();

    // The folder, created when missing; empty when it cannot be.
    static QString brushThumbnailsCacheDirectory();
    // The file name of the brush's thumbnail of the size in the group context; empty without a
    // stored identifier.
    static QString fileNameForBrush(const TavPresetItem& brush, TavSize size, const QString& groupName, bool builtinGroup);
    // The file of the brush's thumbnail of the size in the brushes library's current group; empty
    // without a stored identifier. Looking it up creates no folder.
    static QString cacheURLForBrushWithSize(const TavPresetItem& brush, TavSize size);

    // The cached image at the screen scale; null when there is none or it cannot be read.
    TavBitmapImage cachedThumbnailForBrushWithSize(const TavPresetItem& brush, TavSize size) const;
    // Writes the image atomically as the file of its own size in points; nothing without a stored
    // identifier or image.
    void cacheSaveThumbnailForBrushWithImage(const TavPresetItem& brush, const TavBitmapImage& image);
    // The names of the brush's files, every size and group.
    QStringList cacheAllFilenamesForBrush(const TavPresetItem& brush);
    void cacheInvalidateThumbnailForBrush(const TavPresetItem& brush);

    // The held preview picture when it has exactly the size (pixels), else a new one of it.
    std::shared_ptr<TavImage3> previewImageWithSize(TavSize size);

private:
    // The names in the folder, listed on first use.
    QSet<QString>& knownFileNames();

    std::optional<QSet<QString>> m_knownFileNames;
    std::shared_ptr<TavImage3> m_previewImage;
};
