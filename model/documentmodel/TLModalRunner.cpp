#include "model/documentmodel/TLModalRunner.h"

#include "platform/TavLocalization.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace {
// Under test: a modal dialog shown by any other road than the runner (a direct exec) starts a
// nested event loop that no user will end. It is reported and closed on the loop's first turn.
class NestedLoopGuard : public QObject {
public:
    explicit NestedLoopGuard(std::function<void(const QString&)> report) : m_report(std::move(report)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (!dialog || dialog->windowModality() != Qt::ApplicationModal) return false;
        if (m_report) m_report(QStringLiteral("A modal %1 was run outside the modal runner").arg(QString::fromLatin1(dialog->metaObject()->className())));
        QMetaObject::invokeMethod(dialog, [guarded = QPointer<QDialog>(dialog)] {
            if (guarded) guarded->reject();
        }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(const QString&)> m_report;
};

// Where the keyboard focus was before a window came up: the window it came from (its parent's, or
// the active one) and the widget that had the focus there.
class FocusOrigin {
public:
    explicit FocusOrigin(const QWidget& shown)
    {
        const QWidget* parent = shown.parentWidget();
        QWidget* window = parent ? parent->window() : QApplication::activeWindow();
        if (window == &shown) return;
        m_window = window;
        QWidget* focus = QApplication::focusWidget();
        m_focus = focus && window && focus->window() == window ? focus : (window ? window->focusWidget() : nullptr);
    }

    // Activates the window again and focuses the widget (the window itself without one). Nothing
    // moves while the focus is somewhere else the user chose: another window, or a dialog still up.
    // A window that blocked its origin leaves the origin's focus as it was before, so the origin
    // being active already is no choice of the user's.
    void giveBack(const QWidget& closing, bool blockedOrigin) const
    {
        if (!m_window || !m_window->isVisible()) return;
        const QWidget* active = QApplication::activeWindow();
        const bool focusIsFree = !active || active == &closing || (blockedOrigin && active == m_window);
        const QWidget* modal = QApplication::activeModalWidget();
        if (!focusIsFree || (modal && modal != m_window && modal != &closing)) return;
        m_window->activateWindow();
        QWidget* target = m_focus && m_focus->isVisible() && m_focus->isEnabled() ? m_focus.data() : m_window.data();
        target->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

// Gives the focus back when the window it watches hides (a sheet or a tool window; it lives as the
// window's child).
class FocusReturnOnHide : public QObject {
public:
    FocusReturnOnHide(QWidget& window, bool blocksOrigin) : QObject(&window), m_origin(window), m_blocksOrigin(blocksOrigin)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous()) m_origin.giveBack(static_cast<QWidget&>(*watched), m_blocksOrigin);
        return false;
    }

private:
    FocusOrigin m_origin;
    bool m_blocksOrigin;
};

// A modal window asks the window system for the keyboard as it is shown, and the request waits
// until the server has mapped the window. A sheet closed before that (a progress sheet around a
// save that finished or went to the background in the same turn) would still send it once the map
// is told, by then under the next dialog: the focus then goes round between the two windows and
// stays with the blocked one, and the dialog is deaf to keys. The native window of a sheet that
// closes unseen is released with its request.
class UnseenSheetRelease : public QObject {
public:
    explicit UnseenSheetRelease(QWidget& sheet) : QObject(&sheet) { sheet.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || event->spontaneous()) return false;
        QWindow* handle = static_cast<QWidget*>(watched)->windowHandle();
        if (handle && !handle->isExposed()) handle->destroy();
        return false;
    }
};
}  // namespace

TLModalRunner& TLModalRunner::shared()
{
    static TLModalRunner runner;
    return runner;
}

int TLModalRunner::runModal(QDialog& dialog)
{
    const FocusOrigin origin(dialog);
    const int result = run(dialog);
    origin.giveBack(dialog, true);
    return result;
}

int TLModalRunner::run(QDialog& dialog)
{
    if (!m_recording) return dialog.exec();
    m_presentations.append(presentationOf(dialog));
    if (m_answers.empty()) {
        dialog.setResult(QDialog::Rejected);
        return dialog.result();
    }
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
    sheet.setWindowModality(Qt::WindowModal);
    new FocusReturnOnHide(sheet, true);
    new UnseenSheetRelease(sheet);
    if (auto* dialog = qobject_cast<QDialog*>(&sheet)) {
        dialog->open();
        return;
    }
    sheet.show();
}

void TLModalRunner::showPanel(QWidget& panel)
{
    new FocusReturnOnHide(panel, false);
    panel.show();
}

void TLModalRunner::startRecording(Failure nestedLoop)
{
    stopRecording();
    m_recording = true;
    m_guard = std::make_unique<NestedLoopGuard>(std::move(nestedLoop));
    qApp->installEventFilter(m_guard.get());
}

void TLModalRunner::stopRecording()
{
    m_recording = false;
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
