/*
 * Ties one button to one tool: a click asks the tools container to make the tool active, and the
 * selected look then follows from the active-tool notification, not from the click itself.
 * Selection and hover are both drawn by the cell, so a change to either is passed to it and
 * followed by a repaint. Hover comes from enter and leave events, and is worked out again from the
 * cursor position when the button itself is shown, moved or resized.
 */
#include "ui/dock/TLToolMacButton.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QCursor>
#include <QPainter>

TLToolMacButton::TLToolMacButton(std::shared_ptr<TavTool> tool, QWidget* parent) : QAbstractButton(parent), m_tool(std::move(tool)), m_cell(this)
{
    setFocusPolicy(Qt::NoFocus);
    m_activeToolDidChangeObserver = TavObserver::observeNotificationTargetSelector(
        TavActiveToolDidChange, TavObjectRef(this), [this](const TavNotification& notification) { activeToolDidChange(notification); });
    if (m_tool) setImage(exif::zu_imageWithTintColor(m_tool->icon(), TavColor::grey(kIconWhite, 1)).bitmap());
    connect(this, &QAbstractButton::clicked, this, [this] { buttonPressed(); });
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // The observer reports only later changes, so the state at creation is read here.
    setSelected(m_tool && tools && tools->activeTool() == m_tool);
}

TLToolMacButton::~TLToolMacButton() = default;

void TLToolMacButton::setSelected(bool selected)
{
    m_selected = selected;
    m_cell.selected(selected);
    update();
}

void TLToolMacButton::setImage(const QImage& image)
{
    m_cell.setImage(image);
    update();
    resetCursorRects();
}

void TLToolMacButton::buttonPressed()
{
    // An already selected button does nothing, and m_selected is left for activeToolDidChange to
    // set.
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    if (m_selected || !tools || !m_tool) return;
    tools->setActiveTool(m_tool);
}

void TLToolMacButton::activeToolDidChange(const TavNotification&)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    setSelected(m_tool && tools && tools->activeTool() == m_tool);
}

void TLToolMacButton::resetCursorRects()
{
    // A hidden or parentless button keeps its hover state; showEvent runs the check again once the
    // button is visible.
    if (!parentWidget() || !isVisible()) return;
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    if (inside)
        mouseEntered();
    else
        mouseExited();
}

void TLToolMacButton::mouseEntered()
{
    // Acting only on a real change lets resetCursorRects call this repeatedly without extra
    // repaints.
    if (m_cell.hovered()) return;
    m_cell.setHovered(true, false);
    update();
    if (m_tool) setToolTip(m_tool->iconName());
}

void TLToolMacButton::mouseExited()
{
    if (!m_cell.hovered()) return;
    m_cell.setHovered(false, false);
    update();
}

void TLToolMacButton::enterEvent(QEnterEvent* event)
{
    mouseEntered();
    QAbstractButton::enterEvent(event);
}

void TLToolMacButton::leaveEvent(QEvent* event)
{
    mouseExited();
    QAbstractButton::leaveEvent(event);
}

void TLToolMacButton::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    resetCursorRects();
}

void TLToolMacButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    resetCursorRects();
}

void TLToolMacButton::moveEvent(QMoveEvent* event)
{
    QAbstractButton::moveEvent(event);
    resetCursorRects();
}

void TLToolMacButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fill of a selected button: the tool bar's light tile.
    painter.setBrush(color::qColor(color::tavloraToolIconColor()));
    m_cell.drawInteriorWithFrame(painter, rect());
}
