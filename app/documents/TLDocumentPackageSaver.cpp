#include "app/documents/TLDocumentPackageSaver.h"

#include "app/documents/TLDocumentWrapper.h"
#include "app/documents/TLDocumentZipArchive.h"
#include "app/documents/TLFileFormat.h"
#include "app/documents/TLPackageImage.h"
#include "app/documents/TLVideoManager.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The change marks of the picture's pixel layers as they were before a save, put back when the
// save fails: a layer encoded into a package that never took the old one's place must be
// written again next time, not carried over from the old package.
class ChangeMarks {
public:
    explicit ChangeMarks(const TLPackageImage& image)
    {
        QList<std::shared_ptr<TLPackagePixelLayer>> layers = image.pixelLayers();
        if (std::shared_ptr<TLPackagePixelLayer> selection = image.selectionLayer()) layers.append(selection);
        for (const std::shared_ptr<TLPackagePixelLayer>& layer : layers) m_marks.append({layer, layer->changedSinceLastWrite()});
    }
    void restore() const
    {
        for (const auto& [layer, changed] : m_marks) layer->setChangedSinceLastWrite(changed);
    }

private:
    QList<std::pair<std::shared_ptr<TLPackagePixelLayer>, bool>> m_marks;
};

TavError saveError(const QString& message) { return TavError{TavError::kCocoaDomain, 512, message}; }

}  // namespace

TLDocumentPackageSaver::TLDocumentPackageSaver(std::shared_ptr<const TLDocumentWrapper> wrapper, TLItemReplacement replacement)
    : m_wrapper(std::move(wrapper)), m_replacement(std::move(replacement))
{
}

std::optional<TavError> TLDocumentPackageSaver::check(Step step) const
{
    return m_stepCheck ? m_stepCheck(step) : std::nullopt;
}

TLDocumentPackageSaver::Prepared TLDocumentPackageSaver::prepareDocumentFileWrapper(TLPackageImage& image, const QString& displayName)
{
    std::shared_ptr<TavFileWrapper> package = TavFileWrapper::createDirectoryWithFileWrappers();
    package->setPreferredFilename(displayName);
    const QImage preview = image.getOSImageWithMaxSizeMaxScale(image.size(), 1.0);
    m_thumbnail = image.getOSImageWithMaxSizeMaxScale(TLFileFormatTavloraThumbnailSize, 1.0);
    const TLDocumentWrapper::Wrapped data = m_wrapper->wrapTavImageIntoDocumentFileWrapper(image, *package);
    if (!data.wrapper) return {nullptr, data.error};
    package->addFileWrapper(data.wrapper);
    std::optional<QByteArray> previewBytes;
    if (!preview.isNull()) previewBytes = TLDocumentWrapper::getRepresentationFromImageForFileFormat(preview, m_wrapper->previewFileExtension());
    package->addFileWrapper(m_wrapper->wrapPreviewDataAndThumbnailIntoDocumentFileWrapper(previewBytes, m_thumbnail, *package));
    return {package, std::nullopt};
}

std::optional<TavError> TLDocumentPackageSaver::writePackageToURLOriginalContentsURL(TLPackageImage& image, const QString& destination, const QString& base, const QString& docId)
{
    m_warning.reset();
    const QFileInfo target(destination);
    const Prepared prepared = prepareDocumentFileWrapper(image, target.fileName());
    if (!prepared.package) return prepared.error;
    const ChangeMarks marks(image);
    QString sibling;
    const auto fail = [&](const std::optional<TavError>& error) {
        marks.restore();
        if (!sibling.isEmpty()) QDir(sibling).removeRecursively();
        return error;
    };

    if (std::optional<TavError> error = check(Step::CreateFolder)) return fail(error);
    QTemporaryDir folder(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".saving-XXXXXX"));
    if (!folder.isValid()) return fail(saveError(QStringLiteral("Cannot create a folder beside %1: %2").arg(destination, folder.errorString())));
    folder.setAutoRemove(false);
    sibling = folder.path();
    const QString package = sibling + QLatin1Char('/') + target.fileName();

    if (std::optional<TavError> error = check(Step::WriteContents)) return fail(error);
    if (std::optional<TavError> error = prepared.package->writeToPath(package)) return fail(error);
    if (std::optional<TavError> error = check(Step::LayerFiles)) return fail(error);
    if (std::optional<TavError> error = image.writeLayerFilesToURLOriginalContentsURL(package, base)) return fail(error);
    if (std::optional<TavError> error = check(Step::Selection)) return fail(error);
    m_warning = TLVideoManager::writeToURLOriginalContentsURLDocId(package, base, docId);
    if (std::optional<TavError> error = check(Step::Swap)) return fail(error);
    if (std::optional<TavError> error = m_replacement.replaceItemAtPathWithItemAtPath(destination, package)) return fail(error);
    // After an exchange the old package is in the sibling folder.
    QDir(sibling).removeRecursively();
    return std::nullopt;
}

std::optional<TavError> TLDocumentPackageSaver::writeZippedToURL(TLPackageImage& image, const QString& destination, const QString& docId)
{
    m_warning.reset();
    const Prepared prepared = prepareDocumentFileWrapper(image, QFileInfo(destination).fileName());
    if (!prepared.package) return prepared.error;
    const ChangeMarks marks(image);
    const TLDocumentWrapper::Wrapped layers = m_wrapper->wrapLayersIntoDocumentFileWrapper(image, *prepared.package);
    if (layers.error) {
        marks.restore();
        return layers.error;
    }
    m_warning = TLVideoManager::writeToFileWrapperDocId(*prepared.package, docId);
    std::optional<TavError> error;
    if (!TLDocumentZipArchive::zipTavloraFileWithContentsOfFileWrapperOutError(destination, *prepared.package, &error)) {
        marks.restore();
        return error;
    }
    return std::nullopt;
}
