#pragma once
// The bottom of the feature, filter and adjustment windows: a one-point separator over a strip of
// small square TLButtons, 37 points high in all. A button sits a fixed distance from the strip's
// left edge or from its right edge, and the right-hand ones follow the strip's width. Buttons act
// on click only: the key equivalents are the window's to give.

#include <QWidget>

class TLButton;
class TLDarkGrayView;
class TLLightMoreGrayView;

class TLDialogStrip : public QWidget {
public:
    static constexpr int kStripHeight = 36;
    static constexpr int kButtonTop = 10;
    static constexpr int kButtonHeight = 16;

    enum class Edge { Left, Right };

    explicit TLDialogStrip(QWidget* parent = nullptr);

    TLDarkGrayView* separator() const { return m_separator; }
    // The options view: the strip the buttons stand on.
    TLLightMoreGrayView* optionsView() const { return m_optionsView; }

    // A button x points from the left edge, or the right edge x points from its left side.
    TLButton* addButton(const QString& title, Edge edge, int x, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        TLButton* button;
        Edge edge;
        int x;
        int width;
    };
    void place(const Placement& placement) const;

    TLDarkGrayView* m_separator;
    TLLightMoreGrayView* m_optionsView;
    QList<Placement> m_placements;
};
