#pragma once
// What every row of the box family shares. A box is one view created with its final frame whose
// height is the box's nominal boxHeight; it builds its caption and value controls at once, placing
// them by frames measured from its lower left corner (y upwards). Afterwards every child keeps its
// distance from the bottom edge, and the width-sizable ones follow the box's width changes by the
// same amount. A box is no control: the binding walk descends into it and finds the controls by
// the names the box hands on to them.
//
// Sizing from content: once bound, a box widens every part that shows text (caption, number field,
// pop-up) that is narrower than its content in its font needs (the control's size hint: the
// caption's text, the widest value of the field's range, the longest option), and moves the parts
// right of it by as much. The next field, pop-up or slider after it gives up the room it does not
// need first (a slider down to 40 points, a field or pop-up down to its content); the box grows by
// the rest. Nothing else ever narrows, so a box laid out wide enough keeps the frames its
// class gives it.

#include "platform/TavGeometry.h"
#include "ui/controls/TLControlSize.h"
#include "ui/controls/TLViewRegistry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class TLLabel;
class TLModalEditorButton;

class TLControlBox : public QWidget {
public:
    double boxHeight() const { return m_boxHeight; }

    // Keeps the name and gives it to the box's controls, in the order the box lists them.
    virtual void setPropertyName(const QString& name);
    const QString& propertyName() const { return m_propertyName; }
    // Sets the caption's text; the box keeps no copy. A box without a caption ignores it.
    virtual void setLabelString(const QString& text);
    // A changed flag is kept and given to the controls the box lists (the caption among them);
    // the flag the box has already changes nothing. A box that lists none keeps the flag only.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The caption, or null for a box without one.
    TLLabel* label() const { return m_caption; }

    // Laid out by a Qt layout, a box asks for the frame it was made with (or grew to) and keeps
    // its height.
    QSize sizeHint() const override { return m_createdSize; }

    // Widens the parts that show text to their content; see above.
    void fitToContents();
    // A part whose content changed (a caption's text, a control's binding) has its box fitted.
    static void partContentChanged(const QWidget* part);
    // The caption's width its text needs; 0 for a box without a caption.
    int captionContentWidth() const;
    // Widens the caption to the width, moving the parts right of it: a column of boxes aligns its
    // captions at the widest.
    void widenCaptionTo(int width);

protected:
    enum class Sizing { Fixed, WidthSizable };

    TLControlBox(const QRect& frame, double boxHeight, QWidget* parent);

    // W: the box's width now, in whole points.
    int boxWidth() const { return width(); }
    // c(h): the offset that centres an element of the height within the whole points of boxHeight.
    int centred(int height) const { return (int(m_boxHeight) - height) / 2; }
    // g: the space after the caption, wider in wide boxes.
    int gap() const { return boxWidth() < 300 ? 5 : 15; }

    // Places a child by its bottom-left frame; placing it again replaces the frame and sizing.
    void place(QWidget* child, const TavRect& frame, Sizing sizing = Sizing::Fixed);
    // The bottom-left frame the child was last placed at (or widened to).
    TavRect frameOf(const QWidget* child) const;
    // The default caption: small, right-aligned, empty, at (0, c(16), width, 16), shrinking a
    // text too long for it; the one setLabelString writes to.
    template <class Label>
    Label* addCaption(int width)
    {
        auto* label = new Label(this, TLControlSize::Small);
        prepareCaption(label, {0, double(centred(16)), double(width), 16});
        return label;
    }
    // The caption keeps its origin and height and takes the width.
    void setCaptionWidth(int width);

    // A value button of the class, made through the view registry (so that the fuller button of
    // the name is the one made), flat, at the frame.
    template <class Button>
    Button* addValueButton(const QString& className, const TavRect& frame)
    {
        auto* button = TLViewRegistry::createRequiredWithClassNameFrame<Button>(className, {}, this);
        prepareValueButton(button, frame);
        return button;
    }
    // The name goes to the button, which then edits in a modal editor next to itself.
    void forwardPropertyNameToModalEditor(TLModalEditorButton* button);
    // The flag goes to the control, which is hidden while the box is disabled.
    void forwardEnabledAndVisibilityTo(QWidget* control);

    // The controls the name goes to, in order.
    template <class... Controls>
    void forwardPropertyNameTo(Controls*... controls)
    {
        (m_propertyNameTargets.push_back([controls](const QString& name) { controls->setPropertyName(name); }), ...);
    }
    void forwardPropertyNameTo(std::function<void(const QString&)> target) { m_propertyNameTargets.push_back(std::move(target)); }
    // The controls the enabled flag goes to, in order.
    template <class... Controls>
    void forwardEnabledTo(Controls*... controls)
    {
        (m_enabledTargets.push_back([controls](bool enabled) { controls->setEnabled(enabled); }), ...);
    }
    void forwardEnabledTo(std::function<void(bool)> target) { m_enabledTargets.push_back(std::move(target)); }

    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        QPointer<QWidget> child;
        TavRect frame;
        Sizing sizing;
    };

    void prepareCaption(TLLabel* label, const TavRect& frame);
    // Widens the child to the width, moving the children that start right of its old right edge
    // by the growth, and the box with them.
    void widenChildTo(const QWidget* child, double width);
    void prepareValueButton(QPushButton* button, const TavRect& frame);
    void apply(const Placement& placement);

    double m_boxHeight;
    QSize m_createdSize;
    // The width the placements were last laid out for.
    int m_placedWidth;
    std::vector<Placement> m_placements;
    TLLabel* m_caption = nullptr;
    QString m_propertyName;
    bool m_enabled = true;
    std::vector<std::function<void(const QString&)>> m_propertyNameTargets;
    std::vector<std::function<void(bool)>> m_enabledTargets;
};
