#pragma once
// The free transform tool's options bar. It shows the numeric fields of the current mode (scale,
// rotate, move, skew, perspective, free; none for warp) in its mode container, swapped and bound
// afresh whenever the tool's "mode" changes to 2..8; in free mode a point list picks which corner
// point's or the pivot's fields show. A check box shows whether scaling uses the pivot, Done and
// Cancel apply or abandon the transform, and the tool's context menu offers the modes, the flips
// and the pivot commands. The mode views live as long as the bar; at most one is in its view tree
// at a time, and only that one is bound. Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include <QMenu>
#include <QPointer>

#include <array>

class TavFreeTransformTool;
class TLCheckBox;

class TLTransformToolController : public TLToolOptions2Controller {
public:
    // The mode views in the order of the modes 2..7.
    enum ModeView { kScaleView, kRotateView, kMoveView, kSkewView, kPerspectiveView, kFreeView, kModeViewCount };
    // The point field groups in the order of the point list.
    enum PointView { kP1View, kP2View, kP3View, kP4View, kPivotView, kPointViewCount };

    ~TLTransformToolController() override;

    // The current mode's view, the pivot check box, the first corner's fields.
    void viewDidLoad() override;
    // The base's handler, then the tool's "mode" swaps the mode view and its "scalePivot"
    // updates the check box.
    void presetItemChanged(const TavNotification& notification) override;
    // Modes 2..7 put their view into the container and bind it; 8 empties it; any other value
    // leaves it as it is.
    void updateModeView();
    void updatePivotCheckBox();
    void pivotClicked();
    void donePressed();
    void cancelPressed();
    // Shows the fields of the point of the index (0..3 the corners, 4 the pivot); any other
    // index hides all five.
    void showPoint(int index);
    void showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant& object) override;
    // The context menu, as it pops up.
    std::unique_ptr<QMenu> transformMenu();

    // The layout's outlets; the bar keeps the mode views.
    QWidget* modeView() const { return m_modeView; }
    QWidget* modeViewAt(ModeView view) const { return m_modeViews[view]; }
    QWidget* pointView(PointView view) const { return m_pointViews[view]; }
    TLCheckBox* pivotCheckBox() const { return m_pivotCheckBox; }
    void setModeContainer(QWidget* container) { m_modeView = container; }
    void setModeViews(const std::array<QWidget*, kModeViewCount>& views);
    void setPointViews(const std::array<QWidget*, kPointViewCount>& views);
    void setPivotCheckBox(TLCheckBox* checkBox) { m_pivotCheckBox = checkBox; }

protected:
    TLTransformToolController() : TLToolOptions2Controller(QStringLiteral("TLTransformTool")) {}
    friend class TLToolOptions2Controller;

private:
    std::shared_ptr<TavFreeTransformTool> transformTool() const;
    void setMode(int mode);

    QPointer<QWidget> m_modeView;
    // Holds the mode views that are not in the container.
    QPointer<QWidget> m_modeViewsHolder;
    std::array<QPointer<QWidget>, kModeViewCount> m_modeViews;
    std::array<QPointer<QWidget>, kPointViewCount> m_pointViews;
    QPointer<TLCheckBox> m_pivotCheckBox;
};
