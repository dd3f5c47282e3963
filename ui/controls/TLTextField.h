#pragma once
// A numeric field bound to a property. It shows the property's display text (value times the
// conversion factor, in the display unit, with the unit's abbreviation), or the property's
// substitute word at the minimum or maximum while it is not edited. Typed text commits as a number
// with optional unit letters ("1,5", "12.5 px", "50 %"), the arrow keys step the value, the
// context menu offers "Reset", and editing ends by itself when the active document or tool changes.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLSimpleTextField.h"

#include <memory>

class TavNotification;
class TavObserver;

class TLTextField : public TLSimpleTextField, public TLControlProtocol {
    Q_OBJECT

public:
    explicit TLTextField(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLTextField() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return TLSimpleTextField::propertyName(); }
    // The bound property (QObject::property is another thing).
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

    void updateTitle();
    // Commits the text and ends editing; an unbound field only shows its (empty) text.
    void textFieldAction(const QString& text);
    // Commits the text: its number (divided by the conversion factor) in the unit its letters name.
    void updateValue(const QString& text);
    // Shows the value in another unit.
    void changeUnit(qint64 unit);
    // Writes the property's default value, in the default unit.
    void resetValue();
    void setDisabledString();
    void endEditingTextField();
    qint64 unitFromString(const QString& letters) const;

    // "1,5 px" -> "1.5 " : decimal commas become points, and only digits, spaces, points and minus
    // signs stay.
    static QString extractNumberFromText(const QString& text);
    // The letters of the text, in order ("12.5 px" -> "px"; a percent sign is no letter).
    static QString extractLetterFromText(const QString& text);
    // The number at the start of extracted text, read in the C locale whatever the user's; 0 when
    // there is none.
    static double numberFromExtractedText(const QString& text);

    bool keyDownWithEvent(QKeyEvent* event) override;
    // Wide enough for the widest text the bound property can show: its value at either end of
    // its range and now, in the display unit, and its substitute words.
    QSize sizeHint() const override;

    // Observers.
    void propertyValueChanged(const TavNotification& notification);
    void activeToolDidChange(const TavNotification& notification);
    void documentDidBecomeActive(const TavNotification& notification);
    void documentWillResignActive(const TavNotification& notification);

protected:
    void becomeFirstResponder() override;
    void controlTextDidEndEditing() override;
    // "Reset" and a separator in front of the line edit's own menu.
    QMenu* textViewMenu(QMenu* menu) override;

private:
    std::shared_ptr<TavProperty> m_property;
    std::shared_ptr<TavObserver> m_documentDidBecomeActiveObserver;
    std::shared_ptr<TavObserver> m_documentWillResignActiveObserver;
    std::shared_ptr<TavObserver> m_activeToolDidChangeObserver;
};
