/*
 * Prepares image metadata for export, with the resolution taken from a callback that other code
 * installs. The callback sits in one process-wide holder behind a mutex, so it can be installed on
 * one thread and asked on another. Read the profile name from the original metadata, not the
 * prepared copy: preparing removes it in exactly the case where it would be answered.
 */
#include "util/TavExifDictionary.h"

#include <QMutex>

namespace exif {

namespace {

const QString kTIFF = QStringLiteral("{TIFF}");
const QString kExif = QStringLiteral("{Exif}");
const QString kOrientation = QStringLiteral("Orientation");
constexpr int kUpright = 1;

struct ResolutionSource {
    QMutex mutex;
    ActiveImageResolutionSource source;
};

ResolutionSource& resolutionSource()
{
    static ResolutionSource shared;
    return shared;
}

}  // namespace

void setActiveImageResolutionSource(ActiveImageResolutionSource source)
{
    ResolutionSource& shared = resolutionSource();
    const QMutexLocker lock(&shared.mutex);
    shared.source = std::move(source);
}

int imageDPIForActiveImage()
{
    ResolutionSource& shared = resolutionSource();
    ActiveImageResolutionSource source;
    {
        const QMutexLocker lock(&shared.mutex);
        // Copied so that the callback runs with the mutex released; one that installs another
        // source would otherwise deadlock.
        source = shared.source;
    }
    const int resolution = source ? source() : -1;
    return resolution > 0 ? resolution : -1;
}

QVariantMap validateDictionaryWithExifData(const QVariantMap& metadata)
{
    QVariantMap result = metadata;
    result.remove(QStringLiteral("{MakerApple}"));
    if (result.contains(kOrientation)) result.insert(kOrientation, kUpright);
    const int resolution = imageDPIForActiveImage();
    // With an unknown resolution, DPI values already in the metadata stay as they are.
    if (resolution > 0) {
        result.insert(QStringLiteral("DPIHeight"), resolution);
        result.insert(QStringLiteral("DPIWidth"), resolution);
    }
    // A missing "{TIFF}" reads as an empty map, so the result gets one holding at least the
    // software name.
    QVariantMap tiff = result.value(kTIFF).toMap();
    if (resolution > 0) {
        tiff.insert(QStringLiteral("XResolution"), resolution);
        tiff.insert(QStringLiteral("YResolution"), resolution);
    }
    if (tiff.contains(kOrientation)) tiff.insert(kOrientation, kUpright);
    tiff.insert(QStringLiteral("Software"), QStringLiteral("Tavlora"));
    result.insert(kTIFF, tiff);
    if (result.value(kExif).toMap().contains(QStringLiteral("ColorSpace"))) result.remove(QStringLiteral("ProfileName"));
    return result;
}

QString colorProfileNameWithExifData(const QVariantMap& metadata)
{
    if (!metadata.value(kExif).toMap().contains(QStringLiteral("ColorSpace"))) return {};
    return metadata.value(QStringLiteral("ProfileName")).toString();
}

}  // namespace exif
