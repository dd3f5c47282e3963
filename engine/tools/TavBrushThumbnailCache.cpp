#include "engine/tools/TavBrushThumbnailCache.h"

#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavImageAdditions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace {

const QString kBrushThumbnailsFolder = QStringLiteral("Brush Thumbnails");
// Separates these thumbnails from those of other versions of the rendering.
constexpr int kThumbnailRenderingVersion = 4;

// The identifier as it may appear in a file name: a UUID as it is, anything else hashed, so that
// no identifier reaches a path and none is the prefix of another's files.
QString identifierToken(const QString& identifier)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (uuid.match(identifier).hasMatch()) return identifier;
    return QString::fromLatin1(QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The folder without creating it: looking for files to delete needs no folder.
QString thumbnailsFolderPath() { return QDir(TavDirectoryUtility::cachesDirectory()).filePath(kBrushThumbnailsFolder); }

QString brushFilePrefix(const TavPresetItem& brush) { return QStringLiteral("Brush_%1_").arg(identifierToken(brush.storedIdentifier())); }

// The file in the folder; empty unless it lies directly inside it.
QString fileInThumbnailsFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty()) return {};
    const QString path = QDir(folder).filePath(fileName);
    return QFileInfo(path).absolutePath() == QDir(folder).absolutePath() ? path : QString();
}

}  // namespace

TavBrushThumbnailCache& TavBrushThumbnailCache::sharedInstance()
{
    // Never destroyed: its preview picture holds storages that must not outlive the storage
    // manager and the GL context at exit.
    static TavBrushThumbnailCache* const cache = new TavBrushThumbnailCache;
    return *cache;
}

QString TavBrushThumbnailCache::brushThumbnailsCacheDirectory()
{
    const QString folder = thumbnailsFolderPath();
    return QDir().mkpath(folder) ? folder : QString();
}

QString TavBrushThumbnailCache::fileNameForBrush(const TavPresetItem& brush, TavSize size, const QString& groupName, bool builtinGroup)
{
    if (brush.storedIdentifier().isEmpty()) return {};
    // One pass: an encoded group name holds "%" sequences of its own.
    return QStringLiteral("%1%2_%3_%4x%5_t0_v%6.png")
        .arg(brushFilePrefix(brush), QString::fromLatin1(QUrl::toPercentEncoding(groupName)), QString::number(builtinGroup ? 1 : 0),
             QString::number(int(size.width)), QString::number(int(size.height)), QString::number(kThumbnailRenderingVersion));
}

QString TavBrushThumbnailCache::cacheURLForBrushWithSize(const TavPresetItem& brush, TavSize size)
{
    if (brush.storedIdentifier().isEmpty()) return {};
    const auto library = TavPresetManager::sharedInstance().brushesContainer();
    if (!library) return {};
    const bool builtin = TavPresetGroup::isURLBuiltin(library->currentGroup()->url());
    return fileInThumbnailsFolder(thumbnailsFolderPath(), fileNameForBrush(brush, size, library->currentGroupName(), builtin));
}

TavBitmapImage TavBrushThumbnailCache::cachedThumbnailForBrushWithSize(const TavPresetItem& brush, TavSize size) const
{
    const QString path = cacheURLForBrushWithSize(brush, size);
    if (path.isEmpty()) return {};
    QImageReader reader(path, "png");
    const QImage image = reader.read();
    return image.isNull() ? TavBitmapImage() : TavBitmapImage(image, exif::screenScale());
}

void TavBrushThumbnailCache::cacheSaveThumbnailForBrushWithImage(const TavPresetItem& brush, const TavBitmapImage& image)
{
    if (image.isNull()) return;
    const QSizeF points = image.sizeInPoints();
    const QString path = cacheURLForBrushWithSize(brush, TavSize(points.width(), points.height()));
    // Only a write needs the folder: a panel full of lookups makes none.
    if (path.isEmpty() || brushThumbnailsCacheDirectory().isEmpty()) return;
    // A failed write leaves no file: the thumbnail is composed again next time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QImageWriter writer(&file, "png");
    if (!writer.write(image.bitmap())) {
        file.cancelWriting();
        return;
    }
    if (file.commit()) knownFileNames().insert(QFileInfo(path).fileName());
}

QSet<QString>& TavBrushThumbnailCache::knownFileNames()
{
    if (!m_knownFileNames) {
        const QStringList names = QDir(thumbnailsFolderPath()).entryList({QStringLiteral("Brush_*")}, QDir::Files);
        m_knownFileNames = QSet<QString>(names.begin(), names.end());
    }
    return *m_knownFileNames;
}

QStringList TavBrushThumbnailCache::cacheAllFilenamesForBrush(const TavPresetItem& brush)
{
    if (brush.storedIdentifier().isEmpty()) return {};
    const QString prefix = brushFilePrefix(brush);
    QStringList names;
    for (const QString& name : knownFileNames())
        if (name.startsWith(prefix)) names.append(name);
    return names;
}

void TavBrushThumbnailCache::cacheInvalidateThumbnailForBrush(const TavPresetItem& brush)
{
    const QString folder = thumbnailsFolderPath();
    for (const QString& name : cacheAllFilenamesForBrush(brush)) {
        knownFileNames().remove(name);
        if (const QString path = fileInThumbnailsFolder(folder, name); !path.isEmpty()) QFile::remove(path);
    }
}

std::shared_ptr<TavImage3> TavBrushThumbnailCache::previewImageWithSize(TavSize size)
{
    if (!m_previewImage || m_previewImage->size() != size) {
        m_previewImage.reset();
        m_previewImage = TavImage3::createForBrushPreviewWithSize(size);
    }
    return m_previewImage;
}
