#pragma once
// What the document's editing sessions ask of the application controller: close the window a
// session opened, start a filter by class the way the filter menu does (the apply-last-filter
// command), and start a feature (the selection's modify commands). The controller lives in the application shell and installs itself here; without one
// (tests of the document alone, command-line programs) nothing is opened and nothing closes.

#include <QString>

#include <memory>

class TavImageAppController {
public:
    virtual ~TavImageAppController() = default;

    // Checks the active image, shows the filter's progress sheet when it has one, starts the
    // filter with apply-without-preview YES and opens its window unless the last filter is
    // being repeated.
    virtual void startFilter(const QString& className) = 0;
    // Hides the progress sheet and closes the filter window.
    virtual void endFilter() = 0;
    // Closes a non-modal feature window.
    virtual void endFeature() = 0;
    // Close the adjustment window of an adjustment-layer edit / of a quick adjustment.
    virtual void endEditingAdjustmentLayer() {}
    virtual void endQuickAdjustmentLayer() {}
    // Starts the feature of the class on the active image and opens its window.
    virtual void startFeatureAsSheetModal(const QString& className, bool asSheet, bool modal) = 0;
    // Whether the main window has appeared: before that, a tool's activation opens no brush group.
    virtual bool didControllerAppear() const { return false; }

    static std::shared_ptr<TavImageAppController> shared() { return s_shared.lock(); }
    static void setShared(const std::shared_ptr<TavImageAppController>& controller) { s_shared = controller; }

private:
    static inline std::weak_ptr<TavImageAppController> s_shared;
};
