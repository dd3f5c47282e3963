/*
 * Builds the "Data" and "QuickLook" folders of a document package as a file-wrapper tree in
 * memory. Both wrap methods first take the old folder out of the package and then return the new
 * one unattached, so the caller has to add it or the package is left without that folder. For
 * "Data", the picture's dictionary is checked value by value before it becomes JSON, and layer
 * files are pruned only once that has worked. The thumbnail is encoded here, while preview bytes
 * arrive already encoded.
 */
#include "model/documents/TLDocumentWrapper.h"

#include "model/documents/TLFileFormat.h"
#include "model/documents/TLPackageImage.h"
#include "engine/storage/TavPackageLayout.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavMainThread.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"
#include "util/TavImageEncoders.h"
#include "util/TavParallelPNG.h"
#include "util/TavStringAdditions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<TavFileWrapper> namedFolder(const QString& name)
{
    std::shared_ptr<TavFileWrapper> folder = TavFileWrapper::createDirectoryWithFileWrappers();
    folder->setPreferredFilename(name);
    return folder;
}

std::shared_ptr<TavFileWrapper> namedFile(const QByteArray& bytes, const QString& name)
{
    std::shared_ptr<TavFileWrapper> file = TavFileWrapper::createRegularFileWithContents(bytes);
    file->setPreferredFilename(name);
    return file;
}

// Gives both ways of failing the same outer error, with the specific reason one level down as its
// cause. A caller can test the outer code alone and still log why.
std::optional<TavError> serialisationFailure(const QString& reason)
{
    const TavError cause{TavError::kCocoaDomain, 3851, reason};
    return tlerror::attachUnderlyingError(tlerror::unsupportedFileError(512), cause);
}

// Whether a value survives as JSON: QJsonValue turns anything else into null without a word.
bool hasJSONForm(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        // Iterating a QVariantMap yields its values, so the keys are not checked. One unsuitable
        // value at any depth fails the whole dictionary, and an empty map passes.
        return std::all_of(map.cbegin(), map.cend(), hasJSONForm);
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), hasJSONForm);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no NaN or infinity; either would come back from the file as null, so it is
        // refused before anything is written.
        return std::isfinite(value.toDouble());
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    // Any type not listed is refused, so a new kind of value in the picture's dictionary makes the
    // save fail visibly until it is given a case here.
    default:
        return false;
    }
}

// The dictionary as indented UTF-8 JSON without byte-order mark; nothing when a value has no
// JSON form.
std::optional<QByteArray> serialisedDictionary(const QVariantMap& dictionary)
{
    if (!hasJSONForm(dictionary)) return std::nullopt;
    return QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Indented);
}

}  // namespace

std::shared_ptr<TLDocumentWrapper> TLDocumentWrapper::create()
{
    return createWithPreviewFileExtensionThumbnailFileExtension(TLFileFormat::defaultPreviewFileExtension(), TLFileFormat::defaultThumbnailFileExtension());
}

std::shared_ptr<TLDocumentWrapper> TLDocumentWrapper::createWithPreviewFileExtensionThumbnailFileExtension(const QString& preview, const QString& thumbnail)
{
    return std::shared_ptr<TLDocumentWrapper>(new TLDocumentWrapper(preview, thumbnail));
}

TLDocumentWrapper::Wrapped TLDocumentWrapper::wrapTavImageIntoDocumentFileWrapper(TLPackageImage& image, TavFileWrapper& package) const
{
    package.removeFileWrapperNamed(TavPackageLayout::dataFolder);
    // An existing "Layers" folder stays with its files, unlike "Data", which is rebuilt each time.
    // A missing one is added straight away, before the pruning below looks for it.
    if (!package.fileWrapperNamed(TavPackageLayout::layersFolder)) package.addFileWrapper(namedFolder(TavPackageLayout::layersFolder));
    const std::optional<QVariantMap> dictionary = image.dictionaryValue();
    // The old "Data" is already out of the tree when this or the next check fails, so a package
    // must not be written after an error.
    if (!dictionary) return {nullptr, serialisationFailure(QStringLiteral("The picture has no dictionary form"))};
    const std::optional<QByteArray> json = serialisedDictionary(*dictionary);
    if (!json) return {nullptr, serialisationFailure(QStringLiteral("The picture's dictionary holds a value without JSON form"))};
    // Pruning waits until the JSON exists: a picture that cannot be serialised costs the package
    // none of its layer files.
    deleteLayerFileWrappersNoLongerPresentInTavImage(package, image);
    std::shared_ptr<TavFileWrapper> data = namedFolder(TavPackageLayout::dataFolder);
    data->addFileWrapper(namedFile(*json, TavPackageLayout::dataFile));
    // The identifier gets a small file of its own, so it can be read without parsing the JSON, as
    // the version store does to name a document's folder.
    data->addFileWrapper(namedFile(image.rootIdentifier().toUtf8(), TavPackageLayout::identifierFile));
    return {data, std::nullopt};
}

std::shared_ptr<TavFileWrapper> TLDocumentWrapper::wrapPreviewDataAndThumbnailIntoDocumentFileWrapper(const std::optional<QByteArray>& preview, const QImage& thumbnail, TavFileWrapper& package) const
{
    package.removeFileWrapperNamed(TavPackageLayout::previewsFolder);
    std::shared_ptr<TavFileWrapper> quickLook = namedFolder(TavPackageLayout::previewsFolder);
    // The extension only names the preview file, since its bytes are not converted here. It has to
    // match the format they were encoded in.
    if (preview) quickLook->addFileWrapper(wrapImageDataWithFilenameWithFileExtension(*preview, TavPackageLayout::previewBaseName, m_previewFileExtension));
    if (!thumbnail.isNull()) quickLook->addFileWrapper(wrapImageWithFilenameWithFileExtension(thumbnail, TavPackageLayout::thumbnailBaseName, m_thumbnailFileExtension));
    return quickLook;
}

std::shared_ptr<TavFileWrapper> TLDocumentWrapper::wrapImageWithFilenameWithFileExtension(const QImage& image, const QString& name, const QString& extension)
{
    // The extension does two jobs: it picks the encoder and becomes the file's extension, so
    // content and name agree.
    return namedFile(getRepresentationFromImageForFileFormat(image, extension), replace::stringByAppendingPathExtension(name, extension));
}

std::shared_ptr<TavFileWrapper> TLDocumentWrapper::wrapImageDataWithFilenameWithFileExtension(const QByteArray& bytes, const QString& name, const QString& extension)
{
    // The storage manager belongs to the main thread: a package written on a worker makes its
    // room from there.
    TavMainThread::post([size = uint64_t(bytes.size())] { TavStorageManager::sharedInstance().freeMemory(size); });
    return namedFile(bytes, replace::stringByAppendingPathExtension(name, extension));
}

QByteArray TLDocumentWrapper::getRepresentationFromImageForFileFormat(const QImage& image, const QString& extension)
{
    // The extension is compared exactly, so it has to be passed in lowercase. An empty result
    // covers both an unknown extension and a failed encoding.
    if (extension == TLFileFormatPNGFileExtension) return TavParallelPNG::encode(image, kPNGLevel).value_or(QByteArray());
    if (extension == TLFileFormatTIFFFileExtension) return TavTIFFDataFromImage(TavBitmapImage(image), false).value_or(QByteArray());
    return {};
}

void TLDocumentWrapper::deleteLayerFileWrappersNoLongerPresentInTavImage(TavFileWrapper& package, const TLPackageImage& image)
{
    const std::shared_ptr<TavFileWrapper> layers = package.fileWrapperNamed(TavPackageLayout::layersFolder);
    if (!layers) return;
    const QStringList identifiers = image.allLayersIdentifiers();
    const QSet<QString> present(identifiers.begin(), identifiers.end());
    // The loop runs over a copy of the children, because removing one from the folder while
    // iterating its own map would invalidate the iterator.
    const TavFileWrapper::Children snapshot = layers->fileWrappers();
    for (const auto& [name, child] : snapshot) {
        // A file "A1.x.y" is looked up as "A1", so all files of one layer stay or go together,
        // whatever their extensions. Subfolders are left alone.
        if (child->isRegularFile() && !present.contains(replace::stringByDeletingFullPathExtension(name))) layers->removeFileWrapperNamed(name);
    }
}
