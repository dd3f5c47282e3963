#pragma once
// The object behind the main menu bar. Every item carries its action name (the item's data) and
// runs through this controller: one set of rules decides for every item whether it is enabled,
// and sets its check mark or title where its command needs one. Items are validated as their menu
// opens and again inside each item before its command runs, so a shortcut never runs a command
// that is disabled now; a closed menu leaves its items enabled so that their shortcuts reach that
// check. Commands hold no editing logic: they call the active image, the active canvas, the
// document controller, the application controller or the tools library.
//
// The Undo and Redo titles and the Backspace key (on Edit > Clear while there is a selection, on
// Layer > Delete otherwise) follow every undo-manager notification, selection change, tool change
// and change of the active document, so that shortcuts act on the state of the moment.
// The File menu's commands are the document layer's: the document controller and the active
// document validate them. Main thread only.

#include "ui/dock/TLToolMenuItem.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
struct TavError;
class TavImage3;
class TLDocument;
class TLDocumentController;
class TLMainWindowMenu;
struct TLImageMenuCommand;

class TLMacMenu : public QObject {
public:
    // Fills the menu bar (which must outlive the controller's observations: both belong to the window).
    TLMacMenu(std::shared_ptr<TLDocumentController> documents, QMenuBar& menuBar);
    ~TLMacMenu() override;

    // Top-level titles the rules compare, exactly.
    static inline const QString kEditMenuTitle = QStringLiteral("Edit");
    static inline const QString kLayerMenuTitle = QStringLiteral("Layer");
    static inline const QString kViewMenuTitle = QStringLiteral("View");
    static inline const QString kWindowMenuTitle = QStringLiteral("Window");
    static inline const QString kHelpMenuTitle = QStringLiteral("Help");
    // The maker's pages the Help menu opens.
    static inline const QString kClearItemTitle = QStringLiteral("Clear");
    static inline const QString kDeleteItemTitle = QStringLiteral("Delete");
    // The Filter menu's first item, which repeats the last filter.
    static inline const QString kApplyLastFilterAction = QStringLiteral("filterLastClicked");
    // The property of a tool item naming the class of the tool it activates.
    static inline const char* const kToolClassNameProperty = TLToolMenuItem::kToolClassNameProperty;

    // Enabled or not now; may set the item's check mark or title.
    bool validateMenuItem(QAction& item);
    // The Undo or Redo title of the active document's undo manager; NO for any other item.
    bool updateUndoRedoMenuItem(QAction& item);
    // The Backspace key to Clear while the active image has a selection, else to Delete.
    void updateShortcuts();
    // The item of the action; null when no item has it.
    QAction* itemForAction(const QString& action) const;
    // Every item that runs a command, in submenus too (separators and submenu items left out).
    QList<QAction*> commandItems() const;
    // Layer > New Layer from File: one picture file chosen in an open panel of the image types.
    static void addLayerFromOther();
    // Each file, in order, as a layer "Import Photo" of the active image, with the free transform
    // started when the setting asks; the first file refused (too large, unreadable) ends the run.
    static void addLayersFromFiles(const QStringList& paths);
    // The information alert "Import Error" with what failed to import and why.
    static void showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& importName);

    // The File Information alert of the active document: its name over the text below.
    void showFileInformation();
    // Size, resolution, layers, profile, sizes on disk, format, strokes and time spent.
    static QString fileInformationStringForDocument(const TLDocument& document);
    // The encoded picture as a new file "<name>.<extension>" in the Pictures folder, under the
    // "Exporting..." progress sheet; a failed encoding or write is reported in an alert.
    static void exportToPhotosWithDataName(const std::optional<QByteArray>& data, const QString& name, const QString& extension);

    QMenu* fileMenu() const { return m_fileMenu; }
    TLMainWindowMenu* windowMenu() const { return m_windowMenu; }

    static bool isItemInViewMenu(const QAction& item);
    static bool isItemInWindowMenu(const QAction& item);
    // One of the application's own commands: Preferences (in Edit), Quit (last in File) and
    // About (in Help), always enabled wherever they sit.
    static bool isItemInTavloraMenu(const QAction& item);
    static bool isItemInHelpMenu(const QAction& item);
    static bool isItemUndoOrRedo(const QAction& item);
    static bool isSystemImportantItem(const QAction& item);

    // The check mark of a boolean of the active image's property table / of the settings store.
    bool menuItemStateWithImagePropertyBoolKey(const QString& key) const;
    static bool menuItemStateWithTLSettingsBoolKey(const QString& key);
    // Flips that boolean (the image's property set reports the change).
    void menuActionWithImagePropertyBoolKey(const QString& key);
    static void menuActionWithTLSettingsBoolKey(const QString& key);
    // The panels bar's check mark: the application controller's.
    static bool panelsMenuItemState();
    // Whether the active document's canvas shows its rulers; without a document, true.
    bool rulersMenuItemState() const;
    // The active document's canvas shows its rulers when both are hidden, else hides them.
    void showRulers();

protected:
    // A shortcut whose command may not run now is left to the focused widget as a plain key (the
    // Backspace of text being typed on the canvas, say) rather than swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Perform = std::function<void(QAction& item)>;
    using Rule = std::function<bool(QAction& item)>;
    struct Command {
        Command(Perform perform, Rule rule = {}, bool validatedByDocuments = false)
            : perform(std::move(perform)), rule(std::move(rule)), validatedByDocuments(validatedByDocuments)
        {
        }
        Perform perform;
        // Empty: the default rule.
        Rule rule;
        // The document controller and the active document validate the item instead.
        bool validatedByDocuments;
    };

    QMenu* addMenu(const QString& title);
    QMenu* addSubmenu(QMenu& menu, const QString& title);
    void validateWhenShown(QMenu& menu);
    QAction* addItem(QMenu& menu, const QString& action, const QString& title, int shortcut, Command command);
    void addImageCommands(QMenu& menu, std::span<const TLImageMenuCommand> rows);
    void installFileMenu();
    void installEditMenu();
    void installImageMenu();
    void installLayerMenu();
    void installSelectionMenu();
    void installToolsMenu();
    void installHelpMenu();
    void installAdjustmentMenu();
    void installFilterMenu();
    void installViewMenu();
    // A check-marked switch of the active image's properties, enabled as the rule says (always
    // without one).
    void addImagePropertySwitch(QMenu& menu, const QString& action, const char* title, const QString& key,
                                std::function<bool(const TavImage3&)> enabled = {});
    // The Apply Last Filter title of the image: its last filter's text, else "ApplyLastFilter".
    static QString lastFilterItemTitle(const TavImage3& image);
    void installWindowMenu();
    void observeChanges();
    // Validates every item of the menu, as it opens.
    void validateMenu(QMenu& menu);
    void performItem(QAction& item);
    bool validateWithCommandRule(QAction& item);
    bool validateByDocuments(const QString& action) const;
    // Cut, Copy, Paste and Paste without formatting reach the focused text field while the
    // document's commands are blocked.
    void performImageCommandOrStandardAction(const TLImageMenuCommand& row);

    std::shared_ptr<TLDocumentController> m_documents;
    QMenuBar& m_menuBar;
    QMenu* m_fileMenu = nullptr;
    TLMainWindowMenu* m_windowMenu = nullptr;
    QHash<QString, Command> m_commands;
    QHash<QString, QAction*> m_items;
};
