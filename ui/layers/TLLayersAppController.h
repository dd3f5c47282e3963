#pragma once
// What the layers panel asks of the application controller, which lives in the application shell
// above the panel and installs itself here. Without one (the panel's tests, a panel made before
// the shell) the requests go nowhere.

#include <QString>

#include <functional>
#include <memory>

class TLLayersAppController {
public:
    virtual ~TLLayersAppController() = default;

    // Adds an adjustment layer of the registered class to the active image and edits it.
    virtual void addAdjustmentLayer(const QString& className) = 0;
    // Edits the active adjustment layer when it can be edited.
    virtual void editAdjustmentLayer() = 0;
    // Kind 0 is an information alert with the two texts; other kinds are progress sheets.
    virtual void showProgressAlertWithTitleDescProgressCancel(const QString& title, const QString& description, qint64 progressType,
                                                              std::function<void()> cancel) = 0;

    static std::shared_ptr<TLLayersAppController> shared() { return s_shared.lock(); }
    static void setShared(const std::shared_ptr<TLLayersAppController>& controller) { s_shared = controller; }

private:
    static inline std::weak_ptr<TLLayersAppController> s_shared;
};
