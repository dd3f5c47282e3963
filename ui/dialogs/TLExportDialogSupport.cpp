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
#include <QPalette>
#include <QStringList>
#include <QUrl>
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

TLExportButtonView* buttonViewWithFormat(std::span<TLExportButtonView* const> views, int format)
{
    for (TLExportButtonView* view : views)
        if (view && TLExportButtonView::tagOf(*view->button()) == format) return view;
    return nullptr;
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
    if (font.pointSizeF() <= 0) return;
    font.setPointSizeF(font.pointSizeF() * 0.85);
    control.setFont(font);
}

bool copyPreparedFilesReportingFailure(QWidget* parent, const QList<Copy>& copies)
{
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
