/*
 * Builds the shared pieces of the export dialogs and carries out their last copying step. The
 * caller makes the window, fills the format strip, adds the foot and then styles its buttons. The
 * widgets live under the Qt parents the caller passes in, so the pointers handed back are valid
 * only as long as those parents. No state is kept here: the current selection and the stopped flag
 * stay with the caller and come in as arguments.
 */
#include "ui/dialogs/TLExportDialogSupport.h"

#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLTypeIdentifiers.h"
#include "platform/TavError.h"
#include "platform/TavLocalization.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "util/TavColorAdditions.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace export_dialog {

std::unique_ptr<QDialog> makeDialogWindow(const QString& title)
{
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(title);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    palette.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    window->setPalette(palette);
    return window;
}

void addFormatButtons(QHBoxLayout& strip, QWidget* parent, std::span<const FormatChoice> choices, std::span<TLExportButtonView*> views)
{
    // views is written without a bounds check, so it needs at least as many slots as there are
    // choices.
    for (size_t i = 0; i < choices.size(); ++i) {
        views[i] = new TLExportButtonView(QString::fromLatin1(choices[i].title), choices[i].format, parent);
        strip.addWidget(views[i]);
    }
}

TLExportButtonView* buttonViewWithFormat(std::span<TLExportButtonView* const> views, int format)
{
    for (TLExportButtonView* view : views)
        if (view && TLExportButtonView::tagOf(*view->button()) == format) return view;
    return nullptr;
}

void selectFormatButton(TLExportButtonView*& selected, QPushButton& button, const std::function<void(QPushButton*)>& switchView)
{
    // selected moves to the new view before switchView runs, because the callback may already use
    // it, for instance to start that view's busy indicator. The cast is unchecked: the button must
    // be a direct child of a TLExportButtonView.
    if (selected) TLExportButtonView::setButtonSelected(*selected->button(), false);
    selected = static_cast<TLExportButtonView*>(button.parentWidget());
    switchView(&button);
    TLExportButtonView::setButtonSelected(button, true);
}

Foot addFoot(QDialog& window, QVBoxLayout& layout, const char* table, std::function<void()> cancel, std::function<void()> next,
             std::function<bool()> runStopped)
{
    Foot foot;
    foot.sizeLabel = new QLabel(&window);
    layout.addWidget(foot.sizeLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    foot.cancelButton = new QPushButton(TavLocalization::tr(table, "Cancel"), &window);
    foot.nextButton = new QPushButton(TavLocalization::tr(table, "Next"), &window);
    buttons->addWidget(foot.cancelButton);
    buttons->addWidget(foot.nextButton);
    layout.addLayout(buttons);
    // cancel is copied here because the rejected handler below moves it away.
    QObject::connect(foot.cancelButton, &QPushButton::clicked, &window, cancel);
    QObject::connect(foot.nextButton, &QPushButton::clicked, &window, std::move(next));
    // A cancel that ends the dialog with code 0 makes QDialog emit rejected again; runStopped is
    // asked at that moment and keeps cancel from running a second time.
    QObject::connect(&window, &QDialog::rejected, &window, [cancel = std::move(cancel), runStopped = std::move(runStopped)] {
        if (!runStopped()) cancel();
    });
    return foot;
}

void configureCancelButton(QPushButton& button)
{
    button.setAutoDefault(false);
    useSmallControlSize(button);
}

void configureNextButton(QPushButton& button)
{
    button.setDefault(true);
    useSmallControlSize(button);
}

QString baseNameForDocumentURL(const QString& documentURL)
{
    const QUrl url = QUrl::fromLocalFile(documentURL);
    const QString name = urlexport::filename(url);
    // The zipped document has two extensions.
    return TLTypeIdentifiers::isZippedDocumentName(url.fileName()) ? urlexport::filename(QUrl::fromLocalFile(name)) : name;
}

void useSmallControlSize(QWidget& control)
{
    QFont font = control.font();
    // A font sized in pixels reports -1 points and is left as it is.
    if (font.pointSizeF() <= 0) return;
    // 10 pt becomes 8.5 pt. The factor applies to the current font, so a second call would shrink
    // it again, to 7.225 pt.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    control.setFont(font);
}

bool copyPreparedFilesReportingFailure(QWidget* parent, const QList<Copy>& copies)
{
    // Names of the copies that arrived, for the alert. If the second of three copies fails, the
    // first stays at its destination and is listed, and the third is not tried. An empty list of
    // copies returns true.
    QStringList written;
    for (const Copy& copy : copies) {
        TavError error;
        if (overwrite::copyAndOverwriteItemAtURLToURLError(copy.source, copy.destination, &error)) {
            written.append(QFileInfo(copy.destination).fileName());
            continue;
        }
        QString reason = error.message;
        if (!written.isEmpty())
            reason += QStringLiteral("\n\n") + TavLocalization::tr("Alerts", "Already exported: %1").arg(written.join(QStringLiteral(", ")));
        TLModalRunner::shared().runInformationAlert(parent, TavLocalization::tr("Alerts", "The file could not be exported to “%1”.").arg(copy.destination),
                                                    reason);
        return false;
    }
    return true;
}

}  // namespace export_dialog
