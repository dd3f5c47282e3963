#pragma once
// The help window: a fixed page of frequently asked questions, assembled from HTML fragments and
// shown in a browser view that fills the window and resizes with it. The page's icons are the
// application's resources under resources/help. Not modal; it deletes itself when closed.

#include <QDialog>
#include <QString>

class QTextBrowser;

class TLFAQWindowController : public QDialog {
public:
    static inline const QString kControllerName = QStringLiteral("TLFAQWindowController");

    explicit TLFAQWindowController(QWidget* parent = nullptr);

    static QString htmlHeadString();
    static QString htmlString();
    static QString htmlFootString();
    QTextBrowser* wkWebView() const { return m_wkWebView; }

private:
    void windowDidLoad();

    QTextBrowser* m_wkWebView = nullptr;
};
