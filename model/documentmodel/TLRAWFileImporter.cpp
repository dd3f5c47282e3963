/*
 * Asks how a camera RAW photo is to be loaded, keeps the answer in the shared importer and applies
 * it when a photo is developed. The question therefore has to come before the load it is meant
 * for.
 */
#include "model/documentmodel/TLRAWFileImporter.h"

#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLRAWFilter.h"
#include "engine/storage/TavStorageManager.h"
#include "util/TavURLAdditions.h"

TLRAWFileImporter& TLRAWFileImporter::sharedInstance()
{
    static TLRAWFileImporter importer;
    return importer;
}

void TLRAWFileImporter::showRAWAlertWithURLJpgAllowedCompletion(const QString& path, bool,
                                                                const std::function<void(const QString& path)>& completion)
{
    // The bookmark reaches the file again once the modal question is over.
    const QString bookmark = bookmarkBase64FromURL(QUrl::fromLocalFile(path));
    // Stored before the completion runs, so the completion can load the photo at once.
    m_importType = TLDocumentHost::shared().askToLoadDenoisedRAW(path) ? kImportTypeDenoised : kImportTypeOriginal;
    if (!completion) return;
    const QUrl resolved = bookmarkURLFromBase64(bookmark);
    completion(resolved.isLocalFile() ? resolved.toLocalFile() : QString());
}

QImage TLRAWFileImporter::imageFromRAWFileWithURL(const QString& path)
{
    TLRAWFilter filter(path);
    return imageWithFilter(filter);
}

QImage TLRAWFileImporter::imageWithFilter(TLRAWFilter& filter)
{
    // Has to precede the output. The initial type 0 leaves the noise reduction on.
    if (m_importType == kImportTypeOriginal) filter.clearNoiseReduction();
    const QImage photo = filter.outputImage();
    // Asks for two RGBA copies: 6000 x 4000 pixels make 192,000,000 bytes. The casts keep the
    // product in 64 bits.
    if (!photo.isNull()) TavStorageManager::sharedInstance().freeMemory(2 * uint64_t(photo.width()) * uint64_t(photo.height()) * 4);
    return photo;
}
