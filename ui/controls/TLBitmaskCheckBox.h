#pragma once
// A check box for one bit of an integer property whose option list names the bits: it is on when
// the value has its option's bit. Ticking adds the bit and clearing removes it when the property
// allows the result; otherwise the option alone when allowed; otherwise nothing changes. A
// property without a list of allowed values never changes. The value is a signed byte where it
// travels, so only the values 0 to 127 are written.

#include "ui/controls/TLCheckBox.h"

#include <memory>

class TavPresetKeyNumberItem;

class TLBitmaskCheckBox : public TLCheckBox {
public:
    explicit TLBitmaskCheckBox(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    // The position of the box's option in the property's option list, set by the layout.
    qint32 index() const { return m_index; }
    void setIndex(qint32 index) { m_index = index; }

    // The option at index of the list's current group; none without a list or past its end.
    std::shared_ptr<TavPresetKeyNumberItem> itemFromProperty(const TavProperty& property) const;
    bool stateFromProperty(const TavProperty& property) const override;
    int valueFromStateProperty(bool on, const TavProperty& property) const override;

protected:
    void writeValue(int value, TavProperties& set, const QString& key) override;

private:
    qint32 m_index = 0;
};
