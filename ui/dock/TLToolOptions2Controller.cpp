/*
 * Binds a tool's options bar to the tool's properties and keeps it and the value editors up to
 * date. The view is built on first request; loading it runs configure, which connects the
 * controls, and then autoShowEditors. Afterwards notifications drive the updates: a changed preset
 * item rebinds the bar or refreshes an editor, and undo or redo refreshes the controls. Dragging
 * the size label is passed on to the active document's canvas as a brush preview. Editors are
 * reached through one installed object, which may be absent.
 */
#include "ui/dock/TLToolOptions2Controller.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvas/TavEvent.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "platform/TavUndoManager.h"
#include "ui/dock/TLLayoutRegistry.h"

#include <array>

namespace {
// What a tool needs and holds of each editor's kind, in the order the editors are shown and hidden.
struct ToolEditorKind {
    TLEditorKind kind;
    // A pointer to a member function, called on the tool as (*m_tool.*kind.needs)().
    bool (TavPresetTool::*needs)() const;
    std::shared_ptr<TavPresetItem> (*item)(const TavPresetTool& tool);
};
// toolEditorKind indexes this table by the enum's value, so the row order must match the values of
// TLEditorKind; a row in the wrong place would give one editor another's item.
constexpr std::array<ToolEditorKind, 4> kToolEditorKinds{{
    {TLEditorKind::Gradient, &TavPresetTool::needsGradient, [](const TavPresetTool& tool) { return tool.gradientItem(); }},
    {TLEditorKind::Color, &TavPresetTool::needsColor, [](const TavPresetTool& tool) { return tool.colorItem(); }},
    {TLEditorKind::Brush, &TavPresetTool::needsBrush, [](const TavPresetTool& tool) { return tool.brushItem(); }},
    {TLEditorKind::Pattern, &TavPresetTool::needsPattern, [](const TavPresetTool& tool) { return tool.patternItem(); }},
}};

const ToolEditorKind& toolEditorKind(TLEditorKind kind) { return kToolEditorKinds[static_cast<size_t>(kind)]; }

// Does nothing while no editors are installed.
void updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item)
{
    if (TLToolOptionsEditors* editors = TLToolOptionsEditors::installed()) editors->updateEditor(kind, item);
}

std::shared_ptr<TavTool> activeToolOfTheLibrary()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr;
}
}  // namespace

// Needs a shared_ptr that already owns the object, because shared_from_this throws otherwise; it
// therefore cannot run from the constructor.
void TLToolOptions2Controller::sharedInit()
{
    const auto self = shared_from_this();
    m_presetItemObserver = TavObserver::observeNotificationTargetSelector(TavPresetItemDidChange, self, &TLToolOptions2Controller::presetItemChanged);
    m_updateControlsObserver =
        TavObserver::observeNotificationTargetSelector(TavToolUpdateControlsRequest, self, &TLToolOptions2Controller::updateControlsRequest);
    m_contextMenuObserver =
        TavObserver::observeNotificationTargetSelector(TavToolContextMenuRequest, self, &TLToolOptions2Controller::showContextMenuRequest);
    m_undoObserver =
        TavObserver::observeNotificationTargetSelector(TavUndoManager::DidUndoChangeNotification, self, &TLToolOptions2Controller::didUndoOrRedo);
    m_redoObserver =
        TavObserver::observeNotificationTargetSelector(TavUndoManager::DidRedoChangeNotification, self, &TLToolOptions2Controller::didUndoOrRedo);
    // The closing of an undo group shares the undo and redo handler, since all three end in the
    // same refresh of the controls.
    m_closeUndoGroupObserver = TavObserver::observeNotificationTargetSelector(TavUndoManager::DidCloseUndoGroupNotification, self,
                                                                              &TLToolOptions2Controller::didUndoOrRedo);
}

TLToolOptions2Controller::~TLToolOptions2Controller()
{
    // Editors are hidden while m_tool is still held, because the tool tells which kinds it needs.
    if (m_tool) {
        if (TLToolOptionsEditors* editors = TLToolOptionsEditors::installed()) {
            for (const auto& kind : kToolEditorKinds) {
                if ((*m_tool.*kind.needs)()) editors->autoHideEditor(kind.kind);
            }
        }
    }
    // The qualified call names this class's own cleanup, the one that can run in a destructor.
    TLToolOptions2Controller::cleanup();
    // The caption may outlive the bar until its view is deleted.
    if (m_delegatingLabel) m_delegatingLabel->setDragDelegate(nullptr);
    // The bar may go inside a handler of one of its own controls: the view goes on the next turn.
    if (m_view) {
        m_view->hide();
        // Detached from its parent, the view can no longer be deleted along with it before the
        // deferred deletion runs.
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
}

QWidget* TLToolOptions2Controller::view()
{
    if (m_view) return m_view;
    QWidget* built = TLLayoutRegistry<TLToolOptions2Controller>::buildLayoutNamedForOwner(m_nibName, *this);
    // If no layout is built for the name, an empty widget stands in, so the result is not null.
    // m_view must be set before awakeFromNib, because configure returns early without it.
    m_view = built ? built : new QWidget;
    m_view->setObjectName(m_nibName);
    awakeFromNib();
    viewDidLoad();
    return m_view;
}

void TLToolOptions2Controller::awakeFromNib()
{
    // Controls are bound first, so the editors open beside a bar that already shows the tool's
    // values.
    configure();
    autoShowEditors();
}

void TLToolOptions2Controller::cleanup()
{
    for (auto* observer : {&m_presetItemObserver, &m_updateControlsObserver, &m_contextMenuObserver}) {
        // Each of these observers is told to stop before its pointer is dropped; null ones are
        // skipped, so a second call does nothing.
        if (*observer) (*observer)->cleanup();
        observer->reset();
    }
}

// ---- Binding ----------------------------------------------------------------------------------

void TLToolOptions2Controller::configure()
{
    // Before its layout is loaded the bar has nothing to bind; loading binds it.
    if (!m_tool || !m_view) return;
    QWidget* bar = m_view;
    const auto& properties = m_tool->properties();
    // The three binding passes cover the same bar and come before updateControls, which refreshes
    // the bound controls. All of this runs again whenever a preset item change asks for rebinding.
    properties->configureView(bar);
    properties->configureObjectView(bar);
    properties->configureActionView(bar);
    updateControls();
    if (TLDragLabel* label = sizePreviewDragLabel()) {
        label->setDragDelegate(this);
        // Remembered so that the destructor can take the delegate back from this very label.
        m_delegatingLabel = label;
    }
    if (m_tool->needsBrush()) {
        // The brush has its own properties, bound to the same bar after those of the tool.
        if (const auto brush = m_tool->brushItem()) brush->properties()->configureView(bar);
    }
}

void TLToolOptions2Controller::presetItemChanged(const TavNotification& notification)
{
    if (!m_tool) return;
    const QVariantMap change = notification.objectDictionary();
    const QString key = change.value(QStringLiteral("key")).toString();
    // A colour change only refreshes the colour editor; the bar is not bound again.
    if (key == QStringLiteral("color")) {
        updateEditor(TLEditorKind::Color, m_tool->colorItem());
        return;
    }
    const struct {
        const char* key;
        // Both "brush" and "stamp" lead to the brush editor. For "stamp" the bar is bound again
        // and the editor receives the tool's brushItem.
        TLEditorKind kind;
    } rebindingKeys[] = {{"brush", TLEditorKind::Brush}, {"stamp", TLEditorKind::Brush}, {"gradient", TLEditorKind::Gradient}, {"pattern", TLEditorKind::Pattern}};
    for (const auto& rebinding : rebindingKeys) {
        if (key != QLatin1String(rebinding.key)) continue;
        configure();
        updateEditor(rebinding.kind, toolEditorKind(rebinding.kind).item(*m_tool));
        return;
    }
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // Any other key rebinds the bar only if the change value is 1 and the item is a brush, a stamp
    // or a tool.
    const bool toolObject = std::dynamic_pointer_cast<TavBrushPresetItem>(item) || std::dynamic_pointer_cast<TavStamp>(item) ||
                            std::dynamic_pointer_cast<TavTool>(item);
    if (change.value(QStringLiteral("change")).toInt() != 1 || !toolObject) return;
    configure();
    autoShowEditors();
}

void TLToolOptions2Controller::didUndoOrRedo(const TavNotification& notification)
{
    const auto tool = activeToolOfTheLibrary();
    // Only the temporary undo manager of the library's active tool counts; notifications from
    // other undo managers leave the controls alone.
    if (tool && tool->tempUndoManager() && notification.sender() == TavObjectRef(tool->tempUndoManager())) updateControls();
}

void TLToolOptions2Controller::showContextMenuRequest(const TavNotification& notification)
{
    const QVariantMap request = notification.objectDictionary();
    showContextMenuWithEventObject(request.value(QStringLiteral("event")).value<std::shared_ptr<TavEvent>>(), request.value(QStringLiteral("object")));
}

// ---- Editors ----------------------------------------------------------------------------------

QWidget* TLToolOptions2Controller::valueButtonOfKind(TLEditorKind kind) const
{
    const TLToolOptionsEditors* editors = TLToolOptionsEditors::installed();
    if (!editors || !m_view) return nullptr;
    // Looks only at direct children of the bar and returns the first match; a button nested deeper
    // is not found.
    for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editors->isValueButtonOfKind(*child, kind)) return child;
    }
    return nullptr;
}

void TLToolOptions2Controller::autoShowEditors()
{
    TLToolOptionsEditors* editors = TLToolOptionsEditors::installed();
    if (!editors || !m_tool) return;
    for (const auto& kind : kToolEditorKinds) {
        if (!(*m_tool.*kind.needs)()) continue;
        // A needed kind without a button in this layout is skipped, as the editor is shown in
        // relation to that button.
        if (QWidget* button = valueButtonOfKind(kind.kind)) editors->autoShowEditor(kind.kind, button, kind.item(*m_tool));
    }
}

// ---- Brush-size preview -------------------------------------------------------------------------

void TLToolOptions2Controller::dragLabelDidStartDragging(TLDragLabel* label)
{
    // The bar may be the delegate of other drag labels too; only the size label moves the preview.
    if (!isSizePreviewDragLabel(label)) return;
    // The x position is the label's own, relative to its parent widget.
    if (const auto canvas = activeCanvasController()) canvas->showBrushPreviewAtX(label->x());
}

void TLToolOptions2Controller::dragLabelValueChanged(TLDragLabel* label)
{
    if (!isSizePreviewDragLabel(label)) return;
    // Without an active canvas the drag still changes the value, and just the preview is left out.
    if (const auto canvas = activeCanvasController()) canvas->updateBrushPreview();
}

void TLToolOptions2Controller::dragLabelDidEndDragging(TLDragLabel* label)
{
    if (!isSizePreviewDragLabel(label)) return;
    if (const auto canvas = activeCanvasController()) canvas->hideBrushPreview();
}

std::shared_ptr<TLCanvas2Controller> TLToolOptions2Controller::activeCanvasController()
{
    // Null at any step, with no document controller, no active document or no canvas controller,
    // gives null, which the drag handlers check for.
    const auto documents = TLDocumentController::sharedDocumentController();
    const auto document = documents ? documents->activeDocument() : nullptr;
    return document ? document->controller() : nullptr;
}
