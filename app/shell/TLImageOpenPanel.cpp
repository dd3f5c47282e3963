/*
 * Gathers extensions from the file format lists, keeps those whose type is among the supported
 * ones and joins them into one filter string for a file dialog.
 */
#include "app/shell/TLImageOpenPanel.h"

#include "model/documents/TLFileFormat.h"
#include "model/documents/TLTypeIdentifiers.h"
#include "platform/TavLocalization.h"

#include <QStringList>

// The extensions of every picture type the application reads, of the types it lists.
QString image_open_panel::imageFilesNameFilter()
{
    const QStringList types = TLFileFormat::supportedImageUTIs();
    QStringList extensions = TLFileFormat::supportedImageExtensions() + TLFileFormat::rawExtensions() + TLFileFormat::gifExtensions();
    extensions += {TLFileFormatBMPFileExtension, TLFileFormatICOFileExtension, TLFileFormatPDFFileExtension};
    extensions.removeDuplicates();
    QStringList patterns;
    for (const QString& extension : extensions) {
        // An extension from the lists above is dropped when its type is not supported; with "png"
        // and "jpg" left, the result reads "Images (*.png *.jpg)".
        if (types.contains(TLTypeIdentifiers::typeIdentifierForFilenameExtension(extension))) patterns.append(QStringLiteral("*.") + extension);
    }
    return TavLocalization::tr("Menu", "Images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
