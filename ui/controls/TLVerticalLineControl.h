#pragma once
// A marker that only shows a property's value: a one-point-wide dashed vertical line at
// value / maximum of the control's width less one point (the property's range is taken to start
// at 0, and its maximum to be positive). It takes no input and follows the property for as long as
// it exists.

#include "engine/properties/TLControlProtocol.h"

#include <QWidget>

class TavNotification;
class TLTransparentBackgroundColorView;

class TLVerticalLineControl : public QWidget, public TLControlProtocol {
public:
    explicit TLVerticalLineControl(QWidget* parent = nullptr);
    ~TLVerticalLineControl() override;

    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    // A property binding; an object slot is not the control's kind and is ignored. Binding again
    // replaces the line.
    void configureFromProperty(const TLControlConfiguration& configuration) override;

    const std::shared_ptr<TavProperty>& property() const { return m_property; }
    // Null until the first binding.
    TLTransparentBackgroundColorView* lineView() const { return m_lineView; }
    void updateLinePosition();
    // Observer.
    void propertyValueChanged(const TavNotification& notification);

protected:
    // The line keeps the control's height and its place in the width.
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<TavProperty> m_property;
    TLTransparentBackgroundColorView* m_lineView = nullptr;
    QString m_propertyName;
};
