#include "ui/dialogs/TLFAQWindowController.h"

#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString icon(const char* name) { return QStringLiteral("<img src=\"%1\" width=\"18\">").arg(QLatin1String(name)); }

QString entry(const QString& question, const QString& answer)
{
    return QStringLiteral("<h1>%1</h1><h2>%2</h2>").arg(question, answer);
}

// Lines that each start with a bullet.
QString bulleted(const QStringList& lines)
{
    QStringList items;
    for (const QString& line : lines) items.append(QStringLiteral("\u2022 ") + line);
    return items.join(QStringLiteral("<br>"));
}

}  // namespace

TLFAQWindowController::TLFAQWindowController(QWidget* parent) : QDialog(parent)
{
    setObjectName(kControllerName);
    setWindowTitle(QStringLiteral("Tavlora Help"));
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
    m_wkWebView->setHtml(htmlHeadString() + htmlString() + htmlFootString());
}

QString TLFAQWindowController::htmlHeadString()
{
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

QString TLFAQWindowController::htmlString()
{
    return entry(QStringLiteral("Which tool is the main drawing/painting tool?"),
                 QStringLiteral("The main painting tool is Paint %1. It makes antialiased strokes and imitates pens, pencils, charcoal, oil, "
                                "watercolour, ink, airbrush and more, each with its own brush.<br>The other painting tool is Wet Paint %2, "
                                "which also smudges the content below.")
                     .arg(icon("HelpPaintIcon.png"), icon("HelpWetPaintIcon.png"))) +
           entry(QStringLiteral("How to create a new document?"),
                 bulleted({QStringLiteral("Main menu File > New (an empty canvas, or a canvas from a photo)"),
                           QStringLiteral("the '+' icon in the top bar"), QStringLiteral("Command + N")})) +
           entry(QStringLiteral("How to import image as a new layer?"),
                 bulleted({QStringLiteral("Layer > Add > Add Layer From Photos..."), QStringLiteral("or drag and drop an image file over the canvas")})) +
           entry(QStringLiteral("I can see only 12 tool icons in the left toolbar, where are the rest?"),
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
                 QStringLiteral("The Move tool %1 only moves.<br>Edit > Transform... moves, scales, rotates, skews and applies perspective. "
                                "With an active selection only the selected part changes.<br>Several layers and groups, selected with the "
                                "Command key, transform together.")
                     .arg(icon("HelpMoveIcon.png"))) +
           entry(QStringLiteral("How can I disable canvas rotation?"),
                 QStringLiteral("Main menu Tavlora > Preferences: turn off the 'Canvas Rotation' checkbox in the Interface section.")) +
           entry(QStringLiteral("How to start Canvas Recording?"),
                 QStringLiteral("Recording is off by default: it adds a small lag after each stroke and makes the file bigger.<br>"
                                "File > Canvas Recording > Recording turns it on.")) +
           entry(QStringLiteral("How are layer masks working?"),
                 QStringLiteral("Any layer, a text layer too, can become a mask. In a mask a transparent pixel acts like a black pixel of the "
                                "classical mask model, so text on transparency can be a mask.<br>") +
                     bulleted({QStringLiteral("Create an empty layer"), QStringLiteral("Edit > Fill Special > Fill With White"), QStringLiteral("Paint with black"),
                               QStringLiteral("Layer > Mask/Clipping Mask > Enable mask, or choose 'Mask' in the Masking list of the layer's details in "
                                              "the Layers view")}) +
                     QStringLiteral("<br>Several masks of one layer are merged first like normal layers and the result is applied: white shows "
                                    "the content below, black or transparency hides it.")) +
           QStringLiteral("<h1>How to add guidelines?</h1>") +
           QStringLiteral("1. View > Show Rules shows the ruler bars<br>2. Drag a guideline from the top or left ruler<br>3. Move it with the "
                          "Move tool<br>4. Delete it by dragging it out of the canvas with the Move tool<br>") +
           entry(QStringLiteral("How can I change Ruler unit?"), QStringLiteral("Click the right mouse button on the top or left ruler."));
}
