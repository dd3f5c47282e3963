#pragma once
// A row with a caption and a check box that reports clicks on its whole area: the check box
// switches its property, a click anywhere else in the row tells the delegate. A selected row is
// drawn in the dark grey, others in the darkest grey.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLControlBox.h"

class TLCheckBox;
class TLClickableCheckBoxBoxDelegate;

class TLClickableCheckBoxBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLClickableCheckBoxBox(const QRect& frame, QWidget* parent = nullptr);

    // A null name is ignored; another is kept and given to the check box.
    void setPropertyName(const QString& name) override;
    // Binds the check box.
    void configureFromProperty(const TLControlConfiguration& configuration);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // Not owned; the delegate outlives the row or is cleared first.
    void setDelegate(TLClickableCheckBoxBoxDelegate* delegate) { m_delegate = delegate; }
    TLClickableCheckBoxBoxDelegate* delegate() const { return m_delegate; }

    TLCheckBox* checkbox() const { return m_checkbox; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commonInit();

    TLCheckBox* m_checkbox = nullptr;
    bool m_selected = false;
    TLClickableCheckBoxBoxDelegate* m_delegate = nullptr;
};
