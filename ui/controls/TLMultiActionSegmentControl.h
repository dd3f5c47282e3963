#pragma once
// A segmented control whose first five segments each run a named action of a property set: the
// layout names them (action1Name ... action5Name) and the set's action binding hands over the
// actions. A click on a segment performs its action; further segments and segments without an
// action do nothing. Its face fills the control's full height.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLSimpleSegmentControl.h"

#include <array>

class TLMultiActionSegmentControl : public TLSimpleSegmentControl, public TLMultiActionProtocol {
public:
    static constexpr int kActionCount = 5;

    explicit TLMultiActionSegmentControl(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    // The names for segments 0 to 4.
    void setActionNameForSegment(const QString& name, int segment);

    QString action1Name() const override { return m_actionNames[0]; }
    QString action2Name() const override { return m_actionNames[1]; }
    QString action3Name() const override { return m_actionNames[2]; }
    QString action4Name() const override { return m_actionNames[3]; }
    QString action5Name() const override { return m_actionNames[4]; }
    void configureWithAction1Target1(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) override;
    void configureWithAction2Target2(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) override;
    void configureWithAction3Target3(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) override;
    void configureWithAction4Target4(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) override;
    void configureWithAction5Target5(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) override;

    // Performs the selected segment's action.
    void segmentAction();
    QRectF drawingRectForBounds(const QRectF& bounds) const override;

private:
    struct Binding {
        std::shared_ptr<TavPropertiesAction> action;
        TavObjectRef target;
    };
    void bind(int segment, const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target);

    std::array<QString, kActionCount> m_actionNames;
    std::array<Binding, kActionCount> m_bindings;
};
