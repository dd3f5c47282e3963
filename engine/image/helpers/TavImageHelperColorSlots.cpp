// The helper colour setters, which report the change of their slot, and the reset
// values of the helper colours.

#include "engine/image/helpers/TavImageHelpers.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"

namespace {

// The field is a reference to the slot itself, and it is filled before the report so that an
// observer reading the slot during objectChanged finds the new colour. The old colour is not
// compared, so setting the same colour again reports again. A null colour empties the slot, and
// the getter then makes the default afresh.
void storeAndReport(TavImage3& image, std::shared_ptr<TavPropertyObject>& field, std::shared_ptr<TavPropertyObject> color,
                    const QString& slot)
{
    field = std::move(color);
    image.objectChanged(slot);
}

// A reset value is made like the helper colour it belongs to: same red, green and blue.
template <class HelperColorSpec>
std::shared_ptr<TavPropertyObject> madeOnFirstUse(std::shared_ptr<TavPropertyObject>& field, const HelperColorSpec& like)
{
    // Only an empty field is filled, so later calls hand out the same object until a default
    // setter replaces it. After a setter stored null, the next call makes the colour again.
    if (!field) field = TavHelperColors::factory().colorWithRedGreenBlue(like.red, like.green, like.blue);
    return field;
}

}  // namespace

void TavImageHelpers::setPersColor1(std::shared_ptr<TavPropertyObject> color)
{
    // The reported name is "persColor1", while the dictionary form of the same slot uses the key
    // "persColor".
    storeAndReport(m_image, m_persColor1, std::move(color), QStringLiteral("persColor1"));
}

void TavImageHelpers::setPersColor2(std::shared_ptr<TavPropertyObject> color)
{
    storeAndReport(m_image, m_persColor2, std::move(color), QStringLiteral("persColor2"));
}

void TavImageHelpers::setPersColor3(std::shared_ptr<TavPropertyObject> color)
{
    storeAndReport(m_image, m_persColor3, std::move(color), QStringLiteral("persColor3"));
}

void TavImageHelpers::setGridColor1(std::shared_ptr<TavPropertyObject> color)
{
    storeAndReport(m_image, m_gridColor1, std::move(color), QStringLiteral("gridColor1"));
}

void TavImageHelpers::setGridColor2(std::shared_ptr<TavPropertyObject> color)
{
    storeAndReport(m_image, m_gridColor2, std::move(color), QStringLiteral("gridColor2"));
}

void TavImageHelpers::setGuidelinesColor(std::shared_ptr<TavPropertyObject> color)
{
    storeAndReport(m_image, m_guidelinesColor, std::move(color), QStringLiteral("guidelinesColor"));
}

// The indexes follow the order of helperColors(): 0 is the first perspective colour, 3 and 4 are
// the grid colours, 5 is the guide colour. One reset value is enough for perspective because
// entries 0 to 2 are all 0.7 grey.
std::shared_ptr<TavPropertyObject> TavImageHelpers::defaultPersColor() { return madeOnFirstUse(m_defaultPersColor, helperColors()[0]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::defaultGridColor1() { return madeOnFirstUse(m_defaultGridColor1, helperColors()[3]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::defaultGridColor2() { return madeOnFirstUse(m_defaultGridColor2, helperColors()[4]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::defaultGuidelinesColor() { return madeOnFirstUse(m_defaultGuidelinesColor, helperColors()[5]); }
