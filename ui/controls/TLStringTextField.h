#pragma once
// A field bound to a named text slot of a property set (a name, a label). Return and keypad Enter
// commit the text and select it all, so the user can type the next one at once; with
// endEditingAfterEnterPressed they also end editing. Leaving the field commits too. The field
// follows changes of its slot announced by the owning preset item.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLSimpleTextField.h"

#include <memory>

class TavNotification;

class TLStringTextField : public TLSimpleTextField, public TLControlProtocol {
    Q_OBJECT

public:
    explicit TLStringTextField(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLStringTextField() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return TLSimpleTextField::propertyName(); }
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    // The slot name (objectName in the binding; QObject already has a member of that name).
    const QString& slotObjectName() const { return m_objectName; }

    bool endEditingAfterEnterPressed() const { return m_endEditingAfterEnterPressed; }
    void setEndEditingAfterEnterPressed(bool flag) { m_endEditingAfterEnterPressed = flag; }

    void updateTitle();
    // Commits the text and selects it all.
    void textFieldAction(const QString& text);
    void updateValue(const QString& text);
    void presetItemChanged(const TavNotification& notification);

    bool keyDownWithEvent(QKeyEvent* event) override;

protected:
    void controlTextDidEndEditing() override;

private:
    bool isBound() const { return m_properties && !m_objectName.isEmpty(); }

    std::shared_ptr<TavProperties> m_properties;
    QString m_objectName;
    bool m_endEditingAfterEnterPressed = false;
};
