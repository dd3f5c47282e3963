#include "ui/presets/TLDragAndDropController.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "ui/presets/TLDraggable.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QWidget>

// Hides the hint when the window closes.
class TLDragAndDropController::CloseWatcher : public QObject {
public:
    explicit CloseWatcher(TLDragAndDropController& controller) : m_controller(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) m_controller.hideInfo();
        return QObject::eventFilter(watched, event);
    }

private:
    TLDragAndDropController& m_controller;
};

TLDragAndDropController::TLDragAndDropController(QString className) : TLWindowController(std::move(className)) {}

TLDragAndDropController::~TLDragAndDropController() = default;

void TLDragAndDropController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    m_closeWatcher = std::make_unique<CloseWatcher>(*this);
    window()->installEventFilter(m_closeWatcher.get());
    configureDragging();
}

void TLDragAndDropController::showInfo()
{
    const qint32 count = TLSettings::integerForKey(TLSettingCountDraggingInfoKey);
    if (!TLSettings::boolForKey(TLSettingShowDraggingInfoKey) || count <= 0 || !canShowInfo()) return;
    TLSettings::setIntegerForKey(count - 1, TLSettingCountDraggingInfoKey);
    m_showInfoTimer = TavTimerService::shared().scheduleTimer(kShowInfoDelay, false, [this] { showInfo2(); });
}

void TLDragAndDropController::showInfo2()
{
    m_showInfoTimer.reset();
    forEachDraggableView([](TLDraggable& view) { view.showInfo(); });
}

void TLDragAndDropController::hideInfo()
{
    forEachDraggableView([](TLDraggable& view) { view.hideInfo(); });
}

void TLDragAndDropController::forEachDraggableView(const std::function<void(TLDraggable&)>& call)
{
    for (QWidget* view : draggableViewsArray())
        if (auto* draggable = dynamic_cast<TLDraggable*>(view)) call(*draggable);
}

std::unique_ptr<QMenu> TLDragAndDropController::addMenu()
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("Add"));
    const QString itemName = droppablePresetContainer()->itemName();
    menu->addAction(QStringLiteral("Add New %1").arg(itemName), [this] { optionsAddCurrentAction(); })->setEnabled(validateMenuItem(Action::AddCurrent));
    menu->addAction(QStringLiteral("Overwrite Selected %1").arg(itemName), [this] { optionsOverwriteSelectedAction(); })
        ->setEnabled(validateMenuItem(Action::OverwriteSelected));
    return menu;
}

void TLDragAndDropController::addAction(QWidget* sender)
{
    m_poppedUpAddMenu = addMenu();
    m_poppedUpAddMenu->popup(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
}

bool TLDragAndDropController::validateMenuItem(Action action)
{
    // An editor can always add the preset it edits.
    return action == Action::AddCurrent || TLPresetDragAndDrop::validateMenuItem(action);
}

void TLDragAndDropController::optionsAddCurrentAction()
{
    const std::shared_ptr<TavPresetItem> edited = editedPresetItem();
    if (!edited) return TLPresetDragAndDrop::optionsAddCurrentAction();
    if (const std::shared_ptr<TavPresetGroup> group = droppablePresetContainer()->currentGroup()) group->addItemAfterSelectedItem(edited->copy());
}

void TLDragAndDropController::optionsOverwriteSelectedAction()
{
    const std::shared_ptr<TavPresetItem> edited = editedPresetItem();
    if (!edited) return TLPresetDragAndDrop::optionsOverwriteSelectedAction();
    const std::shared_ptr<TavPresetItem> replacement = edited->copy();
    replacement->setStoredIdentifier(edited->storedIdentifier());
    replacement->setModified(true);
    droppablePresetContainer()->overwriteSelectedWithItem(replacement);
}
