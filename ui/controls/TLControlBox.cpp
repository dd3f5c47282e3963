#include "ui/controls/TLControlBox.h"

#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLModalEditorButton.h"
#include "ui/controls/TLPlatformPopUpButton.h"
#include "ui/controls/TLSimpleTextField.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

TLControlBox::TLControlBox(const QRect& frame, double boxHeight, QWidget* parent)
    : QWidget(parent), m_boxHeight(boxHeight), m_createdSize(frame.size()), m_placedWidth(frame.width())
{
    setGeometry(frame);
    // A layout may widen a box but never squeeze it below what its content needs.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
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

namespace {
// An elastic part never gives up room below this.
constexpr double kLeastElasticWidth = 40;

// The parts whose width follows the text they show; a caption without text shows nothing.
bool showsText(const QWidget* child)
{
    if (const auto* label = dynamic_cast<const TLLabel*>(child)) return !label->stringValue().isEmpty();
    return dynamic_cast<const TLSimpleTextField*>(child) || dynamic_cast<const TLPlatformPopUpButton*>(child);
}
}  // namespace

void TLControlBox::fitToContents()
{
    // Left to right, so that each growth moves the parts after it before they are measured.
    std::vector<const QWidget*> parts;
    for (const Placement& placement : m_placements)
        if (placement.child && showsText(placement.child)) parts.push_back(placement.child);
    std::sort(parts.begin(), parts.end(), [this](const QWidget* a, const QWidget* b) { return frameOf(a).origin.x < frameOf(b).origin.x; });
    for (const QWidget* part : parts) widenChildTo(part, part->sizeHint().width());
}

void TLControlBox::partContentChanged(const QWidget* part)
{
    if (auto* box = part ? dynamic_cast<TLControlBox*>(part->parentWidget()) : nullptr) box->fitToContents();
}

int TLControlBox::captionContentWidth() const { return m_caption ? m_caption->sizeHint().width() : 0; }

void TLControlBox::widenCaptionTo(int width)
{
    if (m_caption) widenChildTo(m_caption, width);
}

void TLControlBox::widenChildTo(const QWidget* child, double width)
{
    const auto found = std::find_if(m_placements.begin(), m_placements.end(), [child](const Placement& p) { return p.child == child; });
    if (found == m_placements.end() || width <= found->frame.size.width) return;
    const double rightEdge = found->frame.origin.x + found->frame.size.width;
    const double growth = width - found->frame.size.width;
    found->frame.size.width = width;
    // The nearest part after it that can give up room does so first, as far as it does not need
    // it (a slider down to its least width, a field or pop-up down to its content), so that a row
    // keeps its width where it can.
    Placement* elastic = nullptr;
    for (Placement& placement : m_placements) {
        const bool after = &placement != &*found && placement.frame.origin.x >= rightEdge && placement.child;
        const bool yields = after && (placement.sizing == Sizing::WidthSizable || showsText(placement.child));
        if (yields && (!elastic || placement.frame.origin.x < elastic->frame.origin.x)) elastic = &placement;
    }
    const double least = !elastic ? 0 : showsText(elastic->child) ? elastic->child->sizeHint().width() : kLeastElasticWidth;
    const double absorbed = elastic ? std::clamp(elastic->frame.size.width - least, 0.0, growth) : 0;
    const double elasticEnd = elastic ? elastic->frame.origin.x + elastic->frame.size.width : 0;
    for (Placement& placement : m_placements) {
        if (&placement == &*found || placement.frame.origin.x < rightEdge) continue;
        const bool pastElastic = elastic && &placement != elastic && placement.frame.origin.x >= elasticEnd;
        placement.frame.origin.x += pastElastic ? growth - absorbed : growth;
    }
    if (elastic) elastic->frame.size.width -= absorbed;
    // The placements are final for the new width: the resize must not widen them again.
    const int grown = boxWidth() + int(std::ceil(growth - absorbed));
    m_placedWidth = grown;
    m_createdSize.setWidth(std::max(m_createdSize.width(), grown));
    resize(grown, height());
    for (const Placement& placement : m_placements) apply(placement);
    updateGeometry();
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
