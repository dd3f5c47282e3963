#pragma once
// The base of the canvas dock's two rulers: fills itself in the theme's darker grey and lets the
// user drag a new guide out of it onto the picture. A drag from the top ruler makes a horizontal
// guide, from the left ruler a vertical one; dropped over the canvas it stays as one undo step,
// dropped back on its own ruler's side it is removed without a trace. While a guide is dragged
// the info bar shows its location. Nothing happens while the image hides its guides or the
// setting "TLSettingDragGuidesFromRulersKey" is off.
//
// A ruler may carry a context menu (the unit menu, made by the controls library above the
// canvas). Main thread only.

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class TavEvent;
class TavGuideline;
class TavGuidelines;

class TLRulersView : public QWidget {
public:
    // Which ruler this is: the top ruler makes horizontal guides, the left ruler vertical ones.
    enum class Side { Top, Left };

    explicit TLRulersView(Side side, QWidget* parent = nullptr);

    bool topRuler() const { return m_side == Side::Top; }
    bool leftRuler() const { return m_side == Side::Left; }

    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }

    // The guide being dragged out of the ruler; null otherwise.
    const std::shared_ptr<TavGuideline>& addedGuideline() const { return m_addedGuideline; }

    // A sample of the pointer (given in this ruler's coordinates) in the active canvas's view.
    std::shared_ptr<TavEvent> tavEventFromEvent(int type, const QPointF& position) const;
    // Where the sample lies against the active canvas's view (its view-space position).
    static bool mouseOverCanvasView(const TavEvent& event);
    static bool mouseOverCanvasViewLeftToRight(const TavEvent& event);
    static bool mouseOverCanvasViewBottomToTop(const TavEvent& event);
    bool mouseOnCanvas(const TavEvent& event) const;
    void updateInfoWithTavEvent(const TavEvent& event) const;

    // The guide dragging, by the pointer's position in this ruler's coordinates.
    void mouseDown(const QPointF& position);
    void mouseDragged(const QPointF& position);
    void mouseUp(const QPointF& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The inherited fill of the dirty rectangle.
    void fillBackground(QPainter& painter, const QRect& rect) const;

private:
    static std::shared_ptr<TavGuidelines> activeGuidelines();
    static bool activeImageShowsGuides();

    Side m_side;
    QPointer<QMenu> m_menu;
    std::shared_ptr<TavGuideline> m_addedGuideline;
};
