#pragma once
// The help window: a fixed page of frequently asked questions, assembled from HTML fragments and
// shown in a browser view that fills the window and resizes with it. The page's icons are the
// application's resources under resources/help. The menu commands and keys it names are read from
// the menu bar of the window it opens over, in this desktop's words, and the number of tool icons
// from the tools library, so that the page says what the user sees. Not modal; it deletes itself
// when closed.

#include <QDialog>
#include <QString>
#include <QStringList>

class QMenuBar;
class QTextBrowser;

class TLFAQWindowController : public QDialog {
public:
    static inline const QString kControllerName = QStringLiteral("TLFAQWindowController");

    explicit TLFAQWindowController(QWidget* parent = nullptr);

    static QString htmlHeadString();
    // The questions and answers, naming the items of the menu bar given.
    static QString htmlString(const QMenuBar* menus);
    static QString htmlFootString();
    // The menu commands the answers name, by their action names.
    static const QStringList& namedMenuActions();
    // Where the item of the action stands in the menu bar ("Layer > New Layer from File..."); empty
    // when no item has it.
    static QString menuPathOfAction(const QMenuBar* menus, const QString& action);
    // The item's shortcut in this desktop's words ("Ctrl+N"); empty without one.
    static QString shortcutOfAction(const QMenuBar* menus, const QString& action);
    QTextBrowser* wkWebView() const { return m_wkWebView; }

private:
    void windowDidLoad();

    QTextBrowser* m_wkWebView = nullptr;
};
