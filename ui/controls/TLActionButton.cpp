/*
 * A click performs the action held at that moment, so configuring again redirects the button
 * without a new connection; with none set it does nothing.
 */
#include "ui/controls/TLActionButton.h"

#include "engine/properties/TavPropertiesAction.h"

TLActionButton::TLActionButton(QWidget* parent, TLControlSize size) : TLButton(parent, size)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action->perform();
    });
}

void TLActionButton::configureWithActionTarget(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target)
{
    m_action = action;
    m_target = target;
}
