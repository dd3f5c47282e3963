#pragma once
// The application object. Quitting marks every open document as being closed (each then stops
// presenting its file once its next save succeeds), stores what the next launch restores, and
// lets the document layer save and close the documents before the process ends; a document that
// refuses to close keeps the application running. Attention requests are dropped while a progress
// sheet is up. Tool tips wake after 500 ms. Every key event goes to the application's key monitor
// before any receiver or filter sees it. Its windows carry the application's icon and name the
// desktop entry they belong to, so that a task bar shows them under that entry.

#include <QApplication>
#include <QIcon>

class TLApplication : public QApplication {
public:
    static constexpr int kToolTipWakeUpDelay = 500;
    // The installed desktop entry (tavlora.desktop), whose name is also the icon's name.
    static inline const QString kDesktopFileName = QStringLiteral("tavlora");
    // What the application is for, in one line: the usage and the About alert say it, as the
    // desktop entry and the software centres' entry do.
    static inline const QString kSummary = QStringLiteral("Paint with pressure-sensitive brushes on a layered picture and edit images");

    TLApplication(int& argc, char** argv);

    // The Quit command (and the session manager's request to save).
    void terminate();
    // 0 while a progress sheet is shown; otherwise the window's alert is raised (answering 1).
    static int requestUserAttention(QWidget* window);
    static void markDocumentsBeingClosed();
    // Every size of the application's icon that travels in the binary.
    static QIcon applicationIcon();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Deliveries of a key event nest (the window passes it to its focus widget): only the
    // outermost one is the event entering the application.
    int m_keyDeliveryDepth = 0;
    bool m_terminating = false;
};
