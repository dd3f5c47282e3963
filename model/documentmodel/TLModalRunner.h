#pragma once
// The one road by which alerts, modal dialogs, sheets, open/save panels and tool windows reach the
// screen. In the application a modal dialog runs its own event loop; a sheet opens window-modal on
// its window and returns at once. Whatever closes gives the keyboard focus back to the window it
// came from and to the widget that had it there, so that the next shortcut reaches that window at
// once. Under test nothing may start a nested event loop (it would wait forever for a user): the
// runner records what would have been shown and lets a scripted answer act on the dialog instead; a
// dialog without a scripted answer is reported as a failure and answered as cancelled.
// Main thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class QDialog;
class QObject;
class QWidget;

class TLModalRunner {
public:
    // What a dialog showed, as far as the user could read it.
    struct Presentation {
        QString className;
        QString windowTitle;
        QString text;
        QString informativeText;
        QStringList buttons;
    };
    // Acts on the dialog as the user would (clicks a button, fills a field); the dialog's result
    // when it returns is the answer.
    using Answer = std::function<void(QDialog& dialog)>;
    using Failure = std::function<void(const QString& what)>;

    static TLModalRunner& shared();

    // Runs the dialog modally and returns its result code (a standard button for message boxes).
    int runModal(QDialog& dialog);
    // The information alert: information icon, window title "Tavlora", the message and the
    // informative text, one "OK" button.
    void runInformationAlert(QWidget* parent, const QString& text, const QString& informativeText);
    // Opens the widget as a sheet of its window: window-modal, shown at once, no nested loop.
    void openSheet(QWidget& sheet);
    // Shows a window that blocks nothing (a tool window above the main window).
    void showPanel(QWidget& panel);

    // --- Test mode --------------------------------------------------------------------------------
    // From now on dialogs are recorded and answered by script; the failure is told of every modal
    // dialog run outside the runner.
    void startRecording(Failure nestedLoop);
    void stopRecording();
    bool isRecording() const { return m_recording; }
    // The answer for the next dialog run modally (answers are used in the order given).
    void scriptAnswer(Answer answer) { m_answers.push_back(std::move(answer)); }
    // What was shown since the last call, oldest first; forgets it and any unused answers.
    QList<Presentation> takePresentations();

private:
    TLModalRunner() = default;
    // The modal run itself, or under test the scripted answer.
    int run(QDialog& dialog);
    static Presentation presentationOf(const QDialog& dialog);

    bool m_recording = false;
    std::unique_ptr<QObject> m_guard;
    std::deque<Answer> m_answers;
    QList<Presentation> m_presentations;
};
