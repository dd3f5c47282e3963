#pragma once
// A segmented control bound to an integer property whose option list gives the segments: one
// segment per option up to the property's maximum, labelled with the option's name and tagged with
// its number. Choosing a segment writes its tag; a value that no segment carries leaves none
// selected.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLSimpleSegmentControl.h"

class TavNotification;

class TLSegmentControl : public TLSimpleSegmentControl, public TLControlProtocol {
public:
    explicit TLSegmentControl(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLSegmentControl() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

    // The action: writes the selected segment's tag inside a control gesture.
    void segmentAction();
    // Observer.
    void propertyValueChanged(const TavNotification& notification);

private:
    void selectSegmentOfValue();

    std::shared_ptr<TavProperty> m_property;
    QString m_propertyName;
};
