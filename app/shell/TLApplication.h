#pragma once
// The application object. Quitting marks every open document as being closed (each then stops
// presenting its file once its next save succeeds), stores what the next launch restores, and
// lets the document layer save and close the documents before the process ends; a document that
// refuses to close keeps the application running. Attention requests are dropped while a progress
// sheet is up. Tool tips wake after 500 ms. Every key event goes to the application's key monitor
// before any receiver or filter sees it.

#include <QApplication>

class TLApplication : public QApplication {
public:
    static constexpr int kToolTipWakeUpDelay = 500;

    TLApplication(int& argc, char** argv);

    // The Quit command (and the session manager's request to save).
    void terminate();
    // 0 while a progress sheet is shown; otherwise the window's alert is raised (answering 1).
    static int requestUserAttention(QWidget* window);
    static void markDocumentsBeingClosed();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Deliveries of a key event nest (the window passes it to its focus widget): only the
    // outermost one is the event entering the application.
    int m_keyDeliveryDepth = 0;
    bool m_terminating = false;
};
