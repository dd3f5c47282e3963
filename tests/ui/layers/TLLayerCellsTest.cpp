// The cells of the layers list, each built and laid out alone: margins, badges, the eye and the
// group arrow, the rename field and the row's selection.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "platform/TavException.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/layers/TLClippingMaskCell.h"
#include "ui/controls/TLLayersTextField.h"
#include "ui/controls/TLLayersTextFieldDelegate.h"
#include "ui/layers/TLLayersTreeViewCell.h"
#include "ui/layers/TLLayersTreeViewGroupCell.h"
#include "ui/layers/TLLayersTreeViewGroupCellDelegate.h"
#include "ui/layers/TLLayersTreeViewRow.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"
#include "util/TavResources.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds single cells without the list around them, feeds them a row's state through the
// updateLayout calls and reads back margins, badge pictures and button icons. Clicks are sent as
// real mouse events, and recording delegates keep what the cells report, in order. Expected
// pictures go through the same pixmap or icon conversion as the shown ones, so that they can be
// compared pixel by pixel. The document fixture supplies the active document and the host whose
// modal flag blocks menus.
struct CellRecorder : TLLayersTreeViewGroupCellDelegate {
    void visibilityButtonTappedWithOptionKeyWithSender(TLLayersBasicTreeViewCell*) override { calls.append(QStringLiteral("option eye")); }
    void visibilityButtonTappedWithSender(TLLayersBasicTreeViewCell*) override { calls.append(QStringLiteral("eye")); }
    void expandGroupCellButtonTapped(TLLayersTreeViewGroupCell*) override { calls.append(QStringLiteral("arrow")); }
    QStringList calls;
};

// The named image as a cell shows it, tinted when asked.
QImage named(const char* name, std::optional<TavColor> tint = std::nullopt)
{
    const QImage image = TavResources::imageNamed(QString::fromLatin1(name));
    const QImage drawn = tint ? exif::zu_imageWithTintColor(TavBitmapImage(image), *tint).bitmap() : image;
    // The trip through QPixmap and the fixed format match what shown() does to a label's picture;
    // without them equal drawings could differ in format alone.
    return QPixmap::fromImage(drawn).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage shown(const QLabel* label) { return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }
QImage shownIcon(const QPushButton* button) { return button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32); }
QImage asIcon(const char* name, QSize size)
{
    // Built as an icon too, so that any scaling to the button's icon size is the same on both
    // sides.
    return QIcon(QPixmap::fromImage(TavResources::imageNamed(QString::fromLatin1(name)))).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}
// The colour of the first fully opaque pixel.
QRgb opaqueColour(const QImage& image)
{
    // Scans row by row from the top left. Partly transparent edge pixels are passed over, since
    // their stored colour is less exact.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) return image.pixel(x, y) | 0xff000000u;
    return 0;
}

// Equal within one step per channel.
bool near(QRgb a, QRgb b)
{
    // Allows for rounding: a grey of 0.7 is 178.5 out of 255 and may end as 178 or 179.
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1;
}
QRgb grey(double white) { return color::qColor(TavColor::grey(white, 1)).rgb(); }

class LayerCellsTest : public doctest::DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        document = addDocument();
        controller()->setActiveDocument(document);
    }
    template<class Cell>
    static void place(Cell& cell)
    {
        // No layout sizes these cells, so the tests that click or compare positions give them a
        // fixed size first.
        cell.resize(240, 44);
    }
    std::shared_ptr<TLDocument> document;
};

TEST_F(LayerCellsTest, LeftMarginsFollowTheLevelAndTheKindOfRow)
{
    TLLayersTreeViewGroupCell group;
    TLLayersTreeViewCell layer;
    TLClippingMaskCell mask;
    TLClippingMaskCell maskOverClippingMasks;
    group.updateLayoutWithTitleLevelVisibleEffectExpandedLock(QStringLiteral("G"), 2, true, 0, false, 1);
    layer.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("L"), 2, true, 0, 1);
    mask.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 2, true, 0, 1, 2);
    maskOverClippingMasks.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 2, true, 0, 1, 3);
    // All four rows are at level 2, so the differences come from the kind of row: a layer sits 6
    // further in than a group, and mask kind 3 sits 6 further in than kind 2.
    EXPECT_DOUBLE_EQ(group.leftMarginConstraint(), 25);
    EXPECT_DOUBLE_EQ(layer.leftMarginConstraint(), 31);
    EXPECT_DOUBLE_EQ(mask.leftMarginConstraint(), 32);
    EXPECT_DOUBLE_EQ(maskOverClippingMasks.leftMarginConstraint(), 38);
    // Where the content starts is recorded: the thumbnail, or 4 points before the arrow.
    EXPECT_FLOAT_EQ(layer.leftOffset(), float(layer.previewImage()->x()));
    // With the arrow at x 30 the recorded offset would be 26.
    EXPECT_FLOAT_EQ(group.leftOffset(), float(group.expandButton()->x() - 4));
    EXPECT_EQ(layer.titleCell()->text(), "L");
    // No title keeps the one shown.
    layer.updateLayoutWithTitleLevelVisibleEffectLock(QString(), 0, true, 0, 1);
    EXPECT_EQ(layer.titleCell()->text(), "L");
}

TEST_F(LayerCellsTest, TheEffectBadgeSitsBesideTheLockBadgeAndShowsTheEffectState)
{
    TLLayersTreeViewCell cell;
    place(cell);
    cell.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("L"), 0, true, 1, 1);
    // Lock type 1 shows no badge, so only the fixed 10 remains.
    EXPECT_DOUBLE_EQ(cell.fxViewOriginX(), 10);
    EXPECT_FALSE(cell.fxView()->isHidden());
    EXPECT_PRED2(near, opaqueColour(shown(cell.fxView())), grey(0.7));

    cell.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("L"), 0, true, 2, 2);
    // Lock type 2 brings its badge, and the origin grows by that badge's width: a width of 12
    // would give 22.
    EXPECT_DOUBLE_EQ(cell.fxViewOriginX(), cell.lockView()->width() + 10);
    EXPECT_PRED2(near, opaqueColour(shown(cell.fxView())), grey(0));
    EXPECT_LT(cell.fxView()->geometry().right(), cell.lockView()->geometry().left());

    // Kept from state 2, so the check after the unknown state 7 shows that the badge was neither
    // hidden nor redrawn.
    const QImage before = shown(cell.fxView());
    cell.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("L"), 0, true, 7, 2);
    EXPECT_FALSE(cell.fxView()->isHidden()) << "an unknown state leaves the badge";
    EXPECT_EQ(shown(cell.fxView()), before);

    cell.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("L"), 0, true, 0, 2);
    EXPECT_TRUE(cell.fxView()->isHidden());
}

TEST_F(LayerCellsTest, LockTypesShowTheirTintedBadgeAndMaskKindsTheirBadge)
{
    TLClippingMaskCell cell;
    const char* lockImages[] = {"LayerLockAll", "LayerLockPosition", "LayerLockTransparency", "LayerLockPixels", "LayerLock"};
    // Types 2 to 6 map to the five names in order, so type 2 reads entry 0 and type 6 entry 4. A
    // new name needs the upper bound raised with it.
    for (int type = 2; type <= 6; ++type) {
        cell.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 0, true, 0, type, 2);
        EXPECT_FALSE(cell.lockView()->isHidden()) << type;
        EXPECT_EQ(shown(cell.lockView()), named(lockImages[type - 2], color::tavloraLightGrayColor())) << type;
    }
    // The loop above ends with a badge on show, so type 1 has to hide it and not merely leave it
    // hidden.
    for (int type : {1, 0, 7}) {
        cell.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 0, true, 0, type, 2);
        EXPECT_TRUE(cell.lockView()->isHidden()) << type;
    }

    struct MaskCase {
        int kind;
        const char* image;
    };
    // Kind 1 comes again at the end to prove the picture changes back from a mask, and it leaves
    // the clipping mask picture in place for the kind 0 check.
    for (const MaskCase& c : {MaskCase{1, "LayerClippingMaskMac"}, MaskCase{2, "LayerMaskMac"}, MaskCase{3, "LayerMaskMac"}, MaskCase{1, "LayerClippingMaskMac"}}) {
        cell.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 0, true, 0, 1, c.kind);
        EXPECT_EQ(shown(cell.maskOrClippingMaskImage()), named(c.image)) << c.kind;
    }
    cell.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 0, true, 0, 1, 0);
    EXPECT_EQ(shown(cell.maskOrClippingMaskImage()), named("LayerClippingMaskMac")) << "kind 0 leaves it";

    // Without the drawings a lock type has no badge.
    QTemporaryDir empty;
    // The root is static and would outlive this test, so the override is lifted right after the
    // one update that needs it. Type 2 showed a badge earlier, so only the absent picture can hide
    // it now.
    TavResources::setRootForTesting(empty.path());
    cell.updateLayoutWithTitleLevelVisibleEffectLockMask(QStringLiteral("M"), 0, true, 0, 2, 2);
    TavResources::setRootForTesting(QString());
    EXPECT_TRUE(cell.lockView()->isHidden());
}

TEST_F(LayerCellsTest, TheEyeFlipsAtOnceOnAPlainClickAndOnlyReportsAnOptionClick)
{
    CellRecorder recorder;
    TLLayersTreeViewCell cell;
    // The recorder is declared before the cell and so is destroyed after it, which keeps the
    // delegate pointer valid for the cell's whole life.
    cell.setDelegate(&recorder);
    place(cell);
    cell.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("L"), 0, true, 0, 1);
    QPushButton* eye = cell.visibleButton();
    EXPECT_EQ(shownIcon(eye), asIcon("LayerVisibleOnMac", eye->iconSize()));

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_FALSE(cell.isLayerVisible());
    EXPECT_EQ(shownIcon(eye), asIcon("LayerVisibleOffMac", eye->iconSize()));
    // The eye is already off. A flip would turn it on again, so staying off shows that the cell
    // leaves an option click to the delegate.
    QTest::mouseClick(eye, Qt::LeftButton, Qt::AltModifier);
    EXPECT_FALSE(cell.isLayerVisible());
    EXPECT_EQ(shownIcon(eye), asIcon("LayerVisibleOffMac", eye->iconSize()));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("eye"), QStringLiteral("option eye")}));

    // While the document cannot show menus a plain click changes nothing.
    host->modal = true;
    QTest::mouseClick(eye, Qt::LeftButton);
    host->modal = false;
    // A flip would have made this true, and a report would have added a third call.
    EXPECT_FALSE(cell.isLayerVisible());
    EXPECT_EQ(recorder.calls.size(), 2);

    TLLayersBasicTreeViewCell base;
    try {
        // The call has to throw; the line after it is reached only when it does not.
        base.visibilityButtonTapped();
        ADD_FAILURE() << "the base has no eye of its own";
    } catch (const TavUnimplemented& error) {
        EXPECT_EQ(error.name(), "Unimplemented method");
        EXPECT_STREQ(error.what(), "visibilityButtonTapped in TLLayersBasicTreeViewCell");
    }
}

TEST_F(LayerCellsTest, TheGroupArrowFlipsAndTellsItsDelegateEvenWhileMenusAreBlocked)
{
    CellRecorder recorder;
    TLLayersTreeViewGroupCell cell;
    // Only the group delegate is set, yet the eye's click below must reach it as well.
    cell.setGroupDelegate(&recorder);
    place(cell);
    cell.updateLayoutWithTitleLevelVisibleEffectExpandedLock(QStringLiteral("G"), 0, true, 0, false, 1);
    QPushButton* arrow = cell.expandButton();
    EXPECT_EQ(shownIcon(arrow), asIcon("LayerFolderArrowLeftMac", arrow->iconSize()));
    host->modal = true;
    QTest::mouseClick(arrow, Qt::LeftButton);
    // Reset before the eye is clicked, because the eye, unlike the arrow, ignores clicks while
    // this is set.
    host->modal = false;
    EXPECT_TRUE(cell.isExpanded());
    EXPECT_EQ(shownIcon(arrow), asIcon("LayerFolderArrowMac", arrow->iconSize()));
    QTest::mouseClick(cell.visibleButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("arrow"), QStringLiteral("eye")}));
}

struct RenameDelegate : TLLayersTextFieldDelegate {
    void textDidEndEditing(TLLayersTextField* textField) override { names.append(textField->text()); }
    QStringList names;
};

TEST_F(LayerCellsTest, TheRenameFieldLetsAClickThroughAndSelectsTheNameAMomentAfterEditingStarts)
{
    const auto clock = TavVirtualTimerService::create(0);
    // Installed before any editing starts, so the delayed selection waits for advance() and not
    // for real time.
    TavTimerService::install(clock);
    RenameDelegate names;
    QWidget window;
    window.resize(240, 44);
    // A child of the window but declared after it, so it is destroyed first and the window does
    // not delete it a second time.
    TLLayersTreeViewCell cell(&window);
    place(cell);
    cell.updateLayoutWithTitleLevelVisibleEffectLock(QStringLiteral("Layer 1"), 0, true, 0, 1);
    TLLayersTextField* field = cell.titleCell();
    field->setTextDelegate(&names);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A widget has keyboard focus only in the active window, and the hasFocus checks rely on that.
    QApplication::setActiveWindow(&window);

    // A single click is the row's.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(field->hasFocus());

    // The list starts the rename.
    field->setReadOnly(false);
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_FALSE(field->hasSelectedText());
    // Nothing is selected until the clock moves; 0.01 seconds is enough for the delayed selection
    // to run.
    clock->advance(0.01);
    EXPECT_EQ(field->selectedText(), "Layer 1");

    // Typing replaces the selected name. Without the selection the old text would remain beside
    // the new.
    QTest::keyClicks(field, QStringLiteral("Sky"));
    QTest::keyClick(field, Qt::Key_Return);
    // One entry exactly: Return also takes the focus away, and that must not report the end of
    // editing twice.
    EXPECT_EQ(names.names, QStringList{QStringLiteral("Sky")});
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_NE(field->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_FALSE(field->hasFocus()) << "the window takes the keys back";
    // The service is shared by the whole process, so the virtual clock must not stay behind for
    // later tests.
    TavTimerService::install(nullptr);
}

TEST_F(LayerCellsTest, ASelectedRowIsDarkGreyAboveItsSeparator)
{
    TLLayersTreeViewRow row;
    row.resize(30, 12);
    row.setSelected(true);
    const QImage selected = row.grab().toImage();
    // The row is 12 high: y 0 to 10 carry the selection's fill and y 11 is the separator.
    for (int y = 0; y < 11; ++y) EXPECT_EQ(selected.pixel(3, y), grey(0.35)) << y;
    EXPECT_EQ(selected.pixel(3, 11), grey(0.1));
    // The row is still selected here, so the drop state has to win over the selection.
    row.setTargetForDropOperation(true);
    EXPECT_NE(row.grab().toImage().pixel(3, 5), grey(0.35)) << "a drop target shows no selection";
}

}  // namespace
