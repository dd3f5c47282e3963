#include "ui/presets/TLDragAndDropController.h"

#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "ui/presets/TLDraggable.h"

#include <QEvent>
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
