#pragma once
// The rows of the windows that list a property set's parameters: one box per parameter key, named
// after it so that the set's binding walk (configureView) binds it, and one per object slot whose
// object has a value button. The box's kind follows the property: bit check boxes for a bit set, a
// pop-up for any other option list, a check box for a switch, else a slider beside a number field.

#include <QString>

#include <memory>

class QWidget;
class TavProperty;
class TavPropertyObject;
class TLControlBox;

namespace propertyrows {

// The box of one parameter, of the width, captioned with the property's title.
TLControlBox* makeBoxForProperty(const QString& key, const TavProperty& property, int width, QWidget* parent);
// The box of one object slot holding the object; none for a kind without a value button.
TLControlBox* makeBoxForObject(const QString& slotName, const std::shared_ptr<TavPropertyObject>& object, int width, QWidget* parent);

}  // namespace propertyrows
