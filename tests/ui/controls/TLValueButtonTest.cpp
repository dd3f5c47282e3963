// The value buttons bound to an object slot through the set's binding walk, inside their box: they
// show the name of the slot's item and follow the slot's announced changes.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/presets/TavPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLGradientButtonBox.h"

using namespace controlstest;

namespace {

void announceSlotChange(const QString& slot)
{
    TavNotificationCenter::defaultCenter()->postNotification(
        TavNotification(TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), 1}, {QStringLiteral("key"), slot}}));
}

}  // namespace

TEST_F(BoundControlTest, AValueButtonInItsBoxShowsTheNameOfTheSlotsItemAndFollowsTheSlot)
{
    auto* box = new TLGradientButtonBox(QRect(0, 0, 250, 60), &window);
    box->setPropertyName(QStringLiteral("colorItem"));
    TLGradientButton* button = box->button();
    owner->colorItem = TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("dusk"), QStringLiteral("Dusk"), 1);
    set->configureObjectView(&window);
    EXPECT_EQ(button->slotObjectName(), QStringLiteral("colorItem"));
    EXPECT_EQ(button->properties(), set);
    EXPECT_EQ(button->text(), QStringLiteral("Dusk"));

    owner->colorItem = TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("dawn"), QStringLiteral("Dawn"), 2);
    announceSlotChange(QStringLiteral("brush"));
    EXPECT_EQ(button->text(), QStringLiteral("Dusk"));
    announceSlotChange(QStringLiteral("colorItem"));
    EXPECT_EQ(button->text(), QStringLiteral("Dawn"));

    owner->colorItem = nullptr;
    announceSlotChange(QStringLiteral("colorItem"));
    EXPECT_EQ(button->text(), QString());
}
