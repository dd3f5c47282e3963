// File > File Information and the exports into the Pictures folder.

#include "app/shell/TLMacMenu.h"

#include "app/shell/TLAppController.h"
#include "app/shell/TLPicturesLibrary.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/properties/TavProperties.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "platform/TavLocalization.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLDurationFormatter.h"
#include "util/TavURLAdditions.h"

#include <QUrl>

// Builds the File Information text from the document's file on disk and its open image, shows it
// for the active document, and exports encoded pictures. The text builder only reads its document,
// so the alert method passes in the active one. The export runs start to finish in one call:
// progress sheet up, write or failure, sheet down, then any error. A document without an image
// gives an empty text.
QString TLMacMenu::fileInformationStringForDocument(const TLDocument& document)
{
    const auto& image = document.image();
    if (!image) return {};
    const QUrl file = QUrl::fromLocalFile(document.fileURL());
    // An empty path means there is no file to measure. The missing size is later printed as that
    // of 0 bytes, while a missing video size reads "unknown".
    const std::optional<quint64> fileSize = document.fileURL().isEmpty() ? std::nullopt : urlexport::calculateFileSize(file);
    const std::optional<quint64> videoSize = document.fileURL().isEmpty() ? std::nullopt : urlexport::calculateVideoSize(file);
    QString videoText = TavLocalization::tr("Menu", "unknown");
    // A measured 0 becomes "-", which keeps "no video" apart from "unknown".
    if (videoSize) videoText = *videoSize == 0 ? QStringLiteral("-") : byte_count::fileSizeText(*videoSize);
    const bool zipped = !document.fileURL().isEmpty() && TLDocumentZipArchive::isDocumentInZipFormat(document.fileURL());
    const TavSize size = image->size();
    // One arg call fills all nine places in a single pass, so a percent sign and digit inside the
    // profile name is not replaced again. The arguments must keep the order of the numbers; "%.f"
    // rounds to whole pixels, 1920.0 giving "1920".
    return TavLocalization::tr("Menu", "Size: %1\nResolution: %2 ppi\nLayers: %3\nProfile: %4\nTotal file size: %5\nVideo size: %6\nFormat: %7\n\n"
                                       "Strokes made: %8\nTime spent: %9")
        .arg(QString::asprintf("%.f x %.f px", size.width, size.height), QString::number(image->properties()->integerForKey(QStringLiteral("resolution"))),
             QString::number(image->layers().infoLayerCount()), image->colorProfile(), byte_count::fileSizeText(fileSize.value_or(0)), videoText,
             TavLocalization::tr("Menu", zipped ? "Tavlora Zipped" : "Tavlora"), QString::number(image->strokesMade()),
             duration_text::abbreviatedHoursAndMinutes(image->timeSpent()));
}

void TLMacMenu::showFileInformation()
{
    const auto document = m_documents->activeDocument();
    if (!document) return;
    TLModalRunner::shared().runInformationAlert(TLAppController::sharedInstance()->mainWindow(), document->displayName(),
                                                fileInformationStringForDocument(*document));
}

// Empty data stands for a failed encoding: nothing is written, and the failure takes the same path
// as a write error.
void TLMacMenu::exportToPhotosWithDataName(const std::optional<QByteArray>& data, const QString& name, const QString& extension)
{
    const auto app = TLAppController::sharedInstance();
    app->showProgressAlertWithTitleDescProgressCancel(QString(), TavLocalization::tr("Alerts", "Exporting..."), TLAppController::kIndeterminateProgress,
                                                      nullptr);
    std::optional<TavError> error;
    if (data)
        error = pictures_library::addPictureWithDataNameExtension(*data, name, extension);
    else
        error = TavError(TavError::kDomain, 0, TavLocalization::tr("Alerts", "The picture could not be encoded."));
    // Reached on success and failure alike, and before the error alert, so the sheet is not left
    // up behind it.
    app->hideProgressAlert();
    // The user would otherwise take a missing picture for an exported one.
    if (error) TLDocumentHost::shared().presentError(*error);
}
