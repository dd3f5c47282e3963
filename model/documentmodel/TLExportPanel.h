#pragma once
// The save panel of every export, titled "Export" and labelled "Export As:". It opens in the
// folder the last export went to, else in the exported document's own folder, else in the user's
// documents folder, with the document's name and the format's extension in the name field. A name
// typed with another of the format's extensions keeps it ("picture.tif" for a TIFF); any other
// name gets the format's extension. Main thread only.

#include <QString>

class QWidget;
class TLDocument;

namespace export_panel {

// The folder a saved document lies in; none for a document never saved or a draft, which lives
// in the application's own folder.
QString folderOfDocument(const TLDocument& document);
// The user's documents folder, else the home folder.
QString userDocumentsFolder();
// Where the panel opens for the document (which may be none).
QString startingFolderForDocument(const TLDocument* document);

// Runs the panel above the parent, proposing the name with the extension; the path chosen, empty
// when the user cancelled.
QString runForDocument(QWidget* parent, const TLDocument* document, const QString& name, const QString& extension);

}  // namespace export_panel
