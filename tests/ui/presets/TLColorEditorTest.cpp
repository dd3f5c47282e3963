// The colour editor on the preset manager's own colours library and a paint tool: the sliders in
// their modes and their backgrounds, the hexadecimal field and the RGB line, the previews, swatch
// picks standalone and in a colour button's modal run, the view modes, the "+" menu and closing.

#include "tests/engine/properties/TavPropertiesTestSupport.h"
#include "tests/support/TemporarySettings.h"

#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/TavImageAppController.h"
#include "engine/storage/ColorProfileUtils.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "util/TavColorAdditions.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLButton.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLStringTextField.h"
#include "ui/dock/TLAppControllerActivity.h"
#include "ui/presets/TLColorEditorController.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerItem.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// A tool that keeps the colour it is given. Outside the anonymous namespace: tools are known by
// class name.
class ColorEditorProbeTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 toolType = 2;
    // Shared, not copied: an edit made through the editor changes this same object, while a swatch
    // pick may hand the tool a different one through setColorItem.
    std::shared_ptr<TavPresetItem> color;
    qint64 type() const override { return toolType; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return true; }
    QString iconName() const override { return QStringLiteral("icon"); }
    std::shared_ptr<TavPresetItem> colorItem() const override { return color; }
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override { color = item; }

protected:
    // Protected, so instances come from TavPresetItem::create, as the fixture's paint member does.
    ColorEditorProbeTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(ColorEditorProbeTool, false)

namespace {

// Records the features the editor starts.
class FeatureRecorder : public TavImageAppController {
public:
    void startFilter(const QString&) override {}
    void endFilter() override {}
    void endFeature() override {}
    // Each call becomes one string, the two flags printed as 1 or 0, so a single comparison checks
    // the name and both flags: "TavPaletteFeature 1 1" means as a sheet and modal.
    void startFeatureAsSheetModal(const QString& className, bool asSheet, bool modal) override
    {
        started.append(QStringLiteral("%1 %2 %3").arg(className).arg(asSheet).arg(modal));
    }
    QStringList started;
};

std::shared_ptr<TavColorPresetItem> rgb(double r, double g, double b) { return TavColorPresetItem::createWithRedGreenBlue(r, g, b); }

QString hexOf(const TavColorPresetItem& color)
{
    const TavColor c = color.color();
    return TLColorEditorController::hexTextForColor(c.r, c.g, c.b);
}

// The coordinates are those of the background picture, not of the slider: the hue strip, for one,
// is a picture 1 pixel wide and 100 high however large its slider is.
QColor backgroundPixel(const TLAreaSlider& slider, int x, int y) { return slider.backgroundImageView()->pixmap().toImage().pixelColor(x, y); }

class ColorEditorTest : public ::testing::Test {
protected:
    // The order matters: the defaults, the virtual clock and the activity query are in place
    // before the preset containers are dropped and built again, so whatever those read or schedule
    // already meets the test's versions.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // Timers now run when a test calls clock->advance, which is how the five-second hint is
        // tested without waiting.
        TavTimerService::install(clock);
        // Answers "active" whatever window really has the focus, so the results don't depend on
        // the desktop the tests run on.
        TLAppControllerActivity::setIsActiveQuery([] { return true; });
        // The manager is shared by the whole process. Without this, swatches, tools and recent
        // colours of an earlier test would still be there.
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        paint->toolType = TavToolsPresetContainer::kPaintType;
        paint->color = rgb(0.2, 0.4, 0.6);
        tools()->setTools({paint});
        tools()->setActiveTool(paint);
        // The group is emptied by removing its first item by name until none is left, so that the
        // two swatches below are its whole content and can be counted and found by position.
        group = colors()->currentGroup();
        while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
        group->setSupportsItemsSelection(true);
        // The order fixes the positions: red is item 0 and green item 1, the cell the modal test
        // clicks as {0, 1}.
        for (const auto& swatch : {swatchRed, swatchGreen}) group->addItemQuiet(swatch);
        // A mark to recognise the swatch by: the standalone pick expects to find it on the tool's
        // colour afterwards.
        swatchGreen->setStoredIdentifier(QStringLiteral("green-id"));
    }
    // Undoes SetUp from the outside in: the tool and the containers go first, and the clock last,
    // because what is destroyed before it may still have timers to cancel.
    void TearDown() override
    {
        TavImageAppController::setShared(nullptr);
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        // Runs what the test left queued while the activity query and the clock are still
        // installed; once they are gone, such an event would meet the real ones.
        QCoreApplication::processEvents();
        TLAppControllerActivity::setIsActiveQuery({});
        TavTimerService::install(nullptr);
    }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    static std::shared_ptr<TavColorsPresetContainer> colors()
    {
        // The manager hands out a general container; the cast gives null if it is of another
        // class.
        return std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
    }
    // Reads the tool anew at each call. A pick can replace the colour object, so a pointer kept
    // from before it could point at a colour the tool no longer uses.
    std::shared_ptr<TavColorPresetItem> toolColor() const { return std::dynamic_pointer_cast<TavColorPresetItem>(paint->color); }
    // A standalone editor on the tool's colour, shown.
    void open(TLColorEditorController& editor)
    {
        // The editor is told its mode and its colour before its window is first shown, so the
        // first layout and the first pictures are already those of the final state.
        editor.setStandalone(true);
        editor.setEditedColor(toolColor());
        editor.window()->show();
        // A failed ASSERT returns from this helper alone, not from the test that called it; the
        // old colour is then not updated.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
        // As the application opens it.
        editor.updateOldColor();
    }
    // Sends real key events, so the field reacts as it does to a user. The selected text is
    // replaced by the first key; an empty text needs Backspace, because keyClicks with no
    // characters would send nothing and leave the old text standing.
    static void typeHex(TLColorEditorController& editor, const QString& text)
    {
        TLStringTextField* field = editor.hexTextField();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    // Presses at the first point, moves through the rest and releases at the last, all in the
    // slider's own coordinates. The list needs at least one point; with exactly one it is a plain
    // click.
    static void drag(TLAreaSlider& slider, const QList<QPoint>& points)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, points.first());
        for (const QPoint& p : points.mid(1)) {
            // Built by hand to look like a drag: no button changes in this event, but the left one
            // is held. It is sent straight to the slider and handled before the next point,
            // independent of the real pointer.
            QMouseEvent move(QEvent::MouseMove, p, slider.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&slider, &move);
        }
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, points.last());
    }

    // Declared first, so the temporary settings exist before the other members are made and
    // outlive them.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<ColorEditorProbeTool> paint = TavPresetItem::create<ColorEditorProbeTool>();
    std::shared_ptr<TavPresetGroup> group;
    // GoogleTest makes a new fixture object for each test, so changes to these swatches don't
    // carry over.
    std::shared_ptr<TavColorPresetItem> swatchRed = rgb(1, 0, 0), swatchGreen = rgb(0, 1, 0);
};

TEST_F(ColorEditorTest, HexTextIsAppliedWhileTypingAndShownInItsNormalFormAfterwards)
{
    // One editor serves all the cases, so each text is typed over the previous one and has to
    // replace its colour completely.
    TLColorEditorController editor;
    open(editor);
    struct Case {
        const char* typed;
        const char* color;
    };
    // Three bare digits are doubled, F0A to ff00aa, but after a prefix they are a plain number:
    // 0Xfff is 000fff. Of longer input the last six digits count: abcdef1 gives bcdef1. Nine
    // digits exceed 32 bits and give white, which fits a value held at ffffffff and then cut to
    // six digits; plain cutting would have given 456789. Empty text is black.
    const Case cases[] = {{"F0A", "ff00aa"},       {"#FF8000", "ff8000"}, {"0xFF8000", "ff8000"}, {"0Xfff", "000fff"},
                          {"abcdef1", "bcdef1"},   {"", "000000"},        {"123456789", "ffffff"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeHex(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(hexOf(*toolColor()), QString::fromLatin1(c.color));
        // The colour changes with each key, and that change must not flow back into the field, or
        // "F0A" would turn into six digits under the user's cursor.
        EXPECT_EQ(editor.hexTextField()->text(), QString::fromLatin1(c.typed)) << "not rewritten while typing";
    }
    typeHex(editor, QStringLiteral("F0A"));
    // Emitted directly, in place of Return or a loss of focus; this is the moment the field may
    // take the normal form.
    emit editor.hexTextField()->editingFinished();
    EXPECT_EQ(editor.hexTextField()->text(), QStringLiteral("ff00aa"));

    // Halves round away from zero: 127.5 is 128.
    EXPECT_EQ(TLColorEditorController::rgbInfoText(1, 0.5, 0), QStringLiteral("255 128 0      1.00 0.50 0.00"));
    // From here the colour is changed behind the editor's back, through its properties, so the
    // label and the field have to follow the item and not their own input.
    TavProperties& set = *toolColor()->properties();
    set.setFloatForKey(1, QStringLiteral("red"));
    // 128/255 is about 0.502: it prints as 128 and as 0.50, and gives the hexadecimal 80.
    set.setFloatForKey(128 / 255.0f, QStringLiteral("green"));
    set.setFloatForKey(0, QStringLiteral("blue"));
    EXPECT_EQ(editor.rgbInfoLabel()->stringValue(), QStringLiteral("255 128 0      1.00 0.50 0.00"));
    EXPECT_EQ(editor.hexTextField()->text(), QStringLiteral("ff8000"));
}

TEST_F(ColorEditorTest, TheSlidersEditTheComponentsOfTheirModeAndRebuildTheOtherBackground)
{
    TLColorEditorController editor;
    open(editor);
    EXPECT_EQ(editor.slidersMode(), TLColorEditorController::Hue) << "the registered default";
    EXPECT_TRUE(editor.slidersModeButton(3)->isChecked());

    // Mode 1: the square's x is blue, its y red.
    editor.slidersModeButton(1)->click();
    // The click stores the mode at once, so the next editor opens in it.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingColorEditorSlidersKey), 1);
    for (int mode = 0; mode < 6; ++mode) EXPECT_EQ(editor.slidersModeButton(mode)->isChecked(), mode == 1);
    // A copy of the starting colour 0.2, 0.4, 0.6: the marker should stand at x 0.6 and y 0.2, and
    // the green of 0.4 serves as the untouched component later.
    const TavColor before = toolColor()->color();
    EXPECT_NEAR(editor.squareSlider()->value().x, before.b, 1e-6);
    EXPECT_NEAR(editor.squareSlider()->value().y, before.r, 1e-6);
    // The square's active area runs 10 points in from its 200 x 200 frame: x 10..190.
    drag(*editor.squareSlider(), {QPoint(100, 100), QPoint(145, 55)});
    // x 145 is (145 - 10) / 180 = 0.75, and y counts upwards: (190 - 55) / 180 = 0.75. Half an
    // 8-bit step is allowed for rounding.
    EXPECT_NEAR(toolColor()->color().b, 0.75, 0.5 / 255);
    EXPECT_NEAR(toolColor()->color().r, 0.75, 0.5 / 255);
    EXPECT_NEAR(toolColor()->color().g, before.g, 1e-6);
    EXPECT_NEAR(editor.squareSlider()->value().x, toolColor()->color().b, 0.5 / 255) << "the marker where the drag left it";

    // Mode 0: a square drag changes green and blue only, the vertical marker stays, and the red
    // strip is rebuilt over the new green and blue at every step.
    editor.changeSlidersModeTo(0);
    const double red = toolColor()->color().r;
    // A copy, taken before the drag, to compare with after each step.
    const TavPoint verticalMarker = editor.rectSlider()->value();
    // This drag is spelled out instead of using drag(), because the state is checked between press
    // and release. The press is on the lower left corner of the active area, where both components
    // are 0.
    QTest::mousePress(editor.squareSlider(), Qt::LeftButton, {}, QPoint(10, 190));
    EXPECT_TRUE(editor.isDraggingSquareSlider());
    // First the lower right corner, where one component is 1 and the other 0, then the upper
    // right, where both are 1. The two steps give the strip different backgrounds.
    for (const QPoint& p : {QPoint(190, 190), QPoint(190, 10)}) {
        QMouseEvent move(QEvent::MouseMove, p, editor.squareSlider()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(editor.squareSlider(), &move);
        const TavColor now = toolColor()->color();
        // Exact on purpose: the component the square doesn't edit must be carried over as it is,
        // with no rounding to 8 bits on the way.
        EXPECT_EQ(now.r, red);
        // The top row of the strip stands for full red combined with the colour's present green
        // and blue.
        const QColor top = backgroundPixel(*editor.rectSlider(), 0, 0);
        EXPECT_EQ(top, QColor(255, qRound(now.g * 255), qRound(now.b * 255)));
        EXPECT_EQ(editor.rectSlider()->value(), verticalMarker);
    }
    QTest::mouseRelease(editor.squareSlider(), Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_FALSE(editor.isDraggingSquareSlider());
    // The first two digits, the red, are dropped; green and blue both ended at 1.
    EXPECT_EQ(hexOf(*toolColor()).mid(2), QStringLiteral("ffff"));

    // Mode 3: the hue strip runs red, blue a third down, green two thirds down, red again.
    editor.changeSlidersModeTo(3);
    // The rows are spread over 0 to 99, so row 33 is exactly a third of the way down. With the hue
    // falling from 1 at the top, that is 2/3, blue, and row 66 is 1/3, green. Rows 0 and 99 are
    // both red.
    const QImage strip = editor.rectSlider()->backgroundImageView()->pixmap().toImage();
    EXPECT_EQ(strip.size(), QSize(1, 100));
    EXPECT_EQ(editor.squareSlider()->backgroundImageView()->pixmap().toImage().size(), QSize(100, 100));
    EXPECT_EQ(strip.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(strip.pixelColor(0, 33), QColor(0, 0, 255));
    EXPECT_EQ(strip.pixelColor(0, 66), QColor(0, 255, 0));
    EXPECT_EQ(strip.pixelColor(0, 99), QColor(255, 0, 0));
}

TEST_F(ColorEditorTest, APreviewClickSwapsNewAndOldAndAnotherItemsChangeRefreshesOnlyTheOldPreview)
{
    // Set before the editor opens, because open() ends with updateOldColor, which is what brings
    // this yellow into the old preview.
    colors()->addPreviousColor(*rgb(1, 1, 0));
    TLColorEditorController editor;
    open(editor);
    // The old preview must hold its colour while the edited one changes, hence the disabled
    // updates.
    EXPECT_TRUE(editor.oldPreviewView()->updateDisabled());
    EXPECT_EQ(editor.oldPreviewView()->shownColor(), QColor(255, 255, 0));
    // "336699" at this point, to be recognised after two swaps.
    const QString newHex = hexOf(*toolColor());

    QTest::mouseClick(editor.previewView(), Qt::LeftButton);
    EXPECT_EQ(hexOf(*toolColor()), QStringLiteral("ffff00"));
    EXPECT_EQ(editor.previewView()->shownColor(), QColor(255, 255, 0)) << "the new-colour preview repaints at once";
    EXPECT_EQ(hexOf(*colors()->previousColor()), hexOf(*rgb(0.2, 0.4, 0.6))) << "the new colour became the previous one";
    ASSERT_FALSE(colors()->recentColors().isEmpty());
    // A click on either preview swaps; the second one, made on the other preview, has to undo the
    // first.
    QTest::mouseClick(editor.oldPreviewView(), Qt::LeftButton);
    EXPECT_EQ(hexOf(*toolColor()), newHex) << "and back";

    // Another item's change re-reads the previous colour and leaves the rest alone.
    colors()->addPreviousColor(*rgb(0, 1, 1));
    // A marker text that no colour produces. A full refresh of the editor would overwrite it, so
    // its survival shows that the fields were left alone.
    editor.hexTextField()->setText(QStringLiteral("typed"));
    // swatchRed is in the library but is not the edited colour, so this is a change the editor
    // hears of from elsewhere.
    swatchRed->properties()->setFloatForKey(0.5, QStringLiteral("green"));
    EXPECT_EQ(editor.oldPreviewView()->shownColor(), QColor(0, 255, 255));
    EXPECT_EQ(editor.hexTextField()->text(), QStringLiteral("typed"));
}

TEST_F(ColorEditorTest, AStandalonePickPutsTheSwatchIntoTheToolsAndSwatchesOnlyGrowsTheGrid)
{
    // Stored before the editor is constructed, since the view mode it opens in comes from the
    // settings.
    TLSettings::setIntegerForKey(1, TLSettingColorEditorViewKey);
    TLColorEditorController editor;
    open(editor);
    EXPECT_EQ(editor.viewMode(), TLColorEditorController::Editor);
    EXPECT_TRUE(editor.canShowInfo());
    // Called as the swatch grid would call it on a click, without going through the grid's cells.
    editor.didTapPresetItem(swatchGreen);
    EXPECT_EQ(hexOf(*toolColor()), QStringLiteral("00ff00"));
    // Compares pointers: the editor must hold the very object the tool now has, or later edits
    // would go to a colour nobody uses.
    EXPECT_EQ(editor.editedColor(), toolColor()) << "the editor follows the tools' colour";
    EXPECT_EQ(toolColor()->storedIdentifier(), QStringLiteral("green-id"));
    EXPECT_TRUE(swatchGreen->selected());

    // Both positions are copied before the switch, as the layout is about to change.
    const QRect previews = editor.previewMasterView()->geometry();
    const int bottom = editor.swatchesMasterView()->geometry().bottom();
    editor.segmentClicked(0);
    EXPECT_TRUE(editor.containerView()->isHidden());
    // QRect::bottom() is the last row inside the rectangle: if that is 39, then 40 is the free row
    // and the grid starts at 41, hence + 2.
    EXPECT_EQ(editor.swatchesMasterView()->geometry().top(), previews.bottom() + 2) << "1 point below the previews";
    // The lower edge stays where it was, so the grid gains its room upwards, in the place of the
    // hidden editor.
    EXPECT_EQ(editor.swatchesMasterView()->geometry().bottom(), bottom);
    EXPECT_FALSE(editor.canShowInfo()) << "no drag hint without the editor";
    EXPECT_EQ(TLSettings::integerForKey(TLSettingColorEditorViewKey), 0);
    editor.segmentClicked(1);
    EXPECT_FALSE(editor.containerView()->isHidden());
    EXPECT_EQ(editor.swatchesMasterView()->geometry().top(), editor.containerView()->geometry().bottom() + 2);
}

TEST_F(ColorEditorTest, TheAddMenuAddsTheColourOrStartsThePaletteFeature)
{
    // Installed as the shared controller, so the menu's feature start lands here. TearDown takes
    // it out again.
    const auto recorder = std::make_shared<FeatureRecorder>();
    TavImageAppController::setShared(recorder);
    TLColorEditorController editor;
    open(editor);
    // The caller owns the menu; it must live until the last trigger below, as the actions belong
    // to it.
    const std::unique_ptr<QMenu> menu = editor.colorAddMenu();
    QStringList titles;
    for (const QAction* action : menu->actions()) titles.append(action->text());
    // The positions checked here are the ones the triggers below rely on.
    EXPECT_EQ(titles, QStringList({QStringLiteral("Add New Color"), QStringLiteral("Add New Color From Photo"), QStringLiteral("Overwrite Selected Color")}));
    menu->actions()[1]->trigger();
    EXPECT_EQ(recorder->started, QStringList({QStringLiteral("TavPaletteFeature 1 1")}));
    menu->actions()[0]->trigger();
    // Two swatches from SetUp plus the new one. ASSERT, because last() below needs a group that
    // isn't empty.
    ASSERT_EQ(group->items().size(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavColorPresetItem>(group->items().last())->isEqualToColor(*toolColor()));
    // Were it the tool's own object, the next edit of the tool's colour would change the swatch in
    // the library too.
    EXPECT_NE(group->items().last(), toolColor()) << "a copy";
}

// ---- The previews -------------------------------------------------------------------------------

TEST_F(ColorEditorTest, APreviewFollowsItsColourUnlessDisabledAndShowsItAsTheActiveDocumentDoes)
{
    TLColorPreviewView live, frozen;
    // Disabled before the colour is set: the view still takes the colour it is given, red, and
    // ignores just the later changes to it.
    frozen.setUpdateDisabled(true);
    const auto color = rgb(1, 0, 0);
    live.setEditedColor(color);
    frozen.setEditedColor(color);
    color->properties()->setFloatForKey(1, QStringLiteral("blue"));
    EXPECT_EQ(live.shownColor(), QColor(255, 0, 255));
    EXPECT_EQ(frozen.shownColor(), QColor(255, 0, 0));

    // In a CMYK document: as the colour prints, seen in sRGB.
    const auto documents = TLDocumentController::sharedDocumentController();
    const auto image = TavImage3::createWithSize(TavSize(8, 8));
    // The profile is set before the image goes into the document and the document becomes active,
    // so the preview meets a finished CMYK document.
    image->geometry().setColorProfile(QStringLiteral("Generic CMYK"));
    const auto document = TLDocument::create();
    document->setImage(image);
    documents->addDocument(document);
    documents->setActiveDocument(document);
    // Redrawn by explicit request after the switch of document, here and again once the document
    // is gone.
    live.updatePreviewView();
    const QByteArray cmyk = ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("Generic CMYK"));
    // Guards the comparison below: without a real CMYK profile the expected colour would prove
    // nothing.
    ASSERT_TRUE(ColorProfileUtils::isCMYKProfileData(cmyk));
    const QColor printed = color::qColor(color::colorByAssigningColorSpaceSrgbOutput(color->color(), cmyk, true));
    EXPECT_EQ(live.shownColor(), printed);
    EXPECT_NE(printed, QColor(255, 0, 255)) << "magenta prints duller";
    // The document controller is shared, so the document is taken out again and a later test
    // starts with none active.
    documents->removeDocument(document);
    documents->setActiveDocument(nullptr);
    live.updatePreviewView();
    EXPECT_EQ(live.shownColor(), QColor(255, 0, 255));
}

TEST_F(ColorEditorTest, TheDragHintFadesAfterFiveSecondsUnlessHiddenFirst)
{
    TLColorPreviewView preview;
    preview.resize(116, 40);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_TRUE(preview.dragInfoView()->isHidden());
    // 5 points in from the top, the bottom and the right of the 116 x 40 view: 116 - 5 = 111 wide
    // and 40 - 10 = 30 high.
    EXPECT_EQ(preview.dragInfoView()->geometry(), QRect(0, 5, 111, 30));
    preview.showInfo();
    EXPECT_FALSE(preview.dragInfoView()->isHidden());
    // Just short of the five seconds, so the fade is still pending when hideInfo has to cancel it.
    clock->advance(4.9);
    preview.hideInfo();
    EXPECT_TRUE(preview.dragInfoView()->isHidden()) << "at once";
    EXPECT_FALSE(preview.hasPendingHideInfo()) << "and no fade follows";

    preview.showInfo();
    // A whole five seconds from the second showInfo: the pending call fires, and the fade begins.
    clock->advance(5);
    EXPECT_FALSE(preview.hasPendingHideInfo());
    // The fade is waited for in real time, with the event loop running, as advancing the clock has
    // merely started it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.dragInfoOpacity() == 0; }, 2000));
    EXPECT_FALSE(preview.dragInfoView()->isHidden()) << "faded, not hidden";
}

// ---- A colour button's modal editor ------------------------------------------------------------

class ModalColorEditorTest : public ColorEditorTest {
protected:
    // Builds on the base SetUp, then ties the button to the owner's colorItem. The property name
    // and the modal flag are set before configureObjectView connects the views to the property
    // set.
    void SetUp() override
    {
        ColorEditorTest::SetUp();
        owner->colorItem = original;
        button->setPropertyName(QStringLiteral("colorItem"));
        button->setModalEditor(true);
        set->configureObjectView(&host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // Finds a button anywhere in the window by its exact text; null if there is none.
    static TLButton* stripButton(QWidget* window, const QString& title)
    {
        for (TLButton* candidate : window->findChildren<TLButton*>())
            if (candidate->text() == title) return candidate;
        return nullptr;
    }

    // Members go in reverse order: the host and with it the button, its child, are destroyed while
    // the property set and the owner still exist.
    std::shared_ptr<proptest::Owner> owner = std::make_shared<proptest::Owner>();
    std::shared_ptr<TavProperties> set = owner->makeSet();
    std::shared_ptr<TavColorPresetItem> original = rgb(0, 0, 1);
    QWidget host;
    TLColorButton* button = new TLColorButton(&host);
};

TEST_F(ModalColorEditorTest, OKKeepsWhatTheEditorHoldsAndCancelOrTheCloseBoxRestoresTheColour)
{
    struct Case {
        const char* what;
        // Chooses how the editor ends, after the edits have been made.
        int end;  // 1 OK, 0 Cancel, -1 the close box
        bool pickSwatch;
        const char* kept;
    };
    // A red of 0.5 rounds to 128, hexadecimal 80, over the blue original: "8000ff". The Cancel
    // case makes both a live edit and a pick, so restoring has to undo a changed object as well as
    // a replaced one.
    const Case cases[] = {
        {"live edit, OK", 1, false, "8000ff"},
        {"swatch, OK", 1, true, "00ff00"},
        {"live edit and swatch, Cancel", 0, true, "0000ff"},
        {"live edit, close box", -1, false, "0000ff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the original at half red, and a pick leaves another object in the
        // slot; both are put back before the next case.
        original->properties()->setFloatForKey(0, QStringLiteral("red"));
        owner->colorItem = original;
        // Queued before the click, because click() doesn't return until the modal editor closes;
        // the editor's own event loop then runs this. The captured references stay valid for the
        // same reason.
        QTimer::singleShot(0, &host, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            // Edits the object in the slot while the editor is open, before any pick.
            original->properties()->setFloatForKey(0.5, QStringLiteral("red"));
            if (c.pickSwatch) {
                TLGenericPresetViewerCollectionView* grid = nullptr;
                for (QWidget* child : window->findChildren<QWidget*>())
                    if (auto* found = dynamic_cast<TLGenericPresetViewerCollectionView*>(child)) grid = found;
                ASSERT_NE(grid, nullptr);
                // Brings the cells into being now, and the clock is moved on for timers that may
                // be pending, so that the cell clicked below exists.
                grid->reloadData();
                clock->advance(1);
                ASSERT_NE(grid->itemAtIndexPath({0, 1}), nullptr);
                QTest::mouseClick(grid->itemAtIndexPath({0, 1})->view(), Qt::LeftButton, {}, QPoint(5, 5));
                // Read after the click, as the pick puts a new object into the slot.
                const auto slot = std::dynamic_pointer_cast<TavColorPresetItem>(owner->colorItem);
                EXPECT_NE(slot, swatchGreen) << "a copy of the swatch";
                EXPECT_EQ(hexOf(*slot), QStringLiteral("00ff00"));
                // Blue goes up and back to 0, so the slot is edited and still ends at the "00ff00"
                // that the OK case expects.
                slot->properties()->setFloatForKey(0.5, QStringLiteral("blue"));
                slot->properties()->setFloatForKey(0, QStringLiteral("blue"));
                EXPECT_EQ(hexOf(*swatchGreen), QStringLiteral("00ff00")) << "the library's swatch is untouched";
            }
            if (c.end == 1)
                stripButton(window, QStringLiteral("OK"))->click();
            else if (c.end == 0)
                stripButton(window, QStringLiteral("Cancel"))->click();
            else
                window->close();
        });
        // Blocks until the queued function above has closed the editor.
        button->click();
        const auto now = std::dynamic_pointer_cast<TavColorPresetItem>(owner->colorItem);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(hexOf(*now), QString::fromLatin1(c.kept));
        // QColor::name() gives "#rrggbb"; mid(1) drops the "#" to compare with the same text as
        // the slot.
        EXPECT_EQ(button->shownColor().name().mid(1), QString::fromLatin1(c.kept));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
