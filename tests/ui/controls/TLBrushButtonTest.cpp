// The brush button of an object slot: the default brush it puts into an empty slot, the
// thumbnail it follows, and the shared brush editor its click opens on the slot's own brush.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/properties/TavProperties.h"
#include "ui/controls/TLBrushButton.h"
#include "ui/controls/TLBrushButtonBox.h"
#include "ui/controls/TLEditorOpeners.h"

using namespace controlstest;

namespace brush_button_test {

// The tests bind a brush box to the owner's brush slot and compare the two ends, the object in the
// slot and what the button shows or passes on. configureObjectView does the binding, so whatever a
// test puts into the slot before that call is what the button finds. A click passes the button, as
// delegate, and the slot's brush to the installed opener; the delegate's brushObjectChanged
// carries a picked brush back into the slot.
class BrushButtonTest : public BoundControlTest {
protected:
    void SetUp() override
    {
        BoundControlTest::SetUp();
        box = new TLBrushButtonBox(QRect(0, 0, 250, 60), &window);
        // The name is set here, ahead of the configureObjectView call in the tests, which binds by
        // this key.
        box->setPropertyName(QStringLiteral("brush"));
        button = box->button();
    }
    void TearDown() override
    {
        // The opener is shared beyond one test and the lambda installed below captures locals by
        // reference, so it is replaced by an empty function once the test is over.
        TLBrushEditors::installSharedEditor({});
        BoundControlTest::TearDown();
    }
    // Null for an empty slot and also for an object of another type.
    std::shared_ptr<TavBrushPresetItem> slotBrush() const { return std::dynamic_pointer_cast<TavBrushPresetItem>(owner->brush); }

    TLBrushButtonBox* box = nullptr;
    TLBrushButton* button = nullptr;
};

TEST_F(BrushButtonTest, AnEmptySlotGetsTheDefaultBrushAndTheButtonShowsItsTipThumbnail)
{
    EXPECT_EQ(button->toolTip(), QStringLiteral("Click to open Brushes Editor"));
    set->configureObjectView(&window);
    const auto brush = slotBrush();
    ASSERT_NE(brush, nullptr) << "the default brush went into the slot";
    EXPECT_EQ(brush->stamp()->type(), TavBrushPresetItem::defaultBrush()->stamp()->type());
    ASSERT_FALSE(button->shownThumbnail().isNull());
    EXPECT_EQ(button->shownThumbnail().sizeInPoints(), QSizeF(button->size()));

    // A cache key identifies a bitmap's contents, so a changed key shows that a new thumbnail was
    // drawn without comparing pixels.
    const qint64 before = button->shownThumbnail().bitmap().cacheKey();
    brush->stamp()->properties()->setFloatForKey(3, QStringLiteral("diameter"));
    EXPECT_NE(button->shownThumbnail().bitmap().cacheKey(), before) << "a tip edit redraws the thumbnail";
}

TEST_F(BrushButtonTest, AClickOpensTheSharedEditorOnTheSlotsOwnBrushAndAPickedBrushGoesIntoTheSlot)
{
    // The slot is filled before binding, so no default brush replaces this one and the pointers
    // can be compared below.
    const auto held = TavBrushPresetItem::defaultBrush();
    owner->brush = held;
    set->configureObjectView(&window);

    TLBrushEditorDelegate* shownDelegate = nullptr;
    std::shared_ptr<TavBrushPresetItem> shownBrush;
    TLBrushEditors::installSharedEditor([&](TLBrushEditorDelegate* delegate, const std::shared_ptr<TavBrushPresetItem>& brush) {
        shownDelegate = delegate;
        shownBrush = brush;
    });
    button->click();
    EXPECT_EQ(shownDelegate, static_cast<TLBrushEditorDelegate*>(button));
    EXPECT_EQ(shownBrush, held) << "the object itself, so the editor's edits are live in the slot";

    const auto picked = TavBrushPresetItem::createWithCircleStamp();
    // The call goes through the pointer the opener received, the same way an editor would answer.
    shownDelegate->brushObjectChanged(picked);
    EXPECT_EQ(slotBrush(), picked);
}

}  // namespace brush_button_test
