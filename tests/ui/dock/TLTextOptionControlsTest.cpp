// The text tool's option controls bound to a text tool as its bar binds them, against the fonts
// the install list brings (DejaVu Sans with bold and oblique faces; DejaVu Math TeX Gyre with one
// regular face).

#include "engine/properties/TavProperties.h"
#include "engine/text/TavFontManager.h"
#include "engine/tools/TavTextTool.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSegmentControl.h"
#include "ui/dock/TLFontFamiliesPopUpButton.h"
#include "ui/dock/TLFontStyleSegmentControl.h"
#include "ui/dock/TLFontTypeFacePopUpButton.h"
#include "ui/dock/TLSuperscriptSegmentControlBox.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kOneFace = QStringLiteral("DejaVu Math TeX Gyre");

// The one shared catalogue, not a copy for the test: the names expected below come from it, and
// refresh() on it reaches the controls that are alive at that moment.
TavFontManager& catalogue() { return TavFontManager::sharedInstance(); }

class TextOptionControlsTest : public ::testing::Test {
protected:
    // The family goes in before the typeface, so each test starts from the upright, regular face
    // of a family that also has bold and oblique ones.
    TextOptionControlsTest()
    {
        tool->setFontFamily(kSans);
        tool->setFontTypeface(QStringLiteral("Book"));
    }
    // A press in the middle of the segment, as the user gives it.
    static void clickSegment(TLSegmentedControl& control, int segment)
    {
        // The press assumes segments of equal width. With 90 points and three segments a slice is
        // 30, so segment 1 is pressed at int(30 * 1.5) = 45.
        const double slice = double(control.width()) / control.segmentCount();
        QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(int(slice * (segment + 0.5)), control.height() / 2));
    }
    static QStringList titles(const TLPopUpButton2& popUp)
    {
        // Keeps the menu's order, so comparing the result with a sorted list checks the order as
        // well as the names.
        QStringList list;
        for (const QAction* item : popUp.itemArray()) list << item->text();
        return list;
    }
    QString typeface() const { return tool->fontTypeface(); }

    // Declared before the bar and so destroyed after it. The controls are locals of the test body
    // and go first of all, which takes them out of the bar's children before the bar would delete
    // them.
    std::shared_ptr<TavTextTool> tool = TavPresetItem::create<TavTextTool>();
    QWidget bar;
};

}  // namespace

TEST_F(TextOptionControlsTest, StyleTogglesAreEnabledByTheFamilysTraits)
{
    TLFontStyleSegmentControl style(&bar);
    EXPECT_EQ(style.toolTip(), "Text Style");
    EXPECT_EQ(style.toolTipForSegment(0), "Bold");
    EXPECT_EQ(style.toolTipForSegment(2), "Underlined");
    // Underline is disabled here too, although it needs no typeface: until the control has
    // properties, a press would have nowhere to write.
    for (int segment = 0; segment < 3; ++segment) EXPECT_FALSE(style.isEnabledForSegment(segment)) << "before it is bound";
    style.configureWithUnderlinePropertyNameTypefaceObjectNameProperties(TavTextTool::kFontUnderlineKey, TavTextTool::kFontTypefaceKey,
                                                                          tool->properties());
    const struct {
        QString family;
        bool bold, italic;
    } cases[] = {{kSans, true, true}, {kOneFace, false, false}, {QString(), false, false}};
    // A family with one face has no bold or oblique sibling to move to, and an empty name has no
    // faces at all. Underline is a value of its own and stays enabled in each case.
    for (const auto& c : cases) {
        style.updateFromFontFamily(c.family);
        EXPECT_EQ(style.isEnabledForSegment(TLFontStyleSegmentControl::kBold), c.bold) << c.family.toStdString();
        EXPECT_EQ(style.isEnabledForSegment(TLFontStyleSegmentControl::kItalic), c.italic) << c.family.toStdString();
        EXPECT_TRUE(style.isEnabledForSegment(TLFontStyleSegmentControl::kUnderline)) << c.family.toStdString();
    }
}

TEST_F(TextOptionControlsTest, BoldAndItalicMoveBetweenSiblingTypefacesAndUnderlineWritesItsValue)
{
    TLFontStyleSegmentControl style(&bar);
    // The size is fixed before the segment widths are worked out, so that the three segments are
    // 30 wide and the presses at x 15, 45 and 75 land in their middles.
    style.setFixedSize(90, 24);
    style.updateSegmentWidths();
    style.configureWithUnderlinePropertyNameTypefaceObjectNameProperties(TavTextTool::kFontUnderlineKey, TavTextTool::kFontTypefaceKey,
                                                                          tool->properties());
    style.updateFromFontFamily(kSans);

    clickSegment(style, TLFontStyleSegmentControl::kBold);
    // The first check ties the control to the catalogue's own lookup, the second pins the name
    // that lookup must give for this family.
    EXPECT_EQ(typeface(), catalogue().boldTypefaceNameForFamilyNameAndTypefaceName(kSans, QStringLiteral("Book")));
    EXPECT_EQ(typeface(), "Bold");
    // Each press turns one trait and keeps the other, so the four presses go Book, Bold, Bold
    // Oblique, Oblique and back to Book.
    clickSegment(style, TLFontStyleSegmentControl::kItalic);
    EXPECT_EQ(typeface(), "Bold Oblique");
    clickSegment(style, TLFontStyleSegmentControl::kBold);
    EXPECT_EQ(typeface(), "Oblique");
    clickSegment(style, TLFontStyleSegmentControl::kItalic);
    EXPECT_EQ(typeface(), "Book");

    clickSegment(style, TLFontStyleSegmentControl::kUnderline);
    // Underline has its own slot, which a press switches between 1 and 0 while the typeface is
    // left alone.
    EXPECT_EQ(tool->properties()->integerForKey(TavTextTool::kFontUnderlineKey), 1);
    clickSegment(style, TLFontStyleSegmentControl::kUnderline);
    EXPECT_EQ(tool->properties()->integerForKey(TavTextTool::kFontUnderlineKey), 0);

    // The toggles show the slot's typeface.
    tool->setFontTypeface(QStringLiteral("Bold Oblique"));
    tool->properties()->setIntegerForKey(1, TavTextTool::kFontUnderlineKey);
    // The control is asked to read both slots again, and all three segments must light from the
    // values alone, with no press.
    style.updateSelectedItems();
    for (int segment = 0; segment < 3; ++segment) EXPECT_TRUE(style.isSelectedForSegment(segment)) << segment;
}

TEST_F(TextOptionControlsTest, PopUpsListTheCatalogueInEachFontsOwnFace)
{
    TLFontFamiliesPopUpButton families(&bar);
    // Both pop-ups are children of the bar and have their property names before the bar is handed
    // to configureObjectView, which binds them by those names.
    families.setPropertyName(TavTextTool::kFontFamilyKey);
    TLFontTypeFacePopUpButton typefaces(&bar);
    typefaces.setPropertyName(TavTextTool::kFontTypefaceKey);
    tool->properties()->configureObjectView(&bar);

    EXPECT_EQ(titles(families), catalogue().sortedFamilyNames());
    // Nothing was chosen in the menu, so this title can only come from the tool's slot.
    EXPECT_EQ(families.titleOfSelectedItem(), kSans);
    const QAction* sansItem = families.itemWithTitle(kSans);
    EXPECT_EQ(sansItem->font().family(), kSans);
    EXPECT_EQ(sansItem->font().pointSizeF(), TLFontFamiliesPopUpButton::kItemFontSize);

    // Without a family the typeface pop-up is empty and disabled.
    typefaces.updateFromFontFamily(QString());
    EXPECT_EQ(typefaces.numberOfItems(), 0);
    EXPECT_FALSE(typefaces.isEnabled());
    typefaces.updateFromFontFamily(kSans);
    EXPECT_TRUE(typefaces.isEnabled());
    EXPECT_EQ(titles(typefaces), catalogue().sortedTypefaceNamesForFamilyName(kSans));
    const QAction* bold = typefaces.itemWithTitle(QStringLiteral("Bold"));
    EXPECT_EQ(bold->font().family(), kSans);
    EXPECT_EQ(bold->font().styleName(), "Bold");
    EXPECT_EQ(bold->font().pointSizeF(), TLFontTypeFacePopUpButton::kItemFontSize);
    // The same family again keeps the items it has.
    const QList<QAction*> items = typefaces.itemArray();
    typefaces.updateFromFontFamily(kSans);
    // This compares the QAction pointers, so a list built anew with the same titles would fail.
    EXPECT_EQ(typefaces.itemArray(), items);

    // Choosing writes the slot.
    families.itemWithTitle(kSerif)->trigger();
    // trigger() fires the item as a user's choice does, without opening the menu.
    EXPECT_EQ(tool->fontFamily(), kSerif);
}

TEST_F(TextOptionControlsTest, ACatalogueReloadListsAgainAndSelectsTheCurrentValuesOrTheFirstItem)
{
    TLFontFamiliesPopUpButton families(&bar);
    families.setPropertyName(TavTextTool::kFontFamilyKey);
    TLFontTypeFacePopUpButton typefaces(&bar);
    typefaces.setPropertyName(TavTextTool::kFontTypefaceKey);
    TLFontStyleSegmentControl style(&bar);
    tool->properties()->configureObjectView(&bar);
    // The style control works on two slots, underline and typeface, so it is bound by its own call
    // and not through the bar's view.
    style.configureWithUnderlinePropertyNameTypefaceObjectNameProperties(TavTextTool::kFontUnderlineKey, TavTextTool::kFontTypefaceKey,
                                                                          tool->properties());
    // An oblique face the serif family lacks (it has italics).
    tool->setFontTypeface(QStringLiteral("Oblique"));
    // The pop-up now lists the serif faces while the tool still holds the sans family and
    // "Oblique", so the slot names a typeface that the list does not have.
    typefaces.updateFromFontFamily(kSerif);
    style.updateFromFontFamily(kSans);
    const QList<QAction*> familyItems = families.itemArray();
    const QList<QAction*> typefaceItems = typefaces.itemArray();
    // With the selection cleared, the family shown after the reload must have been looked up again
    // from the slot.
    families.selectItem(nullptr);

    catalogue().refresh();
    // Differing pointers show that the items were rebuilt, although the titles are the same.
    EXPECT_NE(families.itemArray(), familyItems);
    EXPECT_EQ(titles(families), catalogue().sortedFamilyNames());
    EXPECT_EQ(families.titleOfSelectedItem(), kSans);
    EXPECT_NE(typefaces.itemArray(), typefaceItems);
    // "Oblique" is not among the serif faces, so the selection falls back to the first item
    // instead of staying empty.
    EXPECT_EQ(typefaces.indexOfSelectedItem(), 0);
    EXPECT_TRUE(style.isSelectedForSegment(TLFontStyleSegmentControl::kItalic));
    EXPECT_FALSE(style.isSelectedForSegment(TLFontStyleSegmentControl::kBold));
}

TEST_F(TextOptionControlsTest, SuperscriptBoxKeepsAtMostOneToggleOn)
{
    TLSuperscriptSegmentControlBox box(QRect(0, 0, 300, 30), &bar);
    box.setLabelString(QStringLiteral("Position"));
    // Measured from the box's bottom edge: the caption at (0, 7, 150, 16), the toggles at
    // (168, 4, 90, 18).
    EXPECT_EQ(box.label()->geometry(), QRect(0, 30 - 7 - 16, 150, 16));
    // Qt counts y down from the top, so an offset b from the bottom and a height h become 30 - b -
    // h, here 30 - 4 - 18 = 8.
    EXPECT_EQ(box.segment()->geometry(), QRect(168, 30 - 4 - 18, 90, 18));
    EXPECT_EQ(box.label()->stringValue(), "Position");
    box.configureWithSuperscriptPropertyNameProperties(TavTextTool::kTextSuperscriptKey, tool->properties());
    TLSegmentControl& toggles = *box.segment();
    const auto value = [&] { return tool->properties()->integerForKey(TavTextTool::kTextSuperscriptKey); };
    // The presses build on each other: subscript gives -1, superscript replaces it with 1, and
    // superscript pressed again while lit goes back to 0 with both toggles off.
    const struct {
        int segment;
        int value;
        bool superscriptOn, subscriptOn;
    } presses[] = {
        {TLSuperscriptSegmentControlBox::kSubscript, -1, false, true},
        {TLSuperscriptSegmentControlBox::kSuperscript, 1, true, false},
        {TLSuperscriptSegmentControlBox::kSuperscript, 0, false, false},
    };
    for (const auto& press : presses) {
        clickSegment(toggles, press.segment);
        EXPECT_EQ(value(), press.value);
        EXPECT_EQ(toggles.isSelectedForSegment(0), press.superscriptOn);
        EXPECT_EQ(toggles.isSelectedForSegment(1), press.subscriptOn);
    }
    // The toggles follow the value set elsewhere.
    tool->properties()->setIntegerForKey(-1, TavTextTool::kTextSuperscriptKey);
    // No call asks the box to update: a write to the bound slot is enough to light the subscript
    // toggle.
    EXPECT_TRUE(toggles.isSelectedForSegment(1));
}
