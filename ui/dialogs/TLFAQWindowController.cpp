/*
 * Shows a help page of questions and answers whose menu paths, shortcut and tool count are read
 * from the running application instead of being written into the text. The constructor sets up the
 * dialog and calls windowDidLoad, which finds the menu bar of the parent's window and joins head,
 * body and foot into one HTML string for a text browser. The body asks menuPathOfAction and
 * shortcutOfAction for each command it mentions, and both search the menus through findItem by the
 * identifier stored in an action's data.
 */
#include "ui/dialogs/TLFAQWindowController.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "platform/TavModifierFlags.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// These strings must equal the data of the menu actions exactly. A constant's name may differ from
// its value, as with kUseAsMask and "enableMask", and it is the value that is compared.
const QString kNewDocument = QStringLiteral("newDocument");
const QString kAddLayerFromFile = QStringLiteral("addLayerFromOther");
const QString kTransform = QStringLiteral("transform");
const QString kLockRotation = QStringLiteral("lockRotation");
const QString kRecording = QStringLiteral("recording");
const QString kFillWithWhite = QStringLiteral("fillWithWhite");
const QString kUseAsMask = QStringLiteral("enableMask");
const QString kShowRulers = QStringLiteral("showRulers");

// The item of the action in the menu, or in one of its submenus, with the titles leading to it.
QAction* findItem(const QList<QAction*>& items, const QString& action, QStringList& titles)
{
    // Depth-first search in which titles works as a stack: on success it holds the path from the
    // outermost menu to the item, on failure it is left as it was passed in.
    for (QAction* item : items) {
        if (item->isSeparator()) continue;
        if (QMenu* submenu = item->menu()) {
            // Pushed before the descent so that outer titles come before inner ones.
            titles.append(submenu->title());
            if (QAction* found = findItem(submenu->actions(), action, titles)) return found;
            // The item was not in this submenu, so its title must go again, or it would show up in
            // the path of an item found in a later menu.
            titles.removeLast();
            // An action that opens a submenu is never a match itself; its own data is not looked
            // at.
            continue;
        }
        // Actions without data give an empty string here, so the search must be made with a
        // non-empty identifier.
        if (item->data().toString() == action) {
            titles.append(item->text());
            return item;
        }
    }
    return nullptr;
}

// The menus' titles keep the accelerator marks of their labels.
QString plainTitle(QString title) { return title.remove(QLatin1Char('&')); }

int toolIconCount()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // Counts tool packs, not single tools, since a pack can hold several tools behind one icon.
    // Without a container the count is 0.
    return tools ? int(tools->toolPacks().size()) : 0;
}

// The name is relative and is found through the browser's search paths, so it must be a file in
// the help resources.
QString icon(const char* name) { return QStringLiteral("<img src=\"%1\" width=\"18\">").arg(QLatin1String(name)); }

QString entry(const QString& question, const QString& answer)
{
    // Both texts go into one arg call, which fills the two places in a single pass; with chained
    // calls a "%2" inside the question would be replaced by the answer. The texts are inserted as
    // HTML, so tags such as <br> in an answer take effect.
    return QStringLiteral("<h1>%1</h1><h2>%2</h2>").arg(question, answer);
}

// Lines that each start with a bullet.
QString bulleted(const QStringList& lines)
{
    QStringList items;
    // The bullets are plain characters joined by line breaks, not an HTML list, so the result can
    // stand inside the h2 of an entry or between other text.
    for (const QString& line : lines) items.append(QStringLiteral("\u2022 ") + line);
    return items.join(QStringLiteral("<br>"));
}

}  // namespace

TLFAQWindowController::TLFAQWindowController(QWidget* parent) : QDialog(parent)
{
    setObjectName(kControllerName);
    setWindowTitle(QStringLiteral("Tavlora Help"));
    // The dialog deletes itself when closed, so it must be created with new, and a pointer kept to
    // it is invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 720);
    windowDidLoad();
}

void TLFAQWindowController::windowDidLoad()
{
    m_wkWebView = new QTextBrowser(this);
    m_wkWebView->setOpenExternalLinks(true);
    // The icons' file names resolve against the help resources.
    m_wkWebView->setSearchPaths({QStringLiteral(":/resources/help")});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wkWebView);
    // The menu bar is searched for in the whole top-level window, at any depth below it. Without a
    // parent there is none, and the page then appears without menu paths and shortcut.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    // The page is composed once, here; menus or shortcuts that change while the dialog is open are
    // not reflected in it. The search paths have to be set before this, as the icons are resolved
    // against them.
    m_wkWebView->setHtml(htmlHeadString() + htmlString(over ? over->findChild<QMenuBar*>() : nullptr) + htmlFootString());
}

QString TLFAQWindowController::htmlHeadString()
{
    // Ends with the body tag open; htmlFootString closes it, so the body text has to stand between
    // the two. An h1 is a question and an h2 its answer: the zero margins between them keep the
    // pair together, and the 20 below the h2 separates it from the next question.
    const QStringList fragments{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<style>"),
        QStringLiteral("body { background-color: rgb(46, 46, 46); font-family: 'KohinoorDevanagari-Light'; font-size: 16; color: rgb(240, 240, 240); }"),
        QStringLiteral("h1 { font-family: 'KohinoorDevanagari-Semibold'; font-size: 16; color: rgb(240, 240, 240); margin-top: 16; margin-bottom: 0; "
                       "font-weight: normal; }"),
        QStringLiteral("h2 { font-family: 'KohinoorDevanagari-Light'; font-size: 16; color: rgb(240, 240, 240); margin-top: 0; margin-bottom: 20; "
                       "font-weight: normal; }"),
        QStringLiteral("hr { border: 0; height: 1; background: #ddd; }"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
    };
    return fragments.join(QString());
}

QString TLFAQWindowController::htmlFootString() { return QStringLiteral("</body>") + QStringLiteral("</html>"); }

const QStringList& TLFAQWindowController::namedMenuActions()
{
    // Lists the identifiers that htmlString looks up. A new lookup there needs its entry here, so
    // that the list stays complete.
    static const QStringList actions{kNewDocument, kAddLayerFromFile, kTransform, kLockRotation, kRecording, kFillWithWhite, kUseAsMask, kShowRulers};
    return actions;
}

QString TLFAQWindowController::menuPathOfAction(const QMenuBar* menus, const QString& action)
{
    // No menu bar and an action that is not found both give an empty string, which the callers
    // insert into the text as it is.
    if (!menus) return {};
    QStringList titles;
    if (!findItem(menus->actions(), action, titles)) return {};
    // Accelerator marks are removed from each level: "&Layer" holding "&Transform" becomes "Layer
    // > Transform".
    for (QString& title : titles) title = plainTitle(title);
    return titles.join(QStringLiteral(" > "));
}

QString TLFAQWindowController::shortcutOfAction(const QMenuBar* menus, const QString& action)
{
    if (!menus) return {};
    QStringList titles;
    // The titles are collected only because findItem needs the list; just the item is used.
    const QAction* item = findItem(menus->actions(), action, titles);
    // NativeText writes the keys the way the platform shows them. An action without a shortcut
    // gives an empty string, like one that is missing.
    return item ? item->shortcut().toString(QKeySequence::NativeText) : QString();
}

QString TLFAQWindowController::htmlString(const QMenuBar* menus)
{
    // Binds the menu bar so that the entries below name only the action.
    const auto path = [menus](const QString& action) { return menuPathOfAction(menus, action); };
    // Each arg applies to the literal or bracketed text directly before it, not to the whole sum,
    // so numbering starts at %1 again in every piece. Where a piece has several places, their
    // values are passed in one call in the order of the numbers, as in the transform entry: icon,
    // menu path, modifier key. The guidelines entry is built without entry(), as its steps stand
    // as plain body text under the heading.
    return entry(QStringLiteral("Which tool is the main drawing/painting tool?"),
                 QStringLiteral("The main painting tool is Paint %1. It makes antialiased strokes and imitates pens, pencils, charcoal, oil, "
                                "watercolour, ink, airbrush and more, each with its own brush.<br>The other painting tool is Wet Paint %2, "
                                "which also smudges the content below.")
                     .arg(icon("HelpPaintIcon.png"), icon("HelpWetPaintIcon.png"))) +
           entry(QStringLiteral("How to create a new document?"),
                 bulleted({QStringLiteral("Main menu %1 (an empty canvas, or a canvas from a photo)").arg(path(kNewDocument)),
                           QStringLiteral("the '+' icon in the top bar"), shortcutOfAction(menus, kNewDocument)})) +
           entry(QStringLiteral("How to import image as a new layer?"),
                 bulleted({path(kAddLayerFromFile), QStringLiteral("or drag and drop an image file over the canvas")})) +
           entry(QStringLiteral("I can see only %1 tool icons in the left toolbar, where are the rest?").arg(toolIconCount()),
                 QStringLiteral("Icons with a small arrow in the corner hold more tools: open them with a long click, or with a click while "
                                "the tool is active.")) +
           entry(QStringLiteral("How to open Brush Editor?"),
                 QStringLiteral("Activate a tool that uses a brush, for example Paint %1, then click the brush icon in the top bar.")
                     .arg(icon("HelpPaintIcon.png"))) +
           entry(QStringLiteral("Where is 'Select by Color' tool?"),
                 QStringLiteral("Activate the Magic Wand %1 and turn off its 'Contiguous' switch.").arg(icon("HelpMagicWandIcon.png"))) +
           entry(QStringLiteral("How can I paint straight lines, ellipses and rectangles?"),
                 QStringLiteral("Activate a painting tool and choose the item from the drawing mode list in the top bar.")) +
           entry(QStringLiteral("How can I move/scale/rotate a layer?"),
                 QStringLiteral("The Move tool %1 only moves.<br>%2 moves, scales, rotates, skews and applies perspective. "
                                "With an active selection only the selected part changes.<br>Several layers and groups, selected with the "
                                "%3 key, transform together.")
                     .arg(icon("HelpMoveIcon.png"), path(kTransform), TavModifierFlags::displayText(QStringLiteral("⌘")))) +
           entry(QStringLiteral("How can I disable canvas rotation?"),
                 QStringLiteral("Main menu %1 keeps gestures from turning the canvas.").arg(path(kLockRotation))) +
           entry(QStringLiteral("How to start Canvas Recording?"),
                 QStringLiteral("Recording is off by default: it adds a small lag after each stroke and makes the file bigger.<br>"
                                "%1 turns it on.").arg(path(kRecording))) +
           entry(QStringLiteral("How are layer masks working?"),
                 QStringLiteral("Any layer, a text layer too, can become a mask. In a mask a transparent pixel acts like a black pixel of the "
                                "classical mask model, so text on transparency can be a mask.<br>") +
                     bulleted({QStringLiteral("Create an empty layer"), path(kFillWithWhite), QStringLiteral("Paint with black"),
                               QStringLiteral("%1, or choose 'Mask' in the Masking list of the layer's details in the Layers view").arg(path(kUseAsMask))}) +
                     QStringLiteral("<br>Several masks of one layer are merged first like normal layers and the result is applied: white shows "
                                    "the content below, black or transparency hides it.")) +
           QStringLiteral("<h1>How to add guidelines?</h1>") +
           QStringLiteral("1. %1 shows the ruler bars<br>2. Drag a guideline from the top or left ruler<br>3. Move it with the "
                          "Move tool<br>4. Delete it by dragging it out of the canvas with the Move tool<br>")
               .arg(path(kShowRulers)) +
           entry(QStringLiteral("How can I change Ruler unit?"), QStringLiteral("Click the right mouse button on the top or left ruler."));
}
