// The value buttons bound to an object slot through the set's binding walk, inside their box: the
// gradient box's button pictures the slot's gradient and follows changes of gradients.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/presets/TavPresetItem.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLGradientButtonBox.h"

using namespace controlstest;

namespace {

// The red channel of the picture's first column.
int firstRed(const TLGradientButton& button) { return button.shownImage().bitmap().pixelColor(0, 0).red(); }

}  // namespace

TEST_F(BoundControlTest, AGradientButtonInItsBoxPicturesTheSlotsGradientAndFollowsGradientChanges)
{
    auto* box = new TLGradientButtonBox(QRect(0, 0, 250, 60), &window);
    box->setPropertyName(QStringLiteral("colorItem"));
    TLGradientButton* button = box->button();
    owner->colorItem = TavGradientPresetItem::createWithColor1AndColor2(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0),
                                                                        TavColorPresetItem::whiteColor());
    set->configureObjectView(&window);
    EXPECT_EQ(button->slotObjectName(), QStringLiteral("colorItem"));
    EXPECT_EQ(button->properties(), set);
    EXPECT_TRUE(button->text().isEmpty()) << "a picture, not the name";
    EXPECT_GT(firstRed(*button), 240);

    // The slot's owner replaces the gradient and the new one announces a change of its own.
    const auto dark = TavGradientPresetItem::defaultGradient();
    owner->colorItem = dark;
    dark->setName(QStringLiteral("Night"));
    EXPECT_LT(firstRed(*button), 15);

    owner->colorItem = nullptr;
    button->updateGradient();
    EXPECT_TRUE(button->shownImage().isNull());
}
