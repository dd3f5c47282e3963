/*
 * Picks a starting folder, runs Qt's save dialog above the parent and turns the selection into a
 * path with a fitting extension. The folder of an accepted export is kept for the whole process
 * and shared by all documents, so it influences where the next panel opens.
 */
#include "model/documentmodel/TLExportPanel.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TavLocalization.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace export_panel {
namespace {
// Where the last export of this run went.
QString& lastExportFolder()
{
    // Created on first use and returned by reference, so callers assign through the function. It
    // starts empty in each run.
    static QString folder;
    return folder;
}
}  // namespace

QString folderOfDocument(const TLDocument& document)
{
    // The empty result lets callers go on to their next choice of folder.
    return document.fileURL().isEmpty() || document.isDraft() ? QString() : QFileInfo(document.fileURL()).absolutePath();
}

QString userDocumentsFolder()
{
    const QString documents = TavDirectoryUtility::localDocumentsDirectory();
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString startingFolderForDocument(const TLDocument* document)
{
    // Tested again on each call, as the folder may have been deleted since that export.
    if (!lastExportFolder().isEmpty() && QFileInfo(lastExportFolder()).isDir()) return lastExportFolder();
    const QString folder = document ? folderOfDocument(*document) : QString();
    return folder.isEmpty() ? userDocumentsFolder() : folder;
}

QString runForDocument(QWidget* parent, const TLDocument* document, const QString& name, const QString& extension)
{
    QFileDialog panel(parent, TavLocalization::tr("Document", "Export"));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setLabelText(QFileDialog::FileName, TavLocalization::tr("Document", "Export As:"));
    panel.setDirectory(startingFolderForDocument(document));
    QStringList patterns;
    // Shows files with any extension of the format, not just the one proposed.
    for (const QString& known : TLFileFormat::extensionsOfFormat(extension)) patterns.append(QStringLiteral("*.") + known);
    panel.setNameFilter(patterns.join(QLatin1Char(' ')));
    panel.selectFile(name + QLatin1Char('.') + extension);
    if (TLModalRunner::shared().runModal(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty()) return {};
    const QString path = TLFileFormat::pathWithExtensionOfFormat(panel.selectedFiles().first(), extension);
    // Reached only after an accepted panel, so a cancelled export leaves the remembered folder
    // alone.
    lastExportFolder() = QFileInfo(path).absolutePath();
    return path;
}

}  // namespace export_panel
