#include "ui/controls/TLControlBox.h"

#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLModalEditorButton.h"

#include <QResizeEvent>

#include <algorithm>

TLControlBox::TLControlBox(const QRect& frame, double boxHeight, QWidget* parent)
    : QWidget(parent), m_boxHeight(boxHeight), m_createdSize(frame.size()), m_placedWidth(frame.width())
{
    setGeometry(frame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TLControlBox::setPropertyName(const QString& name)
{
    m_propertyName = name;
    for (const auto& target : m_propertyNameTargets) target(name);
}

void TLControlBox::setLabelString(const QString& text)
{
    if (m_caption) m_caption->setStringValue(text);
}

void TLControlBox::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    for (const auto& target : m_enabledTargets) target(enabled);
}

void TLControlBox::place(QWidget* child, const TavRect& frame, Sizing sizing)
{
    const auto found = std::find_if(m_placements.begin(), m_placements.end(), [child](const Placement& p) { return p.child == child; });
    Placement& placement = found != m_placements.end() ? *found : m_placements.emplace_back(Placement{child, {}, {}});
    placement.frame = frame;
    placement.sizing = sizing;
    apply(placement);
}

TavRect TLControlBox::frameOf(const QWidget* child) const
{
    const auto found = std::find_if(m_placements.begin(), m_placements.end(), [child](const Placement& p) { return p.child == child; });
    return found != m_placements.end() ? found->frame : TavRect{};
}

void TLControlBox::prepareCaption(TLLabel* label, const TavRect& frame)
{
    label->setAlignment(Qt::AlignRight);
    label->setShrinksToFit(true);
    place(label, frame);
    m_caption = label;
}

void TLControlBox::setCaptionWidth(int width)
{
    const TavRect frame = frameOf(m_caption);
    place(m_caption, {frame.origin.x, frame.origin.y, double(width), frame.size.height});
}

void TLControlBox::prepareValueButton(QPushButton* button, const TavRect& frame)
{
    button->setFlat(true);
    place(button, frame);
}

void TLControlBox::forwardPropertyNameToModalEditor(TLModalEditorButton* button)
{
    forwardPropertyNameTo([button](const QString& name) {
        button->setPropertyName(name);
        button->setModalEditor(true);
    });
}

void TLControlBox::forwardEnabledAndVisibilityTo(QWidget* control)
{
    forwardEnabledTo([control](bool enabled) {
        control->setEnabled(enabled);
        control->setHidden(!enabled);
    });
}

void TLControlBox::apply(const Placement& placement)
{
    if (!placement.child) return;
    // A frame narrowed below nothing keeps its width for the next widening, as the box does.
    TavRect frame = placement.frame;
    frame.size.width = std::max(0.0, frame.size.width);
    placement.child->setGeometry(flipped::rectInHeight(frame, height()).toQRectF().toRect());
}

void TLControlBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int change = width() - m_placedWidth;
    m_placedWidth = width();
    for (Placement& placement : m_placements) {
        if (placement.sizing == Sizing::WidthSizable) placement.frame.size.width += change;
        apply(placement);
    }
}
