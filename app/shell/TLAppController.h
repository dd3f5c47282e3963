#pragma once
// The least application controller: the filter, adjustment and feature commands of the menus, the answer to
// the engine's progress requests, and the closing of the windows the editing sessions open.
// Filter, feature and adjustment windows belong to the dialogs, which do not exist yet: the
// controller keeps the controller name of the window it would open and forgets it when the
// session closes it; a modal feature run returns at once. Progress sheets are shown and their
// work runs before the request returns, so every commit that runs inside one completes.
// Main thread only.

#include "engine/image/TavImageAppController.h"

#include <QString>

#include <memory>

class TavNotification;
class TavImage3;

class TLAppController : public TavImageAppController {
public:
    // The one controller, created on first use; it answers progress requests from then on.
    static const std::shared_ptr<TLAppController>& sharedInstance();
    ~TLAppController() override;
    TLAppController(const TLAppController&) = delete;
    TLAppController& operator=(const TLAppController&) = delete;

    // When the active image can start a filter: the "Processing..." sheet of the class's
    // pre-start type (when not 0), the start with apply-without-preview YES and, while still
    // filtering and not repeating the last filter, the window of the active tool's controller
    // name. Otherwise the information alert "Filter" / "Cannot apply filter on this layer".
    void startFilter(const QString& className) override;
    // Starts the feature of the class on the active image and, when it runs, opens its window;
    // a session the start did not open, or one still open after a modal run, is ended.
    void startFeatureAsSheetModal(const QString& className, bool asSheet, bool modal) override;
    void endFilter() override;
    void endFeature() override;
    // Adds an adjustment layer of the registered class as one step (grouping by event off around
    // the add) and, when the added layer is editable, edits it as just added.
    void addAdjustmentLayer(const QString& className);
    // Edits the active adjustment layer when it is editable.
    void editAdjustmentLayer();
    // When the active image can edit its adjustment layer: the edit starts and, while it runs,
    // the window of the active tool's controller name opens. Otherwise the information alert
    // "Adjustment Layer" / "Cannot start editing adjustment layer".
    void startEditingAdjustmentLayer(bool justAdded);
    // When the active image can quick-adjust: the quick adjustment of the class starts and, while
    // it runs, its window opens. Otherwise the information alert "Adjust Layer" / "Cannot adjust
    // this layer layer".
    void startQuickAdjustment(const QString& className);
    void endEditingAdjustmentLayer() override { closeSessionWindow(); }
    void endQuickAdjustmentLayer() override { closeSessionWindow(); }
    bool didControllerAppear() const override { return s_controllerAppeared; }
    // The main window tells when it first appears.
    static void setControllerAppeared() { s_controllerAppeared = true; }

    // The answer to "TavShowProgressRequest": the sheet is shown, then its work runs at once.
    void showProgressAlertWithNotification(const TavNotification& notification);

    // The session window's controller name; empty while none is open.
    const QString& openWindowName() const { return m_openWindowName; }
    bool isProgressSheetShown() const { return m_progressSheetShown; }

private:
    TLAppController() = default;
    void observeRequests();
    void openSessionWindow(const QString& controllerName) { m_openWindowName = controllerName; }
    void closeSessionWindow() { m_openWindowName.clear(); }
    void startFilterOnImage(const std::shared_ptr<TavImage3>& image, const QString& className);
    // The window of the active tool's controller name, while the session still runs.
    void openSessionWindowWhile(bool sessionRuns);

    static inline bool s_controllerAppeared = false;
    QString m_openWindowName;
    bool m_progressSheetShown = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
