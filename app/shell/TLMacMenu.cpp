/*
 * Builds the menu bar and decides, for every command, whether it may run now. An item carries its
 * action name as data, and that name finds its Command: what to perform, an optional rule, and
 * whether the documents validate it instead. Opening a menu validates its items; a click or a
 * shortcut goes through performItem, which validates again before performing. An application-wide
 * event filter gives keys of disabled commands back to the widget being typed into. Notifications
 * keep the Undo and Redo titles and the Backspace shortcut in step with the active document.
 */
#include "app/shell/TLMacMenu.h"

#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentVersionsBrowser.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLVideoManager.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLApplication.h"
#include "app/shell/TLLinks.h"
#include "app/shell/TLMainWindowMenu.h"
#include "app/shell/TLMenuCommands.h"
#include "app/shell/TLReviewManager.h"
#include "engine/brushes/TavPicturePresetCommands.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "platform/TavError.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLMenuLabel.h"
#include "ui/dock/TLToolMenuItem.h"
#include "util/TavImageEncoders.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

namespace {
// Action names are the keys that join an item's data, its entry in m_commands and the tests in
// validateMenuItem, so a name must be spelled alike in all three.
const QString kUndoAction = QStringLiteral("undo");
const QString kRedoAction = QStringLiteral("redo");
const QString kCycleDocumentsAction = QStringLiteral("cycleDocuments");
const QString kCycleDocumentsBackwardsAction = QStringLiteral("cycleDocumentsBackwards");
const QString kActivateToolAction = QStringLiteral("activateToolForMenuItem");
const QString kToggleAnimationPanelAction = QStringLiteral("toggleAnimationPanelWithSender");
const QString kPreferencesAction = QStringLiteral("showPreferencesWindow");
const QString kQuitAction = QStringLiteral("terminate");
const QString kAboutAction = QStringLiteral("showAboutPanel");
// The application's own commands, which act with or without a document.
const QStringList kApplicationActions{kPreferencesAction, kQuitAction, kAboutAction};
// These stay enabled when the document cannot show its menus, because a text field may hold the
// focus and take them; see performImageCommandOrStandardAction.
const QStringList kSystemImportantActions{QStringLiteral("copy"), QStringLiteral("cut"), QStringLiteral("paste"), QStringLiteral("selectAll"),
                                          QStringLiteral("pasteWithoutFormat")};
// The File-menu commands that act on the active document; the others are the document controller's.
const QStringList kDocumentActions{QStringLiteral("performClose"),       QStringLiteral("saveDocument"),       QStringLiteral("saveDocumentAs"),
                                   QStringLiteral("printDocument"),      QStringLiteral("exportDocument"),     QStringLiteral("exportDocumentAsPNG"),
                                   QStringLiteral("exportDocumentAsJPEG"), QStringLiteral("exportDocumentToClipboard"), QStringLiteral("addRGBAImagePreset"),
                                   QStringLiteral("addBWImagePreset"),   QStringLiteral("addRGBAPatternPreset"), QStringLiteral("addBWPatternPreset"),
                                   QStringLiteral("addBrushPreset"),     QStringLiteral("exportLayers"),       QStringLiteral("exportAnimation"),
                                   QStringLiteral("exportPNGToPhotos"),  QStringLiteral("exportJPEGToPhotos"), QStringLiteral("showFileInformation"),
                                   TLDocument::kRevertDocumentToSavedAction, TLDocument::kBrowseDocumentVersionsAction};
// The quality of a JPEG for the Pictures folder.
constexpr double kPhotosJPEGQuality = 0.75;
// The tools the Tools menu offers, by class and title.
constexpr std::pair<const char*, const char*> kToolItems[] = {
    {"TavMoveTool", "Move"},
    {"TavPaintTool", "Paint"},
    {"TavEraserTool", "Eraser"},
    {"TavSelectRectTool", "Rectangular Marquee"},
    {"TavSelectEllipseTool", "Elliptical Marquee"},
    {"TavSelectLassoTool", "Lasso"},
    {"TavSelectPolyLassoTool", "Polygon Lasso"},
    {"TavSelectMagicWandTool", "Magic Wand"},
    {"TavBucketFillTool", "Bucket Fill"},
    {"TavGradientFillTool", "Gradient Fill"},
    {"TavTextTool", "Text"},
    {"TavCropTool", "Crop"},
    {"TavEyedropperTool", "Eyedropper"},
};

QString menuText(const char* key) { return TavLocalization::tr("Menu", key); }

// A cancelled save panel is the user's choice, not a failure to report.
void reportFailure(const std::optional<TavError>& error)
{
    if (error && !TLDocument::isUserCancelled(error)) TLDocumentHost::shared().presentError(*error);
}

// The menu an item sits in (its first).
QMenu* parentMenuOf(const QAction& item)
{
    // An action can belong to menus and to other widgets alike. A top-level menu's own action
    // belongs to the menu bar, which is no QMenu, so the result is null there and the climb in
    // topLevelTitleOf ends.
    for (QObject* object : item.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object)) return menu;
    }
    return nullptr;
}

// The title of the top-level menu the item lies in, following submenus up to the menu bar.
QString topLevelTitleOf(const QAction& item)
{
    // For "Last Saved Version" the climb starts at "Revert To", finds "File" as its parent, finds
    // none above that and returns "File". An item in no menu gives an empty title.
    QMenu* menu = parentMenuOf(item);
    while (menu) {
        QMenu* parent = parentMenuOf(*menu->menuAction());
        if (!parent) return menu->title();
        menu = parent;
    }
    return {};
}

// Looks one level up and no further: an item in a submenu gets the submenu's title, unlike in
// topLevelTitleOf.
QString directParentTitleOf(const QAction& item)
{
    const QMenu* menu = parentMenuOf(item);
    return menu ? menu->title() : QString();
}

QString actionOf(const QAction& item) { return item.data().toString(); }

// The top-level item of the menu bar with the title, and in its menu the item with the title.
QAction* itemInMenuBar(const QMenuBar& menuBar, const QString& menuTitle, const QString& itemTitle)
{
    // Matches on the displayed text, so the titles passed in must be the ones shown. The search
    // ends at the first menu with the title, even when that menu lacks the item.
    for (const QAction* top : menuBar.actions()) {
        if (!top->menu() || top->menu()->title() != menuTitle) continue;
        for (QAction* item : top->menu()->actions()) {
            if (item->text() == itemTitle) return item;
        }
        return nullptr;
    }
    return nullptr;
}

// A standard text command for the focus widget: its own method of the command's name when it has
// one (Qt's text widgets and the canvas text editor), else, for a plain-text paste, the insertion
// of the clipboard's text into one of Qt's text widgets.
void sendStandardActionToFocusWidget(const char* standardAction)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    // indexOfMethod wants the full signature, such as "copy()", while invokeMethod takes the bare
    // name. The check comes first so that a focus widget without the method is passed over
    // quietly.
    const QByteArray signature = QByteArray(standardAction) + "()";
    if (focus->metaObject()->indexOfMethod(signature.constData()) >= 0) {
        QMetaObject::invokeMethod(focus, standardAction);
        return;
    }
    if (qstrcmp(standardAction, "pasteAsPlainText") != 0) return;
    // Reading the clipboard as text drops its formatting. The three Qt classes below are tried in
    // turn because they share no common insertion method; each replaces its current selection with
    // the text.
    const QString text = QGuiApplication::clipboard()->text();
    if (auto* edit = qobject_cast<QTextEdit*>(focus)) edit->insertPlainText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) plain->insertPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(focus)) line->insert(text);
}
}  // namespace

TLMacMenu::TLMacMenu(std::shared_ptr<TLDocumentController> documents, QMenuBar& menuBar)
    : QObject(&menuBar), m_documents(std::move(documents)), m_menuBar(menuBar)
{
    // The order of these calls is the order of the menus in the bar.
    installFileMenu();
    installEditMenu();
    installImageMenu();
    installLayerMenu();
    installSelectionMenu();
    installAdjustmentMenu();
    installFilterMenu();
    installToolsMenu();
    installViewMenu();
    installWindowMenu();
    installHelpMenu();
    observeChanges();
    // Needs the menus in place, since it finds its items by action name and by title. It gives the
    // first shortcuts and titles; the observers registered just above take over from there.
    updateShortcuts();
    // Installed on the application, not on a window, so that the filter sees a key whichever
    // widget has the focus. Qt drops the filter by itself when this object is destroyed.
    qApp->installEventFilter(this);
}

TLMacMenu::~TLMacMenu()
{
    // The callbacks registered in observeChanges capture this object, and the notification centre
    // is not a Qt connection that ends with it, so they have to be removed by hand.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
}

// ---- Building ---------------------------------------------------------------------------------

QMenu* TLMacMenu::addMenu(const QString& title)
{
    QMenu* menu = m_menuBar.addMenu(menuLabel(title));
    validateWhenShown(*menu);
    return menu;
}

QMenu* TLMacMenu::addSubmenu(QMenu& menu, const QString& title)
{
    QMenu* submenu = menu.addMenu(menuLabel(title));
    // A submenu opens on its own signal, and validateMenu does not descend into submenus, so each
    // needs its own hook.
    validateWhenShown(*submenu);
    return submenu;
}

void TLMacMenu::validateWhenShown(QMenu& menu)
{
    // The menu is captured by reference, which holds because it is also the sender: once it is
    // destroyed it emits no more signals.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] { validateMenu(menu); });
    // Closed, the items stay enabled so that their shortcuts reach the validation when used.
    connect(&menu, &QMenu::aboutToHide, this, [&menu] {
        for (QAction* item : menu.actions()) item->setEnabled(true);
    });
}

QAction* TLMacMenu::addItem(QMenu& menu, const QString& action, const QString& title, int shortcut, Command command)
{
    QAction* item = menu.addAction(menuLabel(title));
    item->setData(action);
    // Without this, Qt on macOS guesses a role from an item's text and may move entries such as
    // Preferences, Quit or About into the application menu.
    item->setMenuRole(QAction::NoRole);
    // Zero stands for no shortcut.
    if (shortcut) item->setShortcut(QKeySequence(shortcut));
    connect(item, &QAction::triggered, this, [this, item] { performItem(*item); });
    // Both tables are keyed by the action name, so a second item under the same name replaces the
    // first one's entry, and both items would then run the later command. Items that share a name
    // on purpose, such as the tools, are added without this method.
    m_commands.insert(action, std::move(command));
    m_items.insert(action, item);
    return item;
}

void TLMacMenu::addImageCommands(QMenu& menu, std::span<const TLImageMenuCommand> rows)
{
    for (const TLImageMenuCommand& row : rows) {
        // A group at the very top of a menu gets no separator; in a menu that already holds items,
        // as Edit does, even the first row may start one.
        if (row.startsGroup && !menu.isEmpty()) menu.addSeparator();
        // The row is captured by reference, here and in the rule below, so the table behind the
        // span must live as long as the menu does.
        Command command([this, &row](QAction&) { performImageCommandOrStandardAction(row); });
        // A row with none of the three callbacks gets no rule, and validateWithCommandRule then
        // lets it run. A row with a mark or a title but no canPerform gets a rule that returns
        // true even without an image.
        if (row.canPerform || row.isChecked || row.currentTitle) {
            // The mark and the title first, then the enabling; without an image no mark shows.
            command.rule = [this, &row](QAction& item) {
                const auto image = m_documents->activeImage();
                if (row.isChecked) item.setChecked(image && row.isChecked(*image));
                if (row.currentTitle) item.setText(menuLabel(image ? row.currentTitle(*image) : menuText(row.title)));
                return !row.canPerform || (image && row.canPerform(*image));
            };
        }
        QAction* item = addItem(menu, QString::fromLatin1(row.action), menuText(row.title), row.shortcut, std::move(command));
        // Qt flips a checkable item's mark before it emits triggered. The validation at the start
        // of performItem sets the mark from the image again, so the command does not start from
        // the flipped one.
        item->setCheckable(row.isChecked != nullptr);
    }
}

void TLMacMenu::installFileMenu()
{
    m_fileMenu = addMenu(menuText("File"));
    // The third value, true, hands validation to validateByDocuments. Commands made here use
    // activeDocument() without a null test, which holds because performItem validates first and an
    // action listed in kDocumentActions is refused without an active document. A new command that
    // uses the active document this way must be added to that list.
    const auto documentCommand = [](std::function<void()> perform) {
        return Command{[perform = std::move(perform)](QAction&) { perform(); }, {}, true};
    };
    const auto standardKey = [](QKeySequence::StandardKey key) { return QKeySequence(key)[0].toCombined(); };
    const auto documents = m_documents;
    // Looks the document up when the command runs, not while the menu is being built, so one item
    // serves whichever document is active at the time.
    const auto activeDocument = [documents] { return documents->activeDocument(); };
    addItem(*m_fileMenu, QStringLiteral("newDocument"), menuText("New"), standardKey(QKeySequence::New),
            documentCommand([documents] { documents->newDocument(); }));
    addItem(*m_fileMenu, TLDocumentController::kNewDocumentFromClipboardAction, menuText("New from Clipboard"), 0,
            documentCommand([documents] { documents->newDocumentFromClipboard(); }));
    addItem(*m_fileMenu, TLDocumentController::kNewDocumentInCurrentSizeAction, menuText("New in Current Size"), 0,
            documentCommand([documents] { documents->newDocumentInCurrentSize(); }));
    addItem(*m_fileMenu, QStringLiteral("openDocument"), menuText("Open..."), standardKey(QKeySequence::Open),
            documentCommand([documents] { documents->beginOpenPanel(); }));
    m_fileMenu->addSeparator();
    addItem(*m_fileMenu, QStringLiteral("performClose"), menuText("Close"), standardKey(QKeySequence::Close),
            documentCommand([activeDocument] { activeDocument()->canCloseDocumentWithCompletionHandler(nullptr); }));
    addItem(*m_fileMenu, QStringLiteral("saveDocument"), menuText("Save"), standardKey(QKeySequence::Save),
            documentCommand([activeDocument] { activeDocument()->saveDocumentWithCompletion(reportFailure); }));
    // Spelled out: not every key theme binds Save As.
    addItem(*m_fileMenu, QStringLiteral("saveDocumentAs"), menuText("Save As..."), (Qt::CTRL | Qt::SHIFT | Qt::Key_S).toCombined(),
            documentCommand([activeDocument] { activeDocument()->saveDocumentAsWithCompletion(reportFailure); }));
    // Earlier states of the document: the one last saved, or any kept version in the browser.
    QMenu* revertTo = addSubmenu(*m_fileMenu, menuText("Revert To"));
    addItem(*revertTo, TLDocument::kRevertDocumentToSavedAction, menuText("Last Saved Version"), 0,
            documentCommand([activeDocument] { activeDocument()->revertDocumentToSaved(); }));
    addItem(*revertTo, TLDocument::kBrowseDocumentVersionsAction, menuText("Browse All Versions..."), 0, documentCommand([this, activeDocument] {
                auto* browser = new TLDocumentVersionsBrowser(activeDocument(), m_menuBar.window());
                // The menu bar's window is the parent and would keep a closed browser until the
                // window itself is destroyed; this deletes it as soon as it closes.
                browser->setAttribute(Qt::WA_DeleteOnClose);
                TLModalRunner::shared().openSheet(*browser);
            }));
    m_fileMenu->addSeparator();
    addItem(*m_fileMenu, QStringLiteral("printDocument"), menuText("Print..."), standardKey(QKeySequence::Print),
            documentCommand([activeDocument] { activeDocument()->printDocument(); }));
    addItem(*m_fileMenu, QStringLiteral("showFileInformation"), menuText("File Information..."), 0, documentCommand([this] { showFileInformation(); }));
    // The document is saved first; its file names the exported one.
    addItem(*m_fileMenu, QStringLiteral("exportDocument"), menuText("Export..."), 0, documentCommand([activeDocument] {
                activeDocument()->prepareForExport([](const QString& path) { TLAppController::sharedInstance()->showExportDocumentPanel(path); });
            }));
    // The frames: one file per frame, or the animation.
    addItem(*m_fileMenu, QStringLiteral("exportLayers"), menuText("Export Layers..."), 0, documentCommand([activeDocument] {
                activeDocument()->prepareForExport([](const QString& path) { TLAppController::sharedInstance()->showExportLayersPanelForDocumentAtURL(path); });
            }));
    addItem(*m_fileMenu, QStringLiteral("exportAnimation"), menuText("Export Animation..."), 0, documentCommand([activeDocument] {
                activeDocument()->prepareForExport([](const QString& path) { TLAppController::sharedInstance()->showExportAnimationPanelForDocumentAtURL(path); });
            }));
    const auto app = [] { return TLAppController::sharedInstance(); };
    addItem(*m_fileMenu, QStringLiteral("exportDocumentAsPNG"), menuText("Export as PNG..."), 0,
            documentCommand([app] { app()->exportActiveDocumentAsPNG(); }));
    addItem(*m_fileMenu, QStringLiteral("exportDocumentAsJPEG"), menuText("Export as JPEG..."), 0,
            documentCommand([app] { app()->exportActiveDocumentAsJPEG(); }));
    addItem(*m_fileMenu, QStringLiteral("exportDocumentToClipboard"), menuText("Export to Clipboard"), 0,
            documentCommand([app] { app()->exportActiveDocumentToClipboard(); }));
    // The flattened picture into the Pictures folder, named after the document.
    addItem(*m_fileMenu, QStringLiteral("exportPNGToPhotos"), menuText("Export PNG to Pictures"), 0, documentCommand([activeDocument] {
                // One lookup serves both uses, so the picture and the file name come from the same
                // document.
                const auto document = activeDocument();
                exportToPhotosWithDataName(TavPNGDataFromImage(TavBitmapImage(document->exportAsOSImage(), 1)), document->displayName(),
                                           QStringLiteral("png"));
            }));
    addItem(*m_fileMenu, QStringLiteral("exportJPEGToPhotos"), menuText("Export JPEG to Pictures"), 0, documentCommand([activeDocument] {
                const auto document = activeDocument();
                exportToPhotosWithDataName(TavJPEGDataFromImage(TavBitmapImage(document->exportAsOSImage(), 1), kPhotosJPEGQuality),
                                           document->displayName(), QStringLiteral("jpg"));
            }));
    m_fileMenu->addSeparator();
    // The time-lapse: recording the picture's edits, and playing or exporting what was recorded.
    const auto videoRecorded = [activeDocument](QAction&) {
        // Serves as the rule of both Play and Export. Neither is validated by the documents, so
        // validateMenuItem first asks whether the active document can show its menus and reaches
        // this rule after that.
        const auto document = activeDocument();
        return document && TLVideoManager::videoRecordedWithDocId(document->runtimeIdentifier());
    };
    QAction* recording = addItem(*m_fileMenu, QStringLiteral("recording"), menuText("Record Time-lapse"), 0,
                                 Command{[activeDocument](QAction&) {
                                             const auto document = activeDocument();
                                             const auto image = document ? document->image() : nullptr;
                                             if (!image) return;
                                             // The old state is read before it is changed because
                                             // the branch below depends on it. From off, the flag
                                             // becomes true and a first movie frame is attempted;
                                             // from on, it becomes false and the document's alert
                                             // is shown. Both ways the document is marked for
                                             // autosaving.
                                             const bool wasRecording = image->videoRecording();
                                             image->setVideoRecording(!wasRecording);
                                             if (wasRecording)
                                                 document->showCleanAlertController();
                                             else
                                                 document->createFirstMovieFrameIfPossible();
                                             document->markForAutosaving();
                                         },
                                         [activeDocument](QAction& item) {
                                             const auto document = activeDocument();
                                             // Refreshes the mark and no more: the rule returns
                                             // true because whether the item is available was
                                             // settled before it was asked.
                                             item.setChecked(document && document->image() && document->image()->videoRecording());
                                             return true;
                                         }});
    recording->setCheckable(true);
    addItem(*m_fileMenu, QStringLiteral("playVideo"), menuText("Play Time-lapse"), 0, Command{[activeDocument](QAction&) {
                                                                                                     if (const auto document = activeDocument()) document->playVideoWithSpeed(1);
                                                                                                 },
                                                                                                 videoRecorded});
    addItem(*m_fileMenu, QStringLiteral("exportVideo"), menuText("Export Time-lapse..."), 0,
            Command{[](QAction&) { TLAppController::sharedInstance()->showExportVideoPanel(); }, videoRecorded});
    m_fileMenu->addSeparator();
    // The picture of the active document becomes a preset named after the document.
    using PresetCommand = std::optional<TavError> (*)(TavImage3&, const QString&);
    // Turns one of the picture_presets functions into a document command. The document itself is
    // certain after validation, but its image is not, so the image alone is tested; an error that
    // comes back goes through reportFailure.
    const auto presetFromPicture = [activeDocument, documentCommand](PresetCommand command) {
        return documentCommand([activeDocument, command] {
            const auto document = activeDocument();
            if (document->image()) reportFailure(command(*document->image(), document->displayName()));
        });
    };
    addItem(*m_fileMenu, QStringLiteral("addRGBAImagePreset"), menuText("Add as Image Preset"), 0,
            presetFromPicture(picture_presets::addRGBAImagePreset));
    addItem(*m_fileMenu, QStringLiteral("addBWImagePreset"), menuText("Add as Monochrome Image Preset"), 0,
            presetFromPicture(picture_presets::addBWImagePreset));
    addItem(*m_fileMenu, QStringLiteral("addRGBAPatternPreset"), menuText("Add as Pattern"), 0,
            presetFromPicture(picture_presets::addRGBAPatternPreset));
    addItem(*m_fileMenu, QStringLiteral("addBWPatternPreset"), menuText("Add as Monochrome Pattern"), 0,
            presetFromPicture(picture_presets::addBWPatternPreset));
    addItem(*m_fileMenu, QStringLiteral("addBrushPreset"), menuText("Add as Brush"), 0, presetFromPicture(picture_presets::addBrushPreset));
    m_fileMenu->addSeparator();
    addItem(*m_fileMenu, kQuitAction, menuText("Quit"), QKeySequence(QKeySequence::Quit)[0].toCombined(), {[](QAction&) {
                // The application object is a TLApplication when the cast succeeds; under another
                // application class the command does nothing.
                if (auto* application = dynamic_cast<TLApplication*>(qApp)) application->terminate();
            }});
}

void TLMacMenu::installEditMenu()
{
    QMenu* menu = addMenu(kEditMenuTitle);
    // Undo and Redo run on the active document's undo manager: a tool's own while it is in use.
    const auto step = [this](bool redo) {
        // The undo manager is fetched at each run because a document may switch to a temporary
        // one. These commands have no rule, so validateWithCommandRule passes them to
        // updateUndoRedoMenuItem, which also sets their titles.
        return Command{[this, redo](QAction&) {
            const auto document = m_documents->activeDocument();
            const auto manager = document ? document->undoManager() : nullptr;
            if (!manager) return;
            if (redo && manager->canRedo()) manager->redo();
            if (!redo && manager->canUndo()) manager->undo();
        }};
    };
    addItem(*menu, kUndoAction, menuText("Undo"), QKeySequence(QKeySequence::Undo)[0].toCombined(), step(false));
    addItem(*menu, kRedoAction, menuText("Redo"), (Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined(), step(true));
    addImageCommands(*menu, menu_commands::editMenuCommands());
    menu->addSeparator();
    addItem(*menu, kPreferencesAction, menuText("Preferences..."), (Qt::CTRL | Qt::Key_Comma).toCombined(),
            {[](QAction&) { TLAppController::sharedInstance()->showPreferencesWindow(); }});
}

void TLMacMenu::installImageMenu()
{
    addImageCommands(*addMenu(menuText("Image")), menu_commands::imageMenuCommands());
}

void TLMacMenu::installToolsMenu()
{
    QMenu* menu = addMenu(menuText("Tools"));
    for (const auto& [className, title] : kToolItems) {
        // All tools share one action name, and the item itself knows its tool. They bypass
        // addItem, so m_items has no entry for them and itemForAction finds none.
        auto* item = new TLToolMenuItem(menuText(title), QString::fromLatin1(className), menu);
        menu->addAction(item);
        item->setData(kActivateToolAction);
        item->setMenuRole(QAction::NoRole);
        connect(item, &QAction::triggered, this, [this, item] { performItem(*item); });
    }
    // The casts hold because kActivateToolAction is set on TLToolMenuItem objects alone; another
    // kind of item with this name would break them.
    m_commands.insert(kActivateToolAction, {[](QAction& item) { static_cast<TLToolMenuItem&>(item).performAction(); },
                                            [](QAction& item) { return static_cast<TLToolMenuItem&>(item).validateMenuItem(); }});
}

void TLMacMenu::installWindowMenu()
{
    m_windowMenu = new TLMainWindowMenu(m_documents, &m_menuBar);
    m_menuBar.addMenu(m_windowMenu);
    // This menu is created here and not by addMenu, so the validation on opening has to be
    // connected separately.
    validateWhenShown(*m_windowMenu);
    const auto cycle = [](bool reversed) {
        return Command{[reversed](QAction&) { TLAppController::sharedInstance()->cycleDocumentsReversed(reversed); }};
    };
    addItem(*m_windowMenu, kCycleDocumentsAction, menuText("Show Next Document"), (Qt::CTRL | Qt::Key_QuoteLeft).toCombined(), cycle(false));
    // With Shift held, the backquote key gives a tilde on a US keyboard, so the reverse shortcut
    // names the tilde.
    addItem(*m_windowMenu, kCycleDocumentsBackwardsAction, menuText("Show Previous Document"),
            (Qt::CTRL | Qt::SHIFT | Qt::Key_AsciiTilde).toCombined(), cycle(true));
    m_windowMenu->addSeparator();
    addItem(*m_windowMenu, kToggleAnimationPanelAction, menuText("Animation"), 0,
            Command{[](QAction&) { TLAppController::sharedInstance()->startAnimationController(); }});
    // The open documents follow, set apart.
    m_windowMenu->addSeparator();
}

void TLMacMenu::installHelpMenu()
{
    QMenu* menu = addMenu(kHelpMenuTitle);
    // The name is captured by value, as the reference ends with this call. The returned bool can
    // be ignored because openPageNamed shows its own alert on failure.
    const auto link = [](const QString& name) { return Command{[name](QAction&) { links::openPageNamed(name); }}; };
    addItem(*menu, QStringLiteral("helpFAQ"), menuText("Tavlora Help"), 0, Command{[](QAction&) { TLAppController::sharedInstance()->showFAQ(); }});
    addItem(*menu, QStringLiteral("openQuorvaneCom"), menuText("Quorvane Website"), 0, link(links::kMakerWebPage));
    addItem(*menu, QStringLiteral("openForum"), menuText("Forum"), 0, link(links::kForum));
    addItem(*menu, QStringLiteral("openFacebook"), menuText("Tavlora on Facebook"), 0, link(links::kFacebookPage));
    addItem(*menu, QStringLiteral("openTwitter"), menuText("Tavlora on Twitter"), 0, link(links::kTwitterPage));
    addItem(*menu, QStringLiteral("openTavloraForIOS"), menuText("Tavlora for Tablets"), 0, link(links::kTabletEditionPage));
    addItem(*menu, QStringLiteral("reviewOnTheAppStore"), menuText("Write a Review"), 0, Command{[](QAction&) {
                links::openPageNamed(links::kReviewPage);
                TLReviewManager::sharedManager().saveDateReview();
            }});
    menu->addSeparator();
    addItem(*menu, kAboutAction, menuText("About Tavlora"), 0, {[](QAction&) { TLAppController::sharedInstance()->showAboutPanel(); }});
}

void TLMacMenu::observeChanges()
{
    // One refresh serves all these events, since updateShortcuts reads the active document and its
    // image anew and does not look at the notification. They cover what its results depend on: the
    // selection, the active document, the tool in use and the undo stack.
    const auto center = TavNotificationCenter::defaultCenter();
    const auto refresh = [this](const TavNotification&) { updateShortcuts(); };
    for (const QString& name : {TavSelectable::TavSelectionDidChange, TLDocumentController::TLDocumentDidBecomeActiveNotification,
                                TavActiveToolDidChange, TavUndoManager::DidUndoChangeNotification, TavUndoManager::DidRedoChangeNotification,
                                TavUndoManager::DidCloseUndoGroupNotification})
        center->addObserverSelectorNameObject(TavObjectRef(this), refresh, name);
}

// ---- Validation -------------------------------------------------------------------------------

void TLMacMenu::validateMenu(QMenu& menu)
{
    for (QAction* item : menu.actions()) {
        // Separators, submenus and items whose name has no command are left as they are.
        // Validating may also change an item's title or mark, so those are current by the time the
        // menu is shown.
        if (!item->isSeparator() && !item->menu() && m_commands.contains(actionOf(*item))) item->setEnabled(validateMenuItem(*item));
    }
}

bool TLMacMenu::validateByDocuments(const QString& action) const
{
    // The controller is asked first and can refuse any command. "newDocument" then passes, as it
    // is not in kDocumentActions, while "saveDocument" also needs an active document that agrees.
    if (!m_documents->validateMenuItem(action)) return false;
    if (!kDocumentActions.contains(action)) return true;
    const auto active = m_documents->activeDocument();
    return active && active->validateMenuItem(action);
}

bool TLMacMenu::validateMenuItem(QAction& item)
{
    TavProcessingManager::sharedInstance().updateLastInputEvent();
    const QString action = actionOf(item);
    // Leaves before the tests by menu, so the state of the document's menus has no say over these
    // commands here.
    if (const auto command = m_commands.constFind(action); command != m_commands.cend() && command->validatedByDocuments)
        return validateByDocuments(action);
    const auto document = m_documents->activeDocument();
    // The order of the tests matters. View items depend on canShowViewMenu and skip canShowMenu;
    // application, Help and Window commands return without needing a document; the rest need a
    // document that can show its menus. What passes ends at the command's own rule.
    if (isItemInViewMenu(item)) {
        if (!document || !document->canShowViewMenu()) return false;
    } else if (isItemInTavloraMenu(item) || isItemInHelpMenu(item)) {
        return true;
    } else if (isItemInWindowMenu(item)) {
        if (action == kCycleDocumentsAction || action == kCycleDocumentsBackwardsAction)
            return TLAppController::sharedInstance()->canCycleDocuments();
        return true;
    } else if (!document || !document->canShowMenu()) {
        // While a temporary undo manager is in use, Undo and Redo stay available even though the
        // other menus are blocked, and that manager decides which of them is enabled.
        if (isItemUndoOrRedo(item) && document && document->isUsingTempUndoManager()) return updateUndoRedoMenuItem(item);
        return isSystemImportantItem(item);
    }
    return validateWithCommandRule(item);
}

bool TLMacMenu::validateWithCommandRule(QAction& item)
{
    const auto command = m_commands.constFind(actionOf(item));
    // A rule has the last word when there is one. Undo and Redo have none and are decided by the
    // undo manager; a command without either is enabled.
    if (command != m_commands.cend() && command->rule) return command->rule(item);
    if (isItemUndoOrRedo(item)) return updateUndoRedoMenuItem(item);
    return true;
}

bool TLMacMenu::updateUndoRedoMenuItem(QAction& item)
{
    const QString action = actionOf(item);
    // Another action is refused before its title could be touched.
    if (action != kUndoAction && action != kRedoAction) return false;
    const bool redo = action == kRedoAction;
    const auto document = m_documents->activeDocument();
    const auto manager = document ? document->undoManager() : nullptr;
    if (!manager || !(redo ? manager->canRedo() : manager->canUndo())) {
        // With nothing to undo or redo, the title goes back to the plain word, so the name of an
        // earlier step does not linger.
        item.setText(menuText(redo ? "Redo" : "Undo"));
        return false;
    }
    const QString title = redo ? details::redoTitle(*manager) : details::undoTitle(*manager);
    // The step's own title is translated before it is put into the pattern: for an undo step
    // titled "Paint", "Undo %1" becomes "Undo Paint".
    item.setText(menuLabel(TavLocalization::tr("Menu", redo ? "Redo %1" : "Undo %1").arg(TavLocalization::tr("Menu", title))));
    return true;
}

// Compares the top-level title, so items in submenus count as well.
bool TLMacMenu::isItemInViewMenu(const QAction& item) { return topLevelTitleOf(item) == kViewMenuTitle; }
bool TLMacMenu::isItemInWindowMenu(const QAction& item) { return topLevelTitleOf(item) == kWindowMenuTitle; }
// Goes by action name, not by place: Preferences sits in Edit, Quit in File and About in Help, yet
// all three are enabled without a document.
bool TLMacMenu::isItemInTavloraMenu(const QAction& item) { return kApplicationActions.contains(actionOf(item)); }
bool TLMacMenu::isItemInHelpMenu(const QAction& item) { return directParentTitleOf(item) == kHelpMenuTitle; }
bool TLMacMenu::isItemUndoOrRedo(const QAction& item)
{
    const QString action = actionOf(item);
    return action == kUndoAction || action == kRedoAction;
}
bool TLMacMenu::isSystemImportantItem(const QAction& item) { return kSystemImportantActions.contains(actionOf(item)); }

// ---- Shortcuts and titles -----------------------------------------------------------------------

bool TLMacMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focus widget before it looks for a matching shortcut. An
    // accepted override arrives as an ordinary key press instead, which is how a text field can
    // get Backspace while the command bound to it is disabled.
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    bool bound = false;
    for (QAction* item : commandItems()) {
        // Compares against the whole list because an item can hold several shortcuts, as Layer >
        // Delete does with Delete and Backspace.
        if (!item->shortcuts().contains(pressed)) continue;
        // One enabled command with this key is enough to leave the event alone, so that the
        // shortcut fires. The override is accepted further down when commands hold the key and
        // none of them may run; a key no command holds passes untouched.
        if (validateMenuItem(*item)) return false;
        bound = true;
    }
    // Accepting the override hands the key to the widget.
    if (bound) event->accept();
    // False lets the event travel on to the widget; true would swallow it.
    return false;
}

void TLMacMenu::updateShortcuts()
{
    // Refreshed here as well as on opening the menu, so the titles are right between openings. The
    // returned availability is ignored, because closed menus keep their items enabled.
    for (const QString& action : {kUndoAction, kRedoAction}) {
        if (QAction* item = m_items.value(action)) updateUndoRedoMenuItem(*item);
    }
    QAction* clear = itemInMenuBar(m_menuBar, kEditMenuTitle, kClearItemTitle);
    QAction* remove = itemInMenuBar(m_menuBar, kLayerMenuTitle, kDeleteItemTitle);
    // Both items are needed, as Backspace passes from one to the other; with either absent, the
    // shortcuts stay as they are.
    if (!clear || !remove) return;
    const auto image = m_documents->activeImage();
    const bool hasSelection = image && image->select() && image->select()->hasSelection();
    // The Delete key stays with Layer > Delete; only Backspace moves.
    const QKeySequence backspace(Qt::Key_Backspace);
    // Backspace belongs to one item at a time, because Qt treats a key held by two enabled items
    // as ambiguous and triggers neither. With a selection, Backspace clears and Delete removes the
    // layer; without one, both keys go to Layer > Delete and Clear has no shortcut.
    clear->setShortcuts(hasSelection ? QList<QKeySequence>{backspace} : QList<QKeySequence>{});
    remove->setShortcuts(hasSelection ? QList<QKeySequence>{QKeySequence::Delete} : QList<QKeySequence>{QKeySequence(QKeySequence::Delete), backspace});
}

// ---- Commands ---------------------------------------------------------------------------------

void TLMacMenu::performItem(QAction& item)
{
    // A shortcut must never run a disabled command.
    if (!validateMenuItem(item)) return;
    // By now validation has refreshed the item's title and mark. A name without a command, or a
    // command with nothing to perform, is passed over.
    const auto command = m_commands.constFind(actionOf(item));
    if (command != m_commands.cend() && command->perform) command->perform(item);
}

void TLMacMenu::performImageCommandOrStandardAction(const TLImageMenuCommand& row)
{
    const auto document = m_documents->activeDocument();
    // Uses the same test as validateMenuItem: when the document cannot show its menus, the text
    // commands left enabled there go to the focus widget. A row without a standard action goes on
    // to the image, and without an image nothing happens.
    if (row.standardAction && !(document && document->canShowMenu())) {
        sendStandardActionToFocusWidget(row.standardAction);
        return;
    }
    if (const auto image = m_documents->activeImage()) row.perform(*image);
}

void TLMacMenu::showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& importName)
{
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, an import name that itself contains "%2" would have the error text inserted into it.
    const QString description = TavLocalization::tr("Alerts", "Failed to import \"%1\": %2").arg(importName, error.message);
    // The progress alert serves as a plain message here, with progress 0 and no cancel callback.
    TLAppController::sharedInstance()->showProgressAlertWithTitleDescProgressCancel(TavLocalization::tr("Alerts", "Import Error"), description, 0,
                                                                                   nullptr);
}

// Null for a name that addItem never stored; for a repeated name it is the item added last.
QAction* TLMacMenu::itemForAction(const QString& action) const { return m_items.value(action); }

QList<QAction*> TLMacMenu::commandItems() const
{
    QList<QAction*> items;
    // Held in a std::function so that the lambda can call itself for submenus. It walks the menus
    // as they stand now, depth first and in display order, and so also finds the tool items, which
    // m_items does not hold.
    std::function<void(const QMenu&)> collect = [&](const QMenu& menu) {
        for (QAction* item : menu.actions()) {
            if (item->menu()) collect(*item->menu());
            else if (!item->isSeparator() && m_commands.contains(actionOf(*item))) items.append(item);
        }
    };
    for (const QAction* top : m_menuBar.actions()) {
        if (top->menu()) collect(*top->menu());
    }
    return items;
}
