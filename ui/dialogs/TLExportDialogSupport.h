#pragma once
// What the export dialogs share: their dark window, the lookup of a format button, the file name
// an export takes from its document, the small control size of their labels and buttons, and
// their last step, the prepared files copied to where the user chose. Main thread only.

#include <QList>
#include <QString>

#include <memory>
#include <span>

class QDialog;
class QWidget;
class TLExportButtonView;

namespace export_dialog {

// An empty dialog window with the title, in the dark grey of the export dialogs.
std::unique_ptr<QDialog> makeDialogWindow(const QString& title);

// The format button whose tag is the format; none when no button has it.
TLExportButtonView* buttonViewWithFormat(std::span<TLExportButtonView* const> views, int format);

// The document's name without its document extension ("Pic" for "Pic.tavlora" and for
// "Pic.tavlora.zip").
QString baseNameForDocumentURL(const QString& documentURL);

// The small control size of the size label and the dialog's buttons.
void useSmallControlSize(QWidget& control);

struct Copy {
    QString source;
    QString destination;
};

// Copies the files in order, each replacing what is at its destination. The first copy that
// fails stops the rest and is reported in an information alert above the parent that names its
// destination, the reason and the files already written; the prepared files stay, so the
// dialog can stay open and tell nobody of an export that did not happen. True when every file
// arrived.
bool copyPreparedFilesReportingFailure(QWidget* parent, const QList<Copy>& copies);

}  // namespace export_dialog
