#include "app/shell/TLAppController.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

namespace {

bool isRepeatingLastFilter()
{
    const auto& tools = TavImageSessionTools::shared();
    const auto filterTool = tools ? tools->filterTool() : nullptr;
    return filterTool && filterTool->applyingLast();
}

QString activeToolControllerName()
{
    const auto container = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = container ? std::dynamic_pointer_cast<TavTool>(container->activeTool()) : nullptr;
    return tool ? tool->controllerName() : QString();
}

}  // namespace

const std::shared_ptr<TLAppController>& TLAppController::sharedInstance()
{
    static const std::shared_ptr<TLAppController> controller = [] {
        std::shared_ptr<TLAppController> made(new TLAppController);
        made->observeRequests();
        TavImageAppController::setShared(made);
        return made;
    }();
    return controller;
}

TLAppController::~TLAppController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

void TLAppController::observeRequests()
{
    const auto center = TavNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification& n) { showProgressAlertWithNotification(n); }, TavShowProgressRequest);
    center->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification&) { m_progressSheetShown = false; }, TavHideProgressRequest);
}

void TLAppController::showProgressAlertWithNotification(const TavNotification& notification)
{
    const QVariantMap request = notification.objectDictionary();
    m_progressSheetShown = request.value(QStringLiteral("progressType")).toLongLong() != 0;
    const auto completion = request.value(QStringLiteral("completion")).value<TavProgressCompletion>();
    if (completion) completion();
}

// ---- Filters --------------------------------------------------------------------------------------

void TLAppController::startFilter(const QString& className)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    if (!image->canStartFilter(className)) {
        TavShowAlert(QStringLiteral("Filter"), QStringLiteral("Cannot apply filter on this layer"));
        return;
    }
    const int progressType = image->progressAlertTypeBeforeStartForFilterClass(className);
    if (progressType == 0) {
        startFilterOnImage(image, className);
        return;
    }
    TavShowProgress(TavLocalization::tr("Localizable", "Processing..."), QString(), progressType, false,
                    [this, image, className] { startFilterOnImage(image, className); });
}

void TLAppController::startFilterOnImage(const std::shared_ptr<TavImage3>& image, const QString& className)
{
    image->startFilterWithClassApplyFilterWithoutPreview(className, true);
    openSessionWindowWhile(image->isFiltering() && !isRepeatingLastFilter());
}

void TLAppController::endFilter()
{
    TavHideProgress();
    closeSessionWindow();
}

// ---- Features -------------------------------------------------------------------------------------

void TLAppController::startFeatureAsSheetModal(const QString& className, bool, bool modal)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    image->startFeatureWithClass(className);
    if (!image->isFeaturing()) {
        image->endFeature();
        return;
    }
    openSessionWindow(image->featurable() ? image->featurable()->controllerName() : QString());
    if (modal && image->isFeaturing()) image->endFeature();
}

void TLAppController::endFeature() { closeSessionWindow(); }

// ---- Adjustments ----------------------------------------------------------------------------------

void TLAppController::openSessionWindowWhile(bool sessionRuns)
{
    if (sessionRuns) openSessionWindow(activeToolControllerName());
}

void TLAppController::addAdjustmentLayer(const QString& className)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(className);
    if (!image || !adjustmentClass) return;
    const auto made = adjustmentClass(image, nullptr);
    const auto adjustment = std::dynamic_pointer_cast<TavEditableAdjustment>(made);
    if (!adjustment) return;
    const auto& undoManager = image->undoManager();
    if (undoManager) undoManager->setGroupsByEvent(false);
    const auto added = image->addAdjustmentWithName(made, adjustment->adjustmentName());
    if (undoManager) undoManager->setGroupsByEvent(true);
    // A refused add leaves another layer active, whose edit must not pass for part of an add.
    if (added && image->isActiveAdjustmentLayerEditable()) startEditingAdjustmentLayer(true);
}

void TLAppController::editAdjustmentLayer()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (image && image->isActiveAdjustmentLayerEditable()) startEditingAdjustmentLayer(false);
}

void TLAppController::startEditingAdjustmentLayer(bool justAdded)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    if (!image->canEditAdjustmentLayer()) {
        TavShowAlert(QStringLiteral("Adjustment Layer"), QStringLiteral("Cannot start editing adjustment layer"));
        return;
    }
    image->startEditingActiveAdjustmentLayer(justAdded);
    openSessionWindowWhile(image->isLayerAdjusting());
}

void TLAppController::startQuickAdjustment(const QString& className)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    if (!image->canQuickAdjust()) {
        TavShowAlert(QStringLiteral("Adjust Layer"), QStringLiteral("Cannot adjust this layer layer"));
        return;
    }
    image->startQuickAdjustmentWithClass(className);
    openSessionWindowWhile(image->isQuickAdjusting());
}
