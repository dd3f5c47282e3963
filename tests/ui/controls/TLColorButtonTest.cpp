// The colour button of an object slot: its swatch, the black colour it puts into an empty slot,
// which announced changes repaint it, and the shared editor a plain button opens.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/presets/TavPresetItem.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLEditorOpeners.h"

using namespace controlstest;

namespace {

// The tests bind a colour box to the owner's colorItem slot with configureObjectView and then read
// the button's swatch. Colours reach the swatch by three paths: an edit of the bound item's
// properties, a posted change notification whose key is accepted, and a new object given through
// colorObjectChanged. The slot can also be assigned directly, which announces nothing, and the
// repaint test uses that to tell a stale swatch from a fresh one.
class ColorButtonTest : public BoundControlTest {
protected:
    void SetUp() override
    {
        BoundControlTest::SetUp();
        box = new TLColorButtonBox(QRect(0, 0, 250, 40), &window);
        box->setPropertyName(QStringLiteral("colorItem"));
        button = box->button();
    }
    void TearDown() override
    {
        // The opener is shared beyond one test and the last test's lambda captures a local vector
        // by reference, so it must not stay installed.
        TLColorEditors::installSharedEditor({});
        BoundControlTest::TearDown();
    }
    std::shared_ptr<TavColorPresetItem> boundColor() const { return std::dynamic_pointer_cast<TavColorPresetItem>(owner->colorItem); }

    TLColorButtonBox* box = nullptr;
    TLColorButton* button = nullptr;
};

TEST_F(ColorButtonTest, AnEmptySlotGetsABlackColourAndTheButtonShowsItsColour)
{
    EXPECT_EQ(button->toolTip(), QStringLiteral("Color"));
    EXPECT_TRUE(button->modalEditor()) << "the box asks for a modal editor";
    set->configureObjectView(&window);
    ASSERT_NE(boundColor(), nullptr);
    EXPECT_EQ(boundColor()->color(), TavColor(0, 0, 0, 1));
    EXPECT_EQ(button->shownColor(), QColor(0, 0, 0));
    EXPECT_EQ(button->text(), QString()) << "a swatch, not the item's name";

    // The item was black, so raising red alone to 1 must give pure red.
    boundColor()->properties()->setFloatForKey(1, QStringLiteral("red"));
    EXPECT_EQ(button->shownColor(), QColor(255, 0, 0)) << "an edit of the bound colour repaints it";
}

TEST_F(ColorButtonTest, ReplacedColourObjectsRepaintByKeyAndOtherColoursEditsDoNot)
{
    owner->colorItem = TavColorPresetItem::createWithRedGreenBlue(0, 0, 1);
    set->configureObjectView(&window);
    ASSERT_EQ(button->shownColor(), QColor(0, 0, 255));

    const auto other = TavColorPresetItem::createWithRedGreenBlue(0, 1, 0);
    // Direct assignment tells the button nothing: the slot now holds yellow while the swatch still
    // shows blue. Blue after the next edit therefore means that no repaint took place.
    owner->colorItem = TavColorPresetItem::createWithRedGreenBlue(1, 1, 0);
    other->properties()->setFloatForKey(0.5, QStringLiteral("green"));
    EXPECT_EQ(button->shownColor(), QColor(0, 0, 255)) << "an unrelated colour's edit";

    struct Case {
        const char* key;
        bool repaints;
    };
    // The names that must not match include near misses: "colors" adds a letter to "color", and
    // "Color" differs from it by case alone.
    const Case cases[] = {{"persColor2", true}, {"color", true}, {"color2", true}, {"activeHandleColorItem", true}, {"guidelinesColor", true},
                          {"brush", false},     {"colors", false}, {"Color", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Black is painted first so that each case starts from a known swatch. An accepted key
        // makes the button read its slot and turn yellow; otherwise it stays black. The posting
        // item's own green never shows.
        button->updateColorFromColorItem(*TavColorPresetItem::blackColor());
        // Posted by another item: the key alone decides.
        TavNotificationCenter::defaultCenter()->postNotification(TavNotification(
            TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), 1}, {QStringLiteral("key"), QString::fromLatin1(c.key)},
                                                {QStringLiteral("presetItem"), QVariant::fromValue(std::shared_ptr<TavPresetItem>(other))}}));
        EXPECT_EQ(button->shownColor(), c.repaints ? QColor(255, 255, 0) : QColor(0, 0, 0));
    }
}

TEST_F(ColorButtonTest, APlainButtonOpensTheSharedEditorOnItsColourAsItsDelegate)
{
    std::vector<std::pair<TLColorEditorDelegate*, std::shared_ptr<TavColorPresetItem>>> shown;
    // Calls are collected in a vector, so the size check also shows that one click opens the
    // editor once.
    TLColorEditors::installSharedEditor([&](TLColorEditorDelegate* delegate, const std::shared_ptr<TavColorPresetItem>& color) { shown.emplace_back(delegate, color); });
    // The box made its button modal, so the flag is cleared to send the click to the shared
    // editor.
    button->setModalEditor(false);
    set->configureObjectView(&window);
    button->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, button);
    EXPECT_EQ(shown[0].second, boundColor());

    // The editor's answers: a new object goes into the slot.
    const auto picked = TavColorPresetItem::createWithRedGreenBlue(0, 1, 1);
    // The slot must hold the picked object itself, not an equal colour, and the swatch must follow
    // without a separate notification from the test.
    button->colorObjectChanged(picked);
    EXPECT_EQ(owner->colorItem, picked);
    EXPECT_EQ(button->shownColor(), QColor(0, 255, 255));
}

}  // namespace
