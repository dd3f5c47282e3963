/*
 * Chooses a control box for each parameter or object slot, then names and captions it. The two
 * make functions return boxes of the given width that belong to the given parent; alignCaptions is
 * for afterwards, once a column's boxes all have their captions.
 */
#include "ui/dialogs/TLPropertyRows.h"

#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "ui/controls/TLBitmaskCheckBoxBox.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLColorButtonWideBox.h"
#include "ui/controls/TLGradientButtonWideBox.h"
#include "ui/controls/TLPatternButtonBox.h"
#include "ui/controls/TLPopUpButtonWideBox.h"
#include "ui/controls/TLSliderTextFieldWideBox.h"
#include "ui/dialogs/TLBoundControls.h"

#include <algorithm>

namespace propertyrows {
namespace {
// Box must offer kBoxHeight and a constructor taking a frame and a parent. The box starts at 0, 0,
// so placing it is left to the caller.
template <class Box>
Box* makeBox(int width, QWidget* parent)
{
    return new Box(QRect(0, 0, width, int(Box::kBoxHeight)), parent);
}
}  // namespace

TLControlBox* makeBoxForProperty(const QString& key, const TavProperty& property, int width, QWidget* parent, const char* table)
{
    // The order of the tests matters: a bit set also has a dataObj and would end as a pop-up if
    // that were tested first. The slider takes whatever is left, so this function always returns a
    // box.
    TLControlBox* box = nullptr;
    // An option list whose property names the values it accepts is a bit set: any mix of the
    // bits it allows is chosen bit by bit, which a pop-up of single options cannot do.
    if (property.dataObj() && !property.availableValues().isEmpty())
        box = new TLBitmaskCheckBoxBox(width, TLBitmaskCheckBoxBox::offeredOptionsOfProperty(property), parent);
    else if (property.dataObj())
        box = makeBox<TLPopUpButtonWideBox>(width, parent);
    else if (boundcontrol::isSwitch(property))
        box = makeBox<TLCheckBoxWideBox>(width, parent);
    else
        box = makeBox<TLSliderTextFieldWideBox>(width, parent);
    box->setPropertyName(key);
    box->setLabelString(TavLocalization::tr(table, property.title()));
    return box;
}

TLControlBox* makeBoxForObject(const QString& slotName, const std::shared_ptr<TavPropertyObject>& object, int width, QWidget* parent,
                               const char* table)
{
    TLControlBox* box = nullptr;
    if (std::dynamic_pointer_cast<TavColorPresetItem>(object))
        box = makeBox<TLColorButtonWideBox>(width, parent);
    else if (std::dynamic_pointer_cast<TavGradientPresetItem>(object))
        box = makeBox<TLGradientButtonWideBox>(width, parent);
    else if (std::dynamic_pointer_cast<TavImagePresetItem>(object))
        box = makeBox<TLPatternButtonBox>(width, parent);
    // A null object fails all three casts as well and ends here, so callers must expect a null
    // result.
    if (!box) return nullptr;
    box->setPropertyName(slotName);
    box->setLabelString(TavLocalization::tr(table, slotName));
    return box;
}

void alignCaptions(const QList<TLControlBox*>& rows)
{
    // Two passes, because the widest caption is known only after all have been measured: widths of
    // 40, 72 and 55 all become 72. An empty list changes nothing.
    int widest = 0;
    for (const TLControlBox* row : rows) widest = std::max(widest, row->captionContentWidth());
    for (TLControlBox* row : rows) row->widenCaptionTo(widest);
}

}  // namespace propertyrows
