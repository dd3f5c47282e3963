/*
 * Shows modal dialogs to the user or, while recording, notes each one and lets the next queued
 * answer act on it without an event loop. Recording also installs an application-wide event filter
 * for dialogs that bypass runModal. Taking the presentations also drops the unused answers, so
 * both starting and stopping a recording leave the two queues empty.
 */
#include "app/documentmodel/TLModalRunner.h"

#include "platform/TavLocalization.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

namespace {
// Under test: a modal dialog shown by any other road than the runner (a direct exec) starts a
// nested event loop that no user will end. It is reported and closed on the loop's first turn.
class NestedLoopGuard : public QObject {
public:
    explicit NestedLoopGuard(std::function<void(const QString&)> report) : m_report(std::move(report)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        // Sheets from openSheet are window-modal, so they pass unreported.
        if (!dialog || dialog->windowModality() != Qt::ApplicationModal) return false;
        if (m_report) m_report(QStringLiteral("A modal %1 was run outside the modal runner").arg(QString::fromLatin1(dialog->metaObject()->className())));
        // Queued because the Show event arrives before the dialog's own loop runs. The QPointer
        // covers a dialog destroyed before the call is delivered.
        QMetaObject::invokeMethod(dialog, [guarded = QPointer<QDialog>(dialog)] {
            if (guarded) guarded->reject();
        }, Qt::QueuedConnection);
        // Returning false lets the dialog still receive its event.
        return false;
    }

private:
    std::function<void(const QString&)> m_report;
};
}  // namespace

TLModalRunner& TLModalRunner::shared()
{
    static TLModalRunner runner;
    return runner;
}

int TLModalRunner::runModal(QDialog& dialog)
{
    if (!m_recording) return dialog.exec();
    m_presentations.append(presentationOf(dialog));
    // With no answer queued, the dialog counts as dismissed.
    if (m_answers.empty()) {
        dialog.setResult(QDialog::Rejected);
        return dialog.result();
    }
    // Taken off the queue before it is called, so an answer that runs another modal dialog uses
    // the next answer and not itself again.
    const Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    answer(dialog);
    return dialog.result();
}

void TLModalRunner::runInformationAlert(QWidget* parent, const QString& text, const QString& informativeText)
{
    QMessageBox alert(QMessageBox::Information, QStringLiteral("Tavlora"), text, QMessageBox::NoButton, parent);
    alert.setInformativeText(informativeText);
    alert.addButton(TavLocalization::tr("Alerts", "OK"), QMessageBox::AcceptRole);
    runModal(alert);
}

void TLModalRunner::openSheet(QWidget& sheet)
{
    // Must be set before the sheet is shown: Qt does not apply a changed modality to a visible
    // window.
    sheet.setWindowModality(Qt::WindowModal);
    if (auto* dialog = qobject_cast<QDialog*>(&sheet)) {
        dialog->open();
        return;
    }
    sheet.show();
}

void TLModalRunner::startRecording(Failure nestedLoop)
{
    // Ends a recording still in progress, with its guard, presentations and answers, before the
    // new one begins.
    stopRecording();
    m_recording = true;
    m_guard = std::make_unique<NestedLoopGuard>(std::move(nestedLoop));
    qApp->installEventFilter(m_guard.get());
}

void TLModalRunner::stopRecording()
{
    m_recording = false;
    // Destroying the guard also takes it off the application's event filters.
    m_guard.reset();
    takePresentations();
}

QList<TLModalRunner::Presentation> TLModalRunner::takePresentations()
{
    m_answers.clear();
    return std::exchange(m_presentations, {});
}

TLModalRunner::Presentation TLModalRunner::presentationOf(const QDialog& dialog)
{
    Presentation shown{QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(), {}, {}, {}};
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        shown.text = box->text();
        shown.informativeText = box->informativeText();
        for (const QAbstractButton* button : box->buttons()) shown.buttons.append(button->text());
    }
    return shown;
}
