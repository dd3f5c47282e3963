#pragma once
// The rows of the preferences panes: each shows one setting of the settings store with a group
// caption on the left, a control, a caption and an optional description, reads the setting when
// it is given its key, and writes it back as soon as the user changes the control. The undo
// steps, the autosave period, the tool icon in the cursor and the layer-thumbnail rows also apply
// the new value at once to the open documents or the active tool. A row without a key shows
// nothing and stores nothing. Rows do not follow later outside changes of their setting.

#include <QString>
#include <QStringList>
#include <QWidget>

class TLCheckBox;
class TLLabel;
class TLPopUpButton2;
class TLSimpleTextField;

// The three captions every row has: the group caption, the control's caption and a description
// that sits under the control.
class TLPrefRowLabels {
public:
    TLPrefRowLabels(QWidget& row, const QRect& groupFrame, const QRect& labelFrame);

    TLLabel* group() const { return m_group; }
    TLLabel* label() const { return m_label; }
    TLLabel* description() const { return m_description; }
    void setGroupString(const QString& text);
    void setLabelString(const QString& text);
    void setBold(bool bold);
    // Sized to fit, its top on the control's bottom edge (lower by extraDrop); an empty text
    // changes nothing.
    void setDescriptionString(const QString& text, const QRect& control, int extraDrop);

private:
    TLLabel* m_group;
    TLLabel* m_label;
    TLLabel* m_description;
};

class TLPrefCheckBoxBox : public QWidget {
public:
    static constexpr int kBoxHeight = 30;
    explicit TLPrefCheckBoxBox(const QRect& frame, QWidget* parent = nullptr);

    static int boxHeight() { return kBoxHeight; }
    QString settingsName() const { return m_settingsName; }
    void setSettingsName(const QString& key);
    void setLabelGroupString(const QString& text) { m_labels.setGroupString(text); }
    void setLabelString(const QString& text) { m_labels.setLabelString(text); }
    void setLabelDescriptionString(const QString& text);
    void setBoldString(bool bold) { m_labels.setBold(bold); }
    TLCheckBox* checkbox() const { return m_checkbox; }
    const TLPrefRowLabels& labels() const { return m_labels; }

    void updateState();
    // The click: stores the state under the key; the tool-icon key redraws the active tool's cursor.
    virtual void buttonAction();

private:
    TLCheckBox* m_checkbox;
    TLPrefRowLabels m_labels;
    QString m_settingsName;
};

// A check box whose change renews the layer thumbnails of every open document.
class TLPrefLayerThumbnailsBox : public TLPrefCheckBoxBox {
public:
    using TLPrefCheckBoxBox::TLPrefCheckBoxBox;
    void buttonAction() override;
};

class TLPrefPopupBox : public QWidget {
public:
    explicit TLPrefPopupBox(const QRect& frame, QWidget* parent = nullptr);

    static int boxHeight() { return TLPrefCheckBoxBox::kBoxHeight; }
    QString settingsName() const { return m_settingsName; }
    void setSettingsName(const QString& key);
    void setLabelGroupString(const QString& text) { m_labels.setGroupString(text); }
    void setLabelString(const QString& text) { m_labels.setLabelString(text); }
    void setLabelDescriptionString(const QString& text);
    void setBoldString(bool bold) { m_labels.setBold(bold); }
    float labelWidth() const { return m_labelWidth; }
    void setLabelWidth(float width);
    float buttonWidth() const { return m_buttonWidth; }
    void setButtonWidth(float width);
    TLPopUpButton2* popup() const { return m_popup; }
    const TLPrefRowLabels& labels() const { return m_labels; }

    // The item titles, tagged by position, and the tag shown; the base has none and shows tag 0.
    virtual QStringList items() const { return {}; }
    virtual int indexOfSelectedItem() const { return 0; }
    void updateState();
    virtual void buttonAction() {}

protected:
    // Subclasses call it once their items are known (a constructor cannot reach them virtually).
    void updatePopupItems();

private:
    void layoutViews();

    TLPopUpButton2* m_popup;
    TLPrefRowLabels m_labels;
    QString m_settingsName;
    float m_labelWidth = 0;
    float m_buttonWidth = 0;
};

// Whether a Control-Option drag may change the opacity too (0) or only the brush size (1).
class TLPrefControlOptionDragPopupBox : public TLPrefPopupBox {
public:
    explicit TLPrefControlOptionDragPopupBox(const QRect& frame, QWidget* parent = nullptr);
    QStringList items() const override;
    int indexOfSelectedItem() const override;
    void buttonAction() override;
};

// Lists the smoothing modes; it always shows the first and neither stores nor applies a choice.
class TLPrefSmoothingModePopupBox : public TLPrefPopupBox {
public:
    explicit TLPrefSmoothingModePopupBox(const QRect& frame, QWidget* parent = nullptr);
    QStringList items() const override;
};

// A text field row; only its subclasses, which know what the field holds, can be made.
class TLPrefTextFieldBox : public QWidget {
public:
    static constexpr int kMaxTextfieldSize = 200;

    static int boxHeight() { return TLPrefCheckBoxBox::kBoxHeight; }
    static int maxTextfieldSize() { return kMaxTextfieldSize; }
    TLSimpleTextField* textField() const { return m_textField; }
    void setLabelGroupString(const QString& text) { m_labels.setGroupString(text); }
    void setLabelString(const QString& text) { m_labels.setLabelString(text); }
    void setLabelDescriptionString(const QString& text);
    void setBold(bool bold) { m_labels.setBold(bold); }
    const TLPrefRowLabels& labels() const { return m_labels; }

    // Shows the stored value; the base has no value to show and throws.
    virtual void updateValue();
    // Editing ended (focus lost, Return, the window closing).
    virtual void controlTextDidEndEditing() {}

    // A bare row throws at once: only the subclasses know what the field holds.
    explicit TLPrefTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

protected:
    struct SubclassInit {};
    // Builds the field and captions; the subclass shows its value once its key is set.
    TLPrefTextFieldBox(const QRect& frame, QWidget* parent, SubclassInit);

private:
    TLSimpleTextField* m_textField;
    TLPrefRowLabels m_labels;
};

// A whole number in [minValue, maxValue]: the typed text keeps only its digits, clamped.
class TLPrefGenericTextFieldBox : public TLPrefTextFieldBox {
public:
    explicit TLPrefGenericTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

    QString settingsName() const { return m_settingsName; }
    void setSettingsName(const QString& key);
    qint64 minValue() const { return m_minValue; }
    void setMinValue(qint64 value) { m_minValue = value; }
    qint64 maxValue() const { return m_maxValue; }
    void setMaxValue(qint64 value) { m_maxValue = value; }

    // The digits of the text as one number, saturating at the largest 64-bit value.
    static qint64 extractNumberFromText(const QString& text);
    void updateValue() override;
    void controlTextDidEndEditing() override;
    void valueChanged();

private:
    QString m_settingsName;
    qint64 m_minValue = 0;
    qint64 m_maxValue = 0;
};

// A delay in seconds between 0.0 and 2.0 with one decimal; a comma counts as the decimal point.
class TLPrefEyeDropperTextFieldBox : public TLPrefTextFieldBox {
public:
    explicit TLPrefEyeDropperTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

    QString settingsName() const { return m_settingsName; }
    void setSettingsName(const QString& key);

    // The text with commas made points and everything but digits, spaces, points and minus signs removed.
    static QString extractNumberFromText(const QString& text);
    void updateValue() override;
    void controlTextDidEndEditing() override;
    void valueChanged();

private:
    QString m_settingsName;
};
