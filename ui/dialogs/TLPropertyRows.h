#pragma once
// The rows of the windows that list a property set's parameters: one box per parameter key, named
// after it so that the set's binding walk (configureView) binds it, and one per object slot whose
// object has a value button. The box's kind follows the property: bit check boxes for a bit set, a
// pop-up for any other option list, a check box for a switch, else a slider beside a number field.
// Captions are the human titles the window's string table gives the property titles and slot names.

#include <QList>
#include <QString>

#include <memory>

class QWidget;
class TavProperty;
class TavPropertyObject;
class TLControlBox;

namespace propertyrows {

// The box of one parameter, of the width, captioned with the property's title in the table.
TLControlBox* makeBoxForProperty(const QString& key, const TavProperty& property, int width, QWidget* parent, const char* table);
// The box of one object slot holding the object, captioned with the slot's name in the table;
// none for a kind without a value button.
TLControlBox* makeBoxForObject(const QString& slotName, const std::shared_ptr<TavPropertyObject>& object, int width, QWidget* parent,
                               const char* table);
// The rows of one column start their controls at one x: every caption takes the widest text.
void alignCaptions(const QList<TLControlBox*>& rows);

}  // namespace propertyrows
