#pragma once
// A themed button bound by name to an action of a property set: a click performs it.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLButton.h"

class TLActionButton : public TLButton, public TLActionProtocol {
public:
    explicit TLActionButton(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    QString actionName() const override { return m_actionName; }
    void setActionName(const QString& name) { m_actionName = name; }
    void configureWithActionTarget(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) override;

private:
    QString m_actionName;
    std::shared_ptr<TavPropertiesAction> m_action;
    TavObjectRef m_target;
};
