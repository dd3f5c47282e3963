#pragma once
// What the export dialogs share: their dark window, the strip of format buttons and the choice
// among them, the foot with the size label, Cancel and Next, the file name an export takes from
// its document, the small control size of their labels and buttons, and their last step, the
// prepared files copied to where the user chose. Main thread only.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <span>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TLExportButtonView;

namespace export_dialog {

// An empty dialog window with the title, in the dark grey of the export dialogs.
std::unique_ptr<QDialog> makeDialogWindow(const QString& title);

// One button of the format strip: the format number it stands for and its title.
struct FormatChoice {
    int format;
    const char* title;
};

// A button for each choice, in order, in the strip and under the parent; views[i] is the button
// of choices[i].
void addFormatButtons(QHBoxLayout& strip, QWidget* parent, std::span<const FormatChoice> choices, std::span<TLExportButtonView*> views);

// The format button whose tag is the format; none when no button has it.
TLExportButtonView* buttonViewWithFormat(std::span<TLExportButtonView* const> views, int format);

// A click on a format button: the button selected before is shown unselected, the clicked one
// becomes the selection, switchView runs with it, and it is shown selected.
void selectFormatButton(TLExportButtonView*& selected, QPushButton& button, const std::function<void(QPushButton*)>& switchView);

// The foot of an export dialog: the size label, with Cancel and Next at the right below it.
struct Foot {
    QLabel* sizeLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* nextButton = nullptr;
};

// Adds the foot to the window's layout, its titles from the dialog's string table. Cancel runs
// cancel and Next runs next; Escape and the close button run cancel too, as long as the modal run
// has not stopped.
Foot addFoot(QDialog& window, QVBoxLayout& layout, const char* table, std::function<void()> cancel, std::function<void()> next,
             std::function<bool()> runStopped);

// Cancel in the small control size, never the button Return presses.
void configureCancelButton(QPushButton& button);
// Next in the small control size, the emphasised button that Return presses.
void configureNextButton(QPushButton& button);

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
