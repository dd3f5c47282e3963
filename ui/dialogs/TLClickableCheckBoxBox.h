#pragma once
// A row with a caption and a check box that reports clicks on its whole area: the check box
// switches its property, a click anywhere else in the row tells the delegate. A selected row is
// drawn in the dark grey, others in the darkest grey. Height 30 points.

#include "engine/properties/TLControlProtocol.h"

#include <QWidget>

class QLabel;
class TLBoundCheckBox;
class TLClickableCheckBoxBoxDelegate;

class TLClickableCheckBoxBox : public QWidget {
public:
    static constexpr int kBoxHeight = 30;

    explicit TLClickableCheckBoxBox(QWidget* parent = nullptr);

    // A null name is ignored; another is kept and given to the check box.
    void setPropertyName(const QString& name);
    QString propertyName() const { return m_propertyName; }
    void setLabelString(const QString& text);
    // Binds the check box.
    void configureFromProperty(const TLControlConfiguration& configuration);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // Not owned.
    void setDelegate(TLClickableCheckBoxBoxDelegate* delegate) { m_delegate = delegate; }
    TLClickableCheckBoxBoxDelegate* delegate() const { return m_delegate; }

    QLabel* label() const { return m_label; }
    TLBoundCheckBox* checkbox() const { return m_checkbox; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_propertyName;
    QLabel* m_label;
    TLBoundCheckBox* m_checkbox;
    bool m_selected = false;
    TLClickableCheckBoxBoxDelegate* m_delegate = nullptr;
};
