#pragma once
// The options bar's dock across the top of the main window: 33 points high, as wide as the row.
// It shows the options bar of the active tool: at every change of the active tool the previous
// bar is cleaned up and dropped, and a new bar of the class the tool names is placed, filling the
// strip. Tools that show their own windows (filters, adjustments, features), tools that name no
// bar and names no bar class is registered under leave the strip empty. Main thread only.

#include "engine/canvasview/TLDockController.h"

#include <QPointer>

#include <memory>

class TavNotification;
class TavObserver;
class TavTool;
class TLToolOptions2Controller;

class TLOptions2Controller : public TLDockController {
public:
    static constexpr int32_t kHeight = 33;

    // The dock with its layout "TLOptions2" loaded, observing "TavActiveToolDidChange" from the
    // start; the strip is empty until the first change.
    static std::shared_ptr<TLOptions2Controller> create();
    int widthType() const override { return TLDockSizeStretch; }
    int heightType() const override { return TLDockSizeFixed; }

    // The tools library's active tool gets its bar.
    void activeToolDidChange(const TavNotification& notification);
    // The bar shown is cleaned up and dropped, then the tool's bar, if it has one, is placed.
    void showOptionsForTool(const std::shared_ptr<TavTool>& tool);
    const std::shared_ptr<TLToolOptions2Controller>& toolController() const { return m_toolController; }
    // The area the bar's view fills.
    QWidget* optionsView() const { return m_optionsView; }
    // The outlet the layout connects: a view with a box layout, which the bars' views join.
    void setOptionsView(QWidget* view) { m_optionsView = view; }

private:
    TLOptions2Controller();
    void removeToolController();

    std::shared_ptr<TavObserver> m_activeToolDidChangeObserver;
    std::shared_ptr<TLToolOptions2Controller> m_toolController;
    QPointer<QWidget> m_optionsView;
};
