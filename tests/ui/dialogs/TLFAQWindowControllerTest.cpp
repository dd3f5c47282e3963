/*
 * Checks the help window: the HTML page it builds, the menu paths and shortcuts quoted in it, and
 * the browser that displays it. The page comes from static functions that take a menu bar, so the
 * text can be tested without a window, and with a null menu bar where the menus do not matter. One
 * test builds a small menu bar of its own and looks for its items in the answers. The last one
 * opens a real window to load the icons and follow its size.
 */
#include "ui/dialogs/TLFAQWindowController.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

TEST(HelpWindow, ThePageAsksTheThirteenQuestionsInOrder)
{
    QStringList questions;
    // The lazy match ends at the first closing tag, so each heading is captured on its own and not
    // everything from the first to the last. The dot does not match a line break, so a heading has
    // to stay on one line.
    const QRegularExpression heading(QStringLiteral("<h1>(.*?)</h1>"));
    for (auto match = heading.globalMatch(TLFAQWindowController::htmlString(nullptr)); match.hasNext();) questions.append(match.next().captured(1));
    // The number of icons is left out of the comparison: "only 12 tool icons" and "only 15 tool
    // icons" both become "only N tool icons".
    const QRegularExpression icons(QStringLiteral("only \\d+ tool icons"));
    for (QString& question : questions) question.replace(icons, QStringLiteral("only N tool icons"));
    EXPECT_EQ(questions, (QStringList{
                             "Which tool is the main drawing/painting tool?",
                             "How to create a new document?",
                             "How to import image as a new layer?",
                             "I can see only N tool icons in the left toolbar, where are the rest?",
                             "How to open Brush Editor?",
                             "Where is 'Select by Color' tool?",
                             "How can I paint straight lines, ellipses and rectangles?",
                             "How can I move/scale/rotate a layer?",
                             "How can I disable canvas rotation?",
                             "How to start Canvas Recording?",
                             "How are layer masks working?",
                             "How to add guidelines?",
                             "How can I change Ruler unit?",
                         }));
    EXPECT_TRUE(TLFAQWindowController::htmlHeadString().startsWith(QStringLiteral("<html><head><style>body { background-color: rgb(46, 46, 46);")));
    EXPECT_TRUE(TLFAQWindowController::htmlHeadString().endsWith(QStringLiteral("hr { border: 0; height: 1; background: #ddd; }</style></head><body>")));
    EXPECT_EQ(TLFAQWindowController::htmlFootString(), QStringLiteral("</body></html>"));
}

// The page names a command by its place in the menu bar and its shortcut in this desktop's words.
TEST(HelpWindow, TheAnswersNameTheItemsOfTheMenuBar)
{
    QMenuBar menus;
    // The ampersand marks the mnemonic and must not show up in the path, which is expected to
    // start with plain "Layer".
    QMenu* layer = menus.addMenu(QStringLiteral("&Layer"));
    QMenu* mask = layer->addMenu(QStringLiteral("Mask"));
    // The data string is what an action is looked up by; its text is what the page shows. This one
    // lies two menus deep, so the search has to go into submenus.
    mask->addAction(QStringLiteral("Use as Mask"))->setData(QStringLiteral("enableMask"));
    QAction* fromFile = layer->addAction(QStringLiteral("New Layer from File..."));
    fromFile->setData(QStringLiteral("addLayerFromOther"));
    QAction* newDocument = menus.addMenu(QStringLiteral("File"))->addAction(QStringLiteral("New"));
    newDocument->setData(QStringLiteral("newDocument"));
    newDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));

    EXPECT_EQ(TLFAQWindowController::menuPathOfAction(&menus, QStringLiteral("enableMask")), "Layer > Mask > Use as Mask");
    // An unknown action gives an empty path rather than an error.
    EXPECT_EQ(TLFAQWindowController::menuPathOfAction(&menus, QStringLiteral("noSuchAction")), "");
    EXPECT_EQ(TLFAQWindowController::shortcutOfAction(&menus, QStringLiteral("newDocument")), "Ctrl+N");
    const QString page = TLFAQWindowController::htmlString(&menus);
    for (const char* named : {"Main menu File > New (", "Layer > New Layer from File...", "Ctrl+N", "Layer > Mask > Use as Mask, or choose"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(named))) << named;
    // Terms and the key symbol of another desktop, which must not appear anywhere in the page.
    for (const char* foreign : {"Command", "Option", "Photos", "\u2318"}) EXPECT_FALSE(page.contains(QString::fromUtf8(foreign))) << foreign;
}

TEST(HelpWindow, TheIconsLoadAndThePageFillsTheWindow)
{
    TLFAQWindowController window;
    QTextBrowser* page = window.wkWebView();
    ASSERT_TRUE(page);
    for (const char* icon : {"HelpPaintIcon.png", "HelpWetPaintIcon.png", "HelpMagicWandIcon.png", "HelpMoveIcon.png"}) {
        EXPECT_TRUE(TLFAQWindowController::htmlString(nullptr).contains(QLatin1String(icon))) << icon;
        const QVariant image = page->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(icon)));
        // The resource may come back as an image, a pixmap or raw bytes, so the check fails only
        // if all three are empty.
        EXPECT_FALSE(image.value<QImage>().isNull() && image.value<QPixmap>().isNull() && image.toByteArray().isEmpty()) << icon;
    }
    window.show();
    window.resize(500, 400);
    // Handles pending events first, so that the layout has caught up with the new size before the
    // two are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->size(), window.size());
    // A second, larger size shows that the page follows the window and did not just happen to
    // match once.
    window.resize(700, 650);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->size(), window.size());
}
