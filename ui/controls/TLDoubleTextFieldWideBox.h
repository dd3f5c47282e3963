#pragma once
// A caption and two numeric fields separated by a comma, for a pair of properties (a position, a
// size).

#include "ui/controls/TLControlBox.h"

class TLTextField;

class TLDoubleTextFieldWideBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLDoubleTextFieldWideBox(const QRect& frame, QWidget* parent = nullptr);

    // Keeps the name of the second property and gives it to the second field.
    void setProperty2Name(const QString& name);
    const QString& property2Name() const { return m_property2Name; }
    TLTextField* textField() const { return m_textField; }
    TLTextField* textField2() const { return m_textField2; }

private:
    void commonInit();

    QString m_property2Name;
    TLTextField* m_textField = nullptr;
    TLTextField* m_textField2 = nullptr;
};
