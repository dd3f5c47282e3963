/*
 * Keeps one standalone editor window for each of the kinds color, pattern, gradient and brush,
 * built the first time it is shown and reused afterwards. A show method loads the library's
 * current group, fetches or builds the editor, points it at the caller and the item to edit, then
 * makes its window visible. autoHideEditor stores on the editor whether its window was open, and
 * autoShowEditor reads that back to decide whether to reopen it. updateEditor only hands a new
 * item to a window that is already visible. All of them work on the same editor slots in the
 * controller.
 */
#include "app/shell/TLAppController.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "engine/values/TavImagePresetItem.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLImageEditorDelegate.h"
#include "ui/presets/TLBrushEditorController.h"
#include "ui/presets/TLColorEditorController.h"
#include "ui/presets/TLPatternEditorController.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientsPresetContainer.h"
#include "ui/presets/TLGradientEditorController.h"

#include <QApplication>

#include "ui/controls/TLBrushButton.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPatternButton.h"

bool TLAppController::isValueButtonOfKind(const QWidget& widget, TLEditorKind kind) const
{
    // A dynamic cast also accepts classes derived from the button type. A value outside the four
    // kinds falls through to false.
    switch (kind) {
    case TLEditorKind::Gradient:
        return dynamic_cast<const TLGradientButton*>(&widget) != nullptr;
    case TLEditorKind::Color:
        return dynamic_cast<const TLColorButton*>(&widget) != nullptr;
    case TLEditorKind::Pattern:
        return dynamic_cast<const TLPatternButton*>(&widget) != nullptr;
    case TLEditorKind::Brush:
        return dynamic_cast<const TLBrushButton*>(&widget) != nullptr;
    }
    return false;
}

// The library's current group, loaded under a progress sheet the first time an editor needs it.
void TLAppController::loadCurrentGroupShowingProgress(TavPresetContainer* library, const QString& loadingText)
{
    // Null is a normal argument here: the show methods pass the result of a pointer cast or a
    // container lookup without checking it first. A group that is already loaded brings up no
    // sheet.
    if (!library || library->isCurrentGroupLoaded()) return;
    showProgressAlertWithTitleDescProgressCancel(QStringLiteral("Tavlora"), loadingText, 1, nullptr);
    library->loadCurrentGroup();
    hideProgressAlert();
}

// The slot must be a member of the controller, because the release handler keeps a reference to it
// long after this call returns. The returned reference is good only until that handler empties the
// slot; the next request then builds a new editor.
template <class Editor>
Editor& TLAppController::standaloneEditor(std::unique_ptr<Editor>& slot)
{
    if (!slot) {
        slot = std::make_unique<Editor>();
        slot->setStandalone(true);
        // The window must go with the main window it stands above, and in any case while the
        // application still runs: the controller outlives both.
        const auto release = [&slot] { slot.reset(); };
        // The editor's window is the context object of both connections, so Qt drops them when
        // that window is destroyed. If the main window goes first, no release is left over to run
        // at quit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, slot->window(), release);
        // This is connected once, when the editor is built. An editor built while there is no main
        // window is released by the quit signal alone.
        if (m_mainWindow) QObject::connect(m_mainWindow, &QObject::destroyed, slot->window(), release);
    }
    return *slot;
}

void TLAppController::showStandaloneEditor(TLDragAndDropController& editor)
{
    // A window that is already visible is left as it is, so asking for an open editor again
    // changes its caller and item but does not show it anew.
    if (!editor.window()->isVisible()) editor.showAsChildWindowOf(m_mainWindow);
}

// Never builds an editor: null means that this kind has not been shown yet or has been released,
// and the auto-show, auto-hide and update methods then do nothing. The pointer is borrowed from
// the slot.
TLDragAndDropController* TLAppController::standaloneEditorOfKind(TLEditorKind kind) const
{
    switch (kind) {
    case TLEditorKind::Color: return m_colorEditor.get();
    case TLEditorKind::Pattern: return m_patternEditor.get();
    case TLEditorKind::Gradient: return m_gradientEditor.get();
    case TLEditorKind::Brush: return m_brushEditor.get();
    }
    return nullptr;
}

TLColorEditorController* TLAppController::showColorEditor(TLColorEditorDelegate* caller, const std::shared_ptr<TavColorPresetItem>& colorItem)
{
    // If the container is missing or of another type this is null, and both the loading step and
    // the fallback to the current color are skipped.
    const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
    loadCurrentGroupShowingProgress(colors.get(), QStringLiteral("Loading colors..."));
    TLColorEditorController& editor = standaloneEditor(m_colorEditor);
    // One editor serves every caller, so each call replaces the delegate and the last one to ask
    // receives the edits. Null can arrive here, since autoShowEditor passes on a cast of the
    // button that may fail.
    editor.setDelegate(caller);
    // An item from the caller is edited as it is. Only without one is the library's current color
    // used, and then as a copy, so the editor is not given the library's own object. With neither,
    // the editor is handed null.
    std::shared_ptr<TavColorPresetItem> edited = colorItem;
    if (!edited && colors)
        if (const auto current = colors->currentColor()) edited = std::static_pointer_cast<TavColorPresetItem>(current->copy());
    editor.setEditedColor(edited);
    showStandaloneEditor(editor);
    // Runs on every call, even when the window was already open; autoShowEditor relies on this.
    editor.updateOldColor();
    return &editor;
}

TLPatternEditorController* TLAppController::showPatternEditor(TLImageEditorDelegate* caller, const std::shared_ptr<TavImagePresetItem>& imageItem)
{
    const std::shared_ptr<TavPresetContainer> patterns = TavPresetManager::sharedInstance().patternsContainer();
    loadCurrentGroupShowingProgress(patterns.get(), QStringLiteral("Loading patterns..."));
    TLPatternEditorController& editor = standaloneEditor(m_patternEditor);
    editor.setDelegate(caller);
    std::shared_ptr<TavImagePresetItem> edited = imageItem;
    // Patterns have no typed container here: the default is the group's selected item for the
    // active tool, so it can change with the tool. A selected item that is not an image leaves the
    // editor with null.
    const std::shared_ptr<TavPresetGroup> group = patterns ? patterns->currentGroup() : nullptr;
    if (!edited && group)
        if (const auto current = std::dynamic_pointer_cast<TavImagePresetItem>(group->selectedItemForActiveTool()))
            edited = std::static_pointer_cast<TavImagePresetItem>(current->copy());
    editor.setEditedImage(edited);
    showStandaloneEditor(editor);
    return &editor;
}

TLGradientEditorController* TLAppController::showGradientEditor(TLGradientEditorDelegate* caller,
                                                                const std::shared_ptr<TavGradientPresetItem>& gradientItem)
{
    const auto gradients = std::dynamic_pointer_cast<TavGradientsPresetContainer>(TavPresetManager::sharedInstance().gradientsContainer());
    loadCurrentGroupShowingProgress(gradients.get(), QStringLiteral("Loading gradients..."));
    TLGradientEditorController& editor = standaloneEditor(m_gradientEditor);
    editor.setDelegate(caller);
    std::shared_ptr<TavGradientPresetItem> edited = gradientItem;
    // As with colors, the caller's item goes in directly and the library's current gradient is
    // copied. The static cast relies on copy() returning the same type as its source.
    if (!edited && gradients)
        if (const auto current = gradients->currentGradient()) edited = std::static_pointer_cast<TavGradientPresetItem>(current->copy());
    editor.setEditedGradient(edited);
    showStandaloneEditor(editor);
    return &editor;
}

TLBrushEditorController* TLAppController::showBrushEditor(TLBrushEditorDelegate* caller, const std::shared_ptr<TavBrushPresetItem>& brushItem)
{
    const auto brushes = std::dynamic_pointer_cast<TavBrushesPresetContainer>(TavPresetManager::sharedInstance().brushesContainer());
    loadCurrentGroupShowingProgress(brushes.get(), QStringLiteral("Loading brushes..."));
    TLBrushEditorController& editor = standaloneEditor(m_brushEditor);
    editor.setDelegate(caller);
    // The current brush goes through a checked cast before it is copied, so an item of another
    // type counts as no current brush and the editor receives null.
    std::shared_ptr<TavBrushPresetItem> edited = brushItem;
    if (!edited && brushes)
        if (const auto current = std::dynamic_pointer_cast<TavBrushPresetItem>(brushes->currentBrush()))
            edited = std::static_pointer_cast<TavBrushPresetItem>(current->copy());
    editor.setEditedBrush(edited);
    showStandaloneEditor(editor);
    return &editor;
}

// An item that is null or of the wrong type for the kind becomes null in the cast, and the show
// method then falls back to a copy of the library's current item. The button becomes the editor's
// new delegate.
void TLAppController::autoShowEditor(TLEditorKind kind, QWidget* button, const std::shared_ptr<TavPresetItem>& item)
{
    // An editor that was never opened is not created here, so selecting a button cannot bring up a
    // window the user has not asked for before.
    TLDragAndDropController* editor = standaloneEditorOfKind(kind);
    // A colour editor left open is shown again too, which renews its old colour.
    const bool shownAgain = editor && (editor->autoShow() || (kind == TLEditorKind::Color && editor->window()->isVisible()));
    if (!shownAgain) return;
    switch (kind) {
    case TLEditorKind::Color:
        showColorEditor(dynamic_cast<TLColorEditorDelegate*>(button), std::dynamic_pointer_cast<TavColorPresetItem>(item));
        break;
    case TLEditorKind::Pattern:
        showPatternEditor(dynamic_cast<TLImageEditorDelegate*>(button), std::dynamic_pointer_cast<TavImagePresetItem>(item));
        break;
    case TLEditorKind::Gradient:
        showGradientEditor(dynamic_cast<TLGradientEditorDelegate*>(button), std::dynamic_pointer_cast<TavGradientPresetItem>(item));
        break;
    case TLEditorKind::Brush:
        showBrushEditor(dynamic_cast<TLBrushEditorDelegate*>(button), std::dynamic_pointer_cast<TavBrushPresetItem>(item));
        break;
    }
}

void TLAppController::autoHideEditor(TLEditorKind kind)
{
    TLDragAndDropController* editor = standaloneEditorOfKind(kind);
    if (!editor) return;
    QWidget* window = editor->window();
    // The state must be stored before the window closes, or it would always read as hidden. A
    // second call while the window is hidden stores false, and autoShowEditor then no longer
    // reopens it on that account.
    editor->setAutoShow(window->isVisible());
    if (window->isVisible()) window->close();
}

void TLAppController::updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item)
{
    TLDragAndDropController* editor = standaloneEditorOfKind(kind);
    if (!editor || !editor->window()->isVisible()) return;
    // Unlike autoShowEditor, a null or mismatched item is ignored here and the editor keeps what
    // it has; the delegate stays as well. The slot used in each case is the one
    // standaloneEditorOfKind has just found filled.
    switch (kind) {
    case TLEditorKind::Color:
        if (const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item)) m_colorEditor->setEditedColor(color);
        break;
    case TLEditorKind::Pattern:
        if (const auto image = std::dynamic_pointer_cast<TavImagePresetItem>(item)) m_patternEditor->setEditedImage(image);
        break;
    case TLEditorKind::Gradient:
        if (const auto gradient = std::dynamic_pointer_cast<TavGradientPresetItem>(item)) m_gradientEditor->setEditedGradient(gradient);
        break;
    case TLEditorKind::Brush:
        if (const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(item)) m_brushEditor->setEditedBrush(brush);
        break;
    }
}
