#pragma once
// The canvas dock's controls from this library: the zoom label, which shows zoom and angle and
// zooms the active canvas when dragged sideways, the size label, and the rulers' unit menus. The
// drag maps 1000 points onto the zoom in three linear spans: the first third up to 200 %, the
// second up to 1000 %, the last up to the canvas's largest zoom; the zoom holds at either end.
// Installed as the canvas dock's labels when this library is linked in. Main thread only.

#include "engine/canvasview/TLCanvasDockLabels.h"
#include "ui/controls/TLSimpleDragLabel.h"

#include <QPointer>

class TLCanvasDockControls : public TLCanvasDockLabels, public SimpleDragLabelDelegate {
public:
    static constexpr float kWidthDragArea = 1000;

    explicit TLCanvasDockControls(QWidget* bar);
    ~TLCanvasDockControls() override;

    QWidget* zoomLabel() const override { return m_zoomLabel; }
    QWidget* sizeLabel() const override { return m_sizeLabel; }
    TLSimpleDragLabel* dragLabel() const { return m_zoomLabel; }
    void setZoomText(const QString& text) override { m_zoomLabel->setStringValue(text); }
    void setSizeText(const QString& text) override { m_sizeLabel->setStringValue(text); }
    QMenu* makeUnitMenuForRuler(QWidget* ruler) override;

    // The drag area and its three spans, the last ending at the canvas's largest zoom; at every
    // press on the label.
    void initZoomLabel();
    void mouseDidDownLabelWithEvent(QMouseEvent* event) override;
    void mouseDidDraggedLabel(QMouseEvent* event) override { updateDragLabelValueWithEvevnt(event); }
    void updateDragLabelValueWithEvevnt(QMouseEvent* event);
    void mouseDidUpLabelWithEvent(QMouseEvent* event) override;

private:
    QPointer<TLSimpleDragLabel> m_zoomLabel;
    QPointer<TLLabel> m_sizeLabel;
    // Sets the areas before each press; goes with this object.
    QPointer<QObject> m_pressWatcher;
};
