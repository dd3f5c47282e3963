#pragma once
// The content of the painting bars' smoothing popover: the freehand tool's stroke-smoothing
// settings ("smoothingEnablingMode", "smoothingMode", "toolSmoothing"), from the layout
// "TLSmoothingPopoverController", bound to the tool's properties (and, for a tool with a brush,
// to the brush's) when the view is made. Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>

class TavTool;

class TLSmoothingPopoverController : public std::enable_shared_from_this<TLSmoothingPopoverController> {
public:
    static inline const QString kLayoutName = QStringLiteral("TLSmoothingPopoverController");

    static std::shared_ptr<TLSmoothingPopoverController> create();
    ~TLSmoothingPopoverController();

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    void setTool(std::shared_ptr<TavTool> tool) { m_tool = std::move(tool); }
    // The layout's top view, made and bound on the first call; its holder (the popover) owns it.
    QWidget* view();
    // The tool's values, object slots and actions, then the brush's values.
    void viewDidLoad();
    // No field of the popover is being edited when it opens.
    void viewDidAppear();

private:
    TLSmoothingPopoverController() = default;

    std::shared_ptr<TavTool> m_tool;
    QPointer<QWidget> m_view;
};
