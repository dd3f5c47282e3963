/*
 * Stores the user's choice between original and denoised in the shared importer before the
 * completion runs, so the completion can already read it. Asking for the photo itself presents an
 * import error through the host and returns a null image.
 */
#include "app/documentmodel/TLRAWFileImporter.h"

#include "app/documentmodel/TLDocumentHost.h"
#include "util/TavErrorAdditions.h"

TLRAWFileImporter& TLRAWFileImporter::sharedInstance()
{
    static TLRAWFileImporter importer;
    return importer;
}

void TLRAWFileImporter::showRAWAlertWithURLJpgAllowedCompletion(const QString& path, bool, const std::function<void()>& completion)
{
    m_importType = TLDocumentHost::shared().askToLoadDenoisedRAW(path) ? ImportType::Denoised : ImportType::Original;
    if (completion) completion();
}

QImage TLRAWFileImporter::imageFromRAWFileWithURL(const QString&)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed);
    error.failureReason = QStringLiteral("Camera RAW photos cannot be decoded yet.");
    TLDocumentHost::shared().presentError(error);
    return {};
}
