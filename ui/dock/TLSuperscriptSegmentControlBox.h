#pragma once
// A caption and two toggles, superscript (0) and subscript (1), over one integer property: 1
// superscript, -1 subscript, 0 neither. A toggle turned on writes its value, turned off writes 0,
// and the toggles are then read back from the value, so at most one is ever on. The box is bound
// by configureWithSuperscriptPropertyNameProperties, not by the binding walk: the box keeps the
// property name a layout gives it and hands it to no control.

#include "ui/controls/TLControlBox.h"

#include <memory>

class TavNotification;
class TavProperties;
class TLSegmentControl;

class TLSuperscriptSegmentControlBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;
    enum Segment { kSuperscript = 0, kSubscript = 1 };

    explicit TLSuperscriptSegmentControlBox(const QRect& frame, QWidget* parent = nullptr);
    ~TLSuperscriptSegmentControlBox() override;

    TLSegmentControl* segment() const { return m_segment; }
    // Binds the toggles to the property of the set and shows its value, which they follow.
    void configureWithSuperscriptPropertyNameProperties(const QString& propertyName, const std::shared_ptr<TavProperties>& properties);
    const QString& superscriptPropertyName() const { return m_superscriptPropertyName; }
    // The action of a press on a toggle.
    void segmentAction();
    void updateSelectedSegments();

private:
    void commonInit();
    void configureSegmentControl();
    void propertyValueChanged(const TavNotification& notification);

    TLSegmentControl* m_segment = nullptr;
    QString m_superscriptPropertyName;
    std::shared_ptr<TavProperties> m_properties;
};
