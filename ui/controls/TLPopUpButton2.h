#pragma once
// The themed pop-up bound to a property. Bound to a numeric property whose option list is a
// preset container, it lists the options whose numbers lie in the property's range (and every
// separator), shows the chosen one and writes the chosen number back. While its menu is open it
// previews the highlighted option through the property's temporary value when the property allows
// it, and restores the real value when the menu closes, before a chosen item is written. Bound to
// an object slot, it lists the items a subclass supplies (loadItems) and writes the chosen title.
//
// It follows its property's changes made elsewhere (undo, other controls), except while its menu
// is open, when the changes are its own preview.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLControlSize.h"
#include "ui/controls/TLPlatformPopUpButton.h"
#include "ui/controls/TLTextAttributes.h"

#include <QImage>

class TavNotification;

class TLPopUpButton2 : public TLPlatformPopUpButton, public TLControlProtocol {
public:
    explicit TLPopUpButton2(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLPopUpButton2() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }
    const std::shared_ptr<TavProperties>& boundProperties() const { return m_properties; }
    const QString& boundObjectName() const { return m_objectName; }

    TLControlSize controlSize() const { return m_controlSize; }
    const QImage& arrowImage() const { return m_arrowImage; }
    // Where a title too wide for the face loses characters; at its end unless set.
    Qt::TextElideMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(Qt::TextElideMode mode);

    // The button's action: writes the selected item's tag, or its title to the object slot.
    virtual void buttonAction();
    virtual QRectF drawingRectForBounds(const QRectF& bounds) const;
    virtual QRectF titleRectForBounds(const QRectF& bounds) const;
    virtual TLTextAttributes attributedTitleWithColor(const QColor& color) const;
    virtual void updateSelectedItem();
    // Fills the menu for an object binding; a subclass that binds to an object must provide it.
    virtual void loadItems();
    // Removes every item and disables the button.
    void clearItems();
    // Wide enough for the longest item's title beside the arrow.
    QSize sizeHint() const override;

    // Observer.
    void propertyValueChanged(const TavNotification& notification);
    // The menu's delegate.
    void menuWillHighlightItem(QAction* item);
    void menuWillOpen();
    void menuDidClose();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The options of the property's list within its range; true when it has a list.
    bool loadOptionsOfProperty();
    // Becomes the menu's delegate and the button's target.
    void finishBinding();
    // Runs the write inside a control gesture of its own.
    template<class Write>
    void writeInGesture(Write write);

    TLControlSize m_controlSize;
    QImage m_arrowImage;
    std::shared_ptr<TavProperty> m_property;
    std::shared_ptr<TavProperties> m_properties;
    QString m_objectName;
    QString m_propertyName;
    bool m_menuOpen = false;
    Qt::TextElideMode m_lineBreakMode = Qt::ElideRight;
};
