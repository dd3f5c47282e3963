#pragma once
// The row of a bit set: a caption line, then one bit check box per bit the property can hold
// alone, each followed by its option's name. The check boxes flow from left to right under the
// caption, a new line under the last when the next one does not fit, so the row is as tall as its
// lines. A click on the name ticks its box: the box spans the name, which lets the mouse through.

#include "ui/controls/TLControlBox.h"

#include <QList>
#include <QString>

class TavProperty;
class TLBitmaskCheckBox;

class TLBitmaskCheckBoxBox : public TLControlBox {
public:
    // The top line, which holds the caption; the end of it is left free for a button of the
    // row's owner.
    static constexpr int kCaptionLineHeight = 24;
    static constexpr int kCaptionLineEnd = 30;

    // One bit of the row: its position in the option list and its name.
    struct Option {
        qint32 index = 0;
        QString name;
    };

    // The bits a property offers: the options of its list whose number it accepts on its own.
    static QList<Option> offeredOptionsOfProperty(const TavProperty& property);

    // A row of the width for the options, its height that of the lines they take.
    TLBitmaskCheckBoxBox(int width, const QList<Option>& options, QWidget* parent = nullptr);

    const QList<TLBitmaskCheckBox*>& checkboxes() const { return m_checkboxes; }

private:
    QList<TLBitmaskCheckBox*> m_checkboxes;
};
