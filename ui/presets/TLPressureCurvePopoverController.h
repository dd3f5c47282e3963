#pragma once
// The content of a brush dynamic's curve popover: the response curves of one dynamic to stylus
// pressure and, for most dynamics, to stylus tilt, edited in place on the brush's own curve items
// with a curve editor, so every change is live. A segment control chooses the curve when the
// dynamic follows both; the editor's indicator then shows the live pressure or tilt of the pen.
// Reset puts back the straight curve, Flip mirrors it vertically, Snap switches the one
// application-wide snapping setting of curve editing, and Copy and Paste go through a curve
// clipboard kept in the settings store, so that a copied curve survives a restart and can be
// pasted into any dynamic's curve. An "Options" menu repeats Reset and Snap.
//
// The three values are set before the view is first asked for and are not changed afterwards; a
// new controller is made every time a curve button is pressed. The opener puts the view into its
// popover, which then owns it. Main thread only.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class TavCurvePresetItem;
class TLBackgroundColorView;
class TLButton;
class TLCurveEditorView;
class TLSimpleSegmentControl;

class TLPressureCurvePopoverController {
public:
    // The bits of a dynamic's control value that have a curve here.
    static constexpr std::uint64_t kPressureBit = 1;
    static constexpr std::uint64_t kTiltBit = 2;
    static constexpr double kCurveEditorMargin = 10;
    static constexpr double kBackgroundWhite = 0.15;

    TLPressureCurvePopoverController();
    ~TLPressureCurvePopoverController();
    TLPressureCurvePopoverController(const TLPressureCurvePopoverController&) = delete;
    TLPressureCurvePopoverController& operator=(const TLPressureCurvePopoverController&) = delete;

    const std::shared_ptr<TavCurvePresetItem>& curve() const { return m_curve; }
    void setCurve(const std::shared_ptr<TavCurvePresetItem>& curve) { m_curve = curve; }
    // None for the angle dynamic.
    const std::shared_ptr<TavCurvePresetItem>& tiltCurve() const { return m_tiltCurve; }
    void setTiltCurve(const std::shared_ptr<TavCurvePresetItem>& curve) { m_tiltCurve = curve; }
    std::uint64_t dynamicControl() const { return m_dynamicControl; }
    void setDynamicControl(std::uint64_t control) { m_dynamicControl = control; }

    // Built and set up on the first request.
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }

    // The pressure curve, or the tilt curve while the shown segment control chooses it.
    std::shared_ptr<TavCurvePresetItem> currentCurve() const;
    // "Pressure" and "Tilt" as the control value has them; segment 0 selected.
    void udpateCurveSegment();
    // The editor edits the current curve alone, 10 points inside its bounds, with the indicator
    // of that curve's input.
    void configureCurveEditor();
    void resetCurve();
    void flipCurve();
    void swapSnap();

    void didClickSegnent() { configureCurveEditor(); }
    void didClickResetButton() { resetCurve(); }
    void didClickFlipButton() { flipCurve(); }
    void didClickSnapButton() { swapSnap(); }
    // The current curve's points into the settings' curve clipboard; a curve with no points
    // leaves the clipboard as it was.
    void didClickCopyButton();
    // The clipboard's points into the current curve, when the clipboard holds an array.
    void didClickPasteButton();
    // Pops the Options menu up at the sender.
    void didClickOptionsButton(QWidget* sender);
    // "Options": "Reset" and "Snap", each validated as it is made.
    std::unique_ptr<QMenu> optionsMenu();
    // Every item is enabled; the Snap item is checked exactly while snapping is on.
    bool validateMenuItem(QAction& item) const;

    // ---- Outlets ----
    // None before the view loads or once its popover has gone.
    TLSimpleSegmentControl* curveSegment() const;
    TLCurveEditorView* curveEditorView() const;
    TLBackgroundColorView* backgroundView() const;
    TLButton* optionsButton() const;

private:
    void loadView();
    void viewDidLoad();
    void redrawCurveEditor();

    std::shared_ptr<TavCurvePresetItem> m_curve;
    std::shared_ptr<TavCurvePresetItem> m_tiltCurve;
    std::uint64_t m_dynamicControl = 0;
    // Owned here until a popover takes it.
    QPointer<QWidget> m_view;
    QPointer<TLSimpleSegmentControl> m_curveSegment;
    QPointer<TLCurveEditorView> m_curveEditorView;
    QPointer<TLBackgroundColorView> m_backgroundView;
    QPointer<TLButton> m_optionsButton;
    std::unique_ptr<QMenu> m_poppedUpMenu;
};
