/*
 * Routes a click on a segmented control to one of five stored actions. The constructor installs a
 * single handler for the whole control; when it runs, it reads the selected segment and performs
 * the action bound at that index. The configure methods fill the same table, their numbers 1 to 5
 * becoming the indices 0 to 4.
 */
#include "ui/controls/TLMultiActionSegmentControl.h"

#include "engine/properties/TavPropertiesAction.h"

TLMultiActionSegmentControl::TLMultiActionSegmentControl(QWidget* parent, TLControlSize size) : TLSimpleSegmentControl(parent, size)
{
    setAction([this] { segmentAction(); });
}

void TLMultiActionSegmentControl::setActionNameForSegment(const QString& name, int segment)
{
    // An index outside 0 to 4 is ignored.
    if (segment >= 0 && segment < kActionCount) m_actionNames[size_t(segment)] = name;
}

void TLMultiActionSegmentControl::bind(int segment, const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    // There is no range check here: callers must pass 0 to 4, as the five configure methods do.
    // Binding again replaces the earlier action and target.
    m_bindings[size_t(segment)] = {action, target};
}

void TLMultiActionSegmentControl::configureWithAction1Target1(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    bind(0, action, target);
}

void TLMultiActionSegmentControl::configureWithAction2Target2(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    bind(1, action, target);
}

void TLMultiActionSegmentControl::configureWithAction3Target3(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    bind(2, action, target);
}

void TLMultiActionSegmentControl::configureWithAction4Target4(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    bind(3, action, target);
}

void TLMultiActionSegmentControl::configureWithAction5Target5(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    bind(4, action, target);
}

void TLMultiActionSegmentControl::segmentAction()
{
    const int segment = selectedSegment();
    // Rejects a missing selection as well as segments beyond the table.
    if (segment < 0 || segment >= kActionCount) return;
    if (const auto& action = m_bindings[size_t(segment)].action) action->perform();
}

QRectF TLMultiActionSegmentControl::drawingRectForBounds(const QRectF& bounds) const
{
    return {bounds.x(), 0, bounds.width(), bounds.height()};
}
