// The image and pattern editors on the preset manager's own picture libraries, with an in-memory
// clipboard: the preview's fitting, sharp magnification, tiling, label and hint; the editor's
// kinds, info line, clipboard commands, strip picks, view modes, modal ends and drag hints; and
// the image and pattern buttons' modal editors.

#include "tests/engine/properties/TavPropertiesTestSupport.h"
#include "tests/support/TemporarySettings.h"

#include "engine/image/TavMemoryPasteboard.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavImagesPresetContainer.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLButton.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "ui/controls/TLImageEditorDelegate.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLImageButton.h"
#include "ui/controls/TLPatternButton.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/controls/TLStretchedImageView.h"
#include "ui/controls/TLTransparentBackgroundColorView.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerItem.h"
#include "ui/presets/TLImageEditorController.h"
#include "ui/presets/TLImagePreviewImageView.h"
#include "ui/presets/TLPatternEditorController.h"
#include "ui/presets/TLPresetGroupsPopUpButton.h"
#include "util/TavImageAdditions.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace imageeditortest {

// A picture of the size in one colour, or two halves (left, right) when a second is given.
QImage picture(int width, int height, QColor left, std::optional<QColor> right = std::nullopt)
{
    // Columns from width / 2 onwards get the second colour, so a 4-wide picture is split 2 | 2 and
    // a 2-wide one 1 | 1. An odd width would give the extra column to the right half.
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(left);
    if (right)
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x) image.setPixelColor(x, y, *right);
    return image;
}

std::shared_ptr<TavImagePresetItem> stamp(const QString& name, const QImage& image)
{
    // Takes the image as it is and leaves the item in its default, not fixed, form, which the
    // preview shows inverted.
    auto item = TavImagePresetItem::createWithOSImage(image);
    item->setNameQuiet(name);
    return item;
}

std::shared_ptr<TavPatternPresetItem> pattern(const QString& name, const QImage& image)
{
    // The template argument makes the result a pattern item and not a plain image item. The
    // preview picks tiling over fitting by that type, and the tests cast back to it to see that
    // copies keep it.
    auto item = TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(image);
    item->setNameQuiet(name);
    return item;
}

// An item whose storage is of the pixel format.
std::shared_ptr<TavImagePresetItem> itemOfFormat(int width, int height, int64_t format)
{
    // The storage serves only to give the item its size and format. It is cleaned up as soon as
    // the item is made, so what is later read from the item has to come from the item itself.
    const auto storage = TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::white(), format);
    auto item = TavImagePresetItem::createWithStorage(*storage);
    storage->cleanup();
    item->setNameQuiet(QStringLiteral("Sample"));
    return item;
}

// Keeps every item it is told about, in call order, so a test can check both how often the editor
// reported a change and which object it handed over.
struct DelegateRecorder : TLImageEditorDelegate {
    void imageObjectChanged(const std::shared_ptr<TavImagePresetItem>& image) override { told.push_back(image); }
    std::vector<std::shared_ptr<TavImagePresetItem>> told;
};

// Finds the first button whose text is exactly the title, or null if there is none. The modal
// tests click the result directly, so the title passed in has to match the button's caption.
TLButton* stripButton(QWidget* window, const QString& title)
{
    for (TLButton* candidate : window->findChildren<TLButton*>())
        if (candidate->text() == title) return candidate;
    return nullptr;
}

// Gives each test an image library and a pattern library of two known items, a virtual clock and a
// clipboard in memory. The libraries, clock and clipboard are installed as process-wide shared
// objects, so SetUp and TearDown must stay paired. The items are member initialisers and therefore
// exist before SetUp places them in the groups.
class ImageEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // From here on, timers of this service move only when a test calls clock->advance, so
        // waits of seconds cost no real time and end at an exact moment.
        TavTimerService::install(clock);
        TavPasteboard::setShared(pasteboard);
        // Containers left from an earlier test go first. The loop below then asks the manager for
        // its libraries again, so this must come before the calls to images() and patterns().
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        // One loop fills both libraries, which is why the lists hold the base item type. The list
        // order matters: the tests address the second item, stampB or patternB, as index path {0,
        // 1}.
        for (const auto& [library, items] : {std::pair{images(), QList<std::shared_ptr<TavImagePresetItem>>{stampA, stampB}},
                                             std::pair{patterns(), QList<std::shared_ptr<TavImagePresetItem>>{patternA, patternB}}}) {
            // The group may come with items of its own. They are removed by the name of the first
            // one until none is left, so that counts and indexes in the tests depend only on the
            // two items added here.
            const auto group = library->currentGroup();
            while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
            // Needed by the tests that read selectedItemForActiveTool after a paste or a pick.
            group->setSupportsItemsSelection(true);
            for (const auto& item : items) group->addItemQuiet(item);
        }
        // Only patternB has this identifier, so finding it on another object shows that the object
        // was copied from patternB.
        patternB->setStoredIdentifier(QStringLiteral("brick-id"));
    }
    // Undoes SetUp in a fixed order: the shared clipboard and the containers are let go, then
    // waiting events run while the virtual clock is still installed, and the clock is taken out
    // last.
    void TearDown() override
    {
        TavPasteboard::setShared(nullptr);
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        QCoreApplication::processEvents();
        TavTimerService::install(nullptr);
    }
    static std::shared_ptr<TavImagesPresetContainer> images()
    {
        // Looked up on every call and not kept in a member, because SetUp and TearDown drop the
        // containers. The cast gives null if the manager's container were of another type.
        return std::dynamic_pointer_cast<TavImagesPresetContainer>(TavPresetManager::sharedInstance().imagesContainer());
    }
    static std::shared_ptr<TavImagesPresetContainer> patterns()
    {
        return std::dynamic_pointer_cast<TavImagesPresetContainer>(TavPresetManager::sharedInstance().patternsContainer());
    }
    // A loaded standalone editor on the item, shown.
    void open(TLImageEditorController& editor, const std::shared_ptr<TavImagePresetItem>& item)
    {
        // The standalone flag is set before the item and before showing. The item may be null,
        // which opens an editor without a picture. A failed ASSERT_TRUE here returns only from
        // this helper, not from the test that called it.
        editor.setStandalone(true);
        editor.setEditedImage(item);
        editor.window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
    }

    // Declared first, so the temporary settings exist before the other members are built and
    // outlive them on destruction.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TavMemoryPasteboard> pasteboard = std::make_shared<TavMemoryPasteboard>();
    std::shared_ptr<TavImagePresetItem> stampA = stamp(QStringLiteral("Round"), picture(64, 32, Qt::black));
    std::shared_ptr<TavImagePresetItem> stampB = stamp(QStringLiteral("Leaf"), picture(16, 16, Qt::gray));
    std::shared_ptr<TavPatternPresetItem> patternA = pattern(QStringLiteral("Paper"), picture(8, 8, Qt::white));
    // The two colours make the tile's orientation visible: columns 0 and 1 are red, 2 and 3 blue.
    // The tiling and PNG tests read exactly these pixels.
    std::shared_ptr<TavPatternPresetItem> patternB = pattern(QStringLiteral("Brick"), picture(4, 4, Qt::red, Qt::blue));
};

}  // namespace imageeditortest

using namespace imageeditortest;

// ---- The preview ---------------------------------------------------------------------------------

TEST_F(ImageEditorTest, APictureIsFittedCentredOverTheCheckerboardAndAPatternTilesTheWholePreview)
{
    TLImagePreviewImageView preview;
    preview.resize(200, 200);
    // The larger side decides the scale. 1000 x 250 is scaled by 0.2 to 200 x 50 and centred at y
    // = (200 - 50) / 2 = 75; 100 x 400 is scaled by 0.5 to 50 x 200 and centred at x = 75. The 3 x
    // 3 case shows that small pictures are enlarged to fill the view too.
    const struct {
        QSize size;
        QRect fitted;
    } cases[] = {{{1000, 250}, {0, 75, 200, 50}}, {{100, 400}, {75, 0, 50, 200}}, {{3, 3}, {0, 0, 200, 200}}};
    for (const auto& c : cases) {
        preview.setImage(stamp(QStringLiteral("Fit"), picture(c.size.width(), c.size.height(), Qt::black)));
        EXPECT_FALSE(preview.isPattern());
        EXPECT_EQ(preview.imageImageView()->geometry(), c.fitted) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(preview.backgroundView()->geometry(), c.fitted) << "the checkerboard covers exactly the picture";
        EXPECT_FALSE(preview.imageImageView()->isHidden());
        EXPECT_TRUE(preview.patternView()->isHidden());
    }
    EXPECT_EQ(TLImagePreviewImageView::fittedRectForSizeInSize(TavSize(1, 1), TavSize(200, 200)), TavRect(0, 0, 200, 200));

    // The same preview is reused after the pictures on purpose: the switch has to widen the
    // background from the last fitted rectangle, hide the picture view and empty it.
    preview.setImage(patternB);
    EXPECT_TRUE(preview.isPattern());
    EXPECT_EQ(preview.backgroundView()->geometry(), QRect(0, 0, 200, 200));
    EXPECT_EQ(preview.patternView()->geometry(), QRect(0, 0, 200, 200));
    EXPECT_TRUE(preview.imageImageView()->isHidden());
    EXPECT_TRUE(preview.imageImageView()->image().isNull()) << "the fitted picture is dropped";
    EXPECT_FALSE(preview.patternView()->isHidden());
    ASSERT_TRUE(preview.patternView()->backgroundColor());

    // Tiles of the 4 x 4 pattern (red | blue) repeat across the whole view.
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QImage shown = preview.grab().toImage();
    const double dpr = shown.devicePixelRatio();
    // Takes view coordinates and reads the matching device pixel, since a grab on a high-density
    // screen has more pixels than the view has points.
    const auto at = [&](int x, int y) { return shown.pixelColor(int(x * dpr), int(y * dpr)); };
    // 200 points hold 50 tiles of 4, so these are the first, a middle and the last one. For tile
    // 49 the samples lie at x = 196 and x = 199, the view's last column, and the rows 1 and 198
    // cover its top and bottom.
    for (int tile : {0, 25, 49}) {
        EXPECT_EQ(at(tile * 4, 1), QColor(Qt::red)) << tile;
        EXPECT_EQ(at(tile * 4 + 3, 198), QColor(Qt::blue)) << tile;
    }
}

TEST_F(ImageEditorTest, ASmallPictureIsMagnifiedWithHardEdgesAndAStampShowsAsTheBrushPaintsIt)
{
    TLImagePreviewImageView preview;
    preview.resize(200, 200);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // Two pixels, red | blue, fitted to (0, 50, 200, 100). A stamp image not in its tip form is
    // shown inverted: cyan | yellow.
    const auto two = stamp(QStringLiteral("Two"), picture(2, 1, Qt::red, Qt::blue));
    preview.setImage(two);
    QImage shown = preview.grab().toImage();
    const double dpr = shown.devicePixelRatio();
    // Captures the grab by reference, so after shown is reassigned below the same lambda reads the
    // new picture.
    const auto at = [&](int x, int y) { return shown.pixelColor(int(x * dpr), int(y * dpr)); };
    // Each source pixel becomes a 100 x 100 block, so the colours must change exactly between x =
    // 99 and x = 100. Smooth scaling would blend the two near that edge. Rows 50 and 149 are the
    // first and last rows of the fitted picture.
    for (int y : {50, 100, 149}) {
        for (int x : {0, 50, 99}) EXPECT_EQ(at(x, y), QColor(Qt::cyan)) << x << "," << y;
        for (int x : {100, 150, 199}) EXPECT_EQ(at(x, y), QColor(Qt::yellow)) << x << "," << y;
    }
    // The inversion belongs to the display only; the preview still hands out the item it was
    // given.
    EXPECT_EQ(preview.image(), two) << "the item itself stays the shown one";

    // Fixed marks the picture as being in its tip form. The item is set again afterwards although
    // it is the same object, because setting it is what makes the preview work out its picture
    // anew.
    two->setFixed(true);
    preview.setImage(two);
    shown = preview.grab().toImage();
    EXPECT_EQ(at(99, 100), QColor(Qt::red)) << "a tip-form picture is shown as it is";
    EXPECT_EQ(at(100, 100), QColor(Qt::blue));
}

TEST_F(ImageEditorTest, TheLabelShowsNameSizeAndModeOnlyWhenAskedAndFollowsChanges)
{
    // The label and the info line are checked from the same item, as both carry the size and the
    // mode. The last row covers a format without a mode name, which shows as a question mark and
    // not as an empty text.
    const struct {
        int64_t format;
        const char* label;
        const char* info;
    } modes[] = {{5, "Sample - 512x256 RGBA", "Size: 512x256    Mode: RGBA"},
                 {1, "Sample - 512x256 BW", "Size: 512x256    Mode: BW"},
                 {6, "Sample - 512x256 ?", "Size: 512x256    Mode: ?"}};
    for (const auto& mode : modes) {
        const auto item = itemOfFormat(512, 256, mode.format);
        EXPECT_EQ(TLImagePreviewImageView::nameLabelText(*item), QString::fromLatin1(mode.label));
        EXPECT_EQ(TLImageEditorController::infoText(*item), QString::fromLatin1(mode.info));
    }

    TLImagePreviewImageView preview;
    preview.resize(200, 200);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.setImage(stampA);
    EXPECT_TRUE(preview.nameLabel()->isHidden());
    preview.setShowLabel(true);
    EXPECT_FALSE(preview.nameLabel()->isHidden());
    EXPECT_EQ(preview.nameLabel()->text(), QStringLiteral("Round - 64x32 RGBA"));
    // The label is a 20-point strip along the bottom edge: 200 - 20 = 180.
    EXPECT_EQ(preview.nameLabel()->geometry(), QRect(0, 180, 200, 20));
    // Uses setName and not setNameQuiet, and does not set the image again: the label has to follow
    // from the item's own change notice.
    stampA->setName(QStringLiteral("Disc"));
    EXPECT_EQ(preview.nameLabel()->text(), QStringLiteral("Disc - 64x32 RGBA")) << "an image item's change repaints";
}

TEST_F(ImageEditorTest, TheHintFadesAfterFiveSecondsUnlessHiddenFirstAndItsDragImageIsTheThumbnail)
{
    TLImagePreviewImageView preview;
    preview.resize(200, 200);
    preview.setImage(patternB);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.dragInfoView()->geometry(), QRect(0, 0, 200, 30)) << "a strip along the top";
    preview.showInfo();
    // Just short of the five seconds, so the fade is still pending. Hiding now must both hide the
    // strip and drop that pending fade, or it would run into the next showing.
    clock->advance(4.9);
    preview.hideInfo();
    EXPECT_TRUE(preview.dragInfoView()->isHidden());
    EXPECT_FALSE(preview.hasPendingHideInfo());
    preview.showInfo();
    clock->advance(5);
    // The virtual clock only triggers the fade. The opacity itself is given up to two real seconds
    // to reach zero while the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.dragInfoOpacity() == 0; }, 2000));

    // The preview is 200 wide, so 199 lies just inside and 201 outside.
    EXPECT_TRUE(preview.canDragAtPoint(QPointF(199, 10)));
    EXPECT_FALSE(preview.canDragAtPoint(QPointF(201, 10)));
    EXPECT_EQ(preview.dataItemAtPoint(QPointF(5, 5)), patternB);
    const std::unique_ptr<QWidget> dragged = preview.representationViewAtPoint(QPointF(100, 40));
    // The 60 x 60 thumbnail is centred on the grabbed point: 100 - 30 = 70 and 40 - 30 = 10.
    EXPECT_EQ(dragged->geometry(), QRect(70, 10, 60, 60));
    EXPECT_EQ(patternB->thumbnailSize(), TavSize(60, 60));
}

// ---- The editor ----------------------------------------------------------------------------------

TEST_F(ImageEditorTest, EachKindWorksOnItsLibraryAndShowsTheEditedItemWithItsInfoLine)
{
    // Both kinds run through the same checks; only the controller class, title and library differ.
    // The library pointers are taken once here, and the editor must return these very objects.
    const struct {
        bool pattern;
        const char* title;
        std::shared_ptr<TavImagesPresetContainer> library;
        const char* containerName;
    } kinds[] = {{false, "Images", images(), "imagesContainer"}, {true, "Patterns", patterns(), "patternsContainer"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.title);
        const auto editor = TLImageEditorController::createForPattern(kind.pattern);
        // The factory returns the pattern subclass only for the pattern kind, so the cast has to
        // fail for images.
        EXPECT_EQ(dynamic_cast<TLPatternEditorController*>(editor.get()) != nullptr, kind.pattern);
        EXPECT_EQ(editor->presetContainer(), kind.library);
        EXPECT_EQ(editor->droppablePresetContainer(), kind.library);
        // A plain image item serves both kinds, so the editor's preview and info line are checked
        // apart from the item's type.
        const auto item = itemOfFormat(512, 256, 5);
        editor->setEditedImage(item);
        EXPECT_EQ(editor->window()->windowTitle(), QString::fromLatin1(kind.title));
        EXPECT_EQ(editor->presetGroupsButton()->containerName(), QString::fromLatin1(kind.containerName));
        EXPECT_EQ(editor->imagePreviewImageView()->image(), item);
        EXPECT_EQ(editor->infoLabel()->stringValue(), QStringLiteral("Size: 512x256    Mode: RGBA"));
        EXPECT_EQ(editor->editedPresetItem(), item);
        EXPECT_EQ(editor->draggableViewsArray(), (QList<QWidget*>{editor->presetViewerCollectionView(), editor->imagePreviewImageView()}));
        editor->presetViewerCollectionView()->reloadData();
        EXPECT_EQ(editor->presetViewerCollectionView()->numberOfItemsInSection(0), 2) << "the strip shows the library";
        // The same item again reconfigures: an edit made meanwhile shows.
        item->setNameQuiet(QStringLiteral("Renamed"));
        editor->imagePreviewImageView()->setShowLabel(true);
        editor->setEditedImage(item);
        EXPECT_EQ(editor->imagePreviewImageView()->nameLabel()->text(), QStringLiteral("Renamed - 512x256 RGBA"));
    }
}

TEST_F(ImageEditorTest, CopyOffersPNGAndBMPWhichEnablePasteThatAddsTheSelectedItemToTheCurrentGroup)
{
    TLPatternEditorController editor;
    open(editor, patternB);
    // Builds a new menu on each call, because the paste entry's enabled state is read from the
    // menu after the clipboard has changed. The menu is deleted on return, so only the flag leaves
    // the lambda.
    const auto pasteEntry = [&] {
        const std::unique_ptr<QMenu> menu = editor.optionsMenu();
        const QList<QAction*> entries = menu->actions();
        EXPECT_EQ(entries.at(0)->text(), QStringLiteral("Copy Image To Clipboard"));
        EXPECT_EQ(entries.at(1)->text(), QStringLiteral("Paste Image From Clipboard"));
        EXPECT_TRUE(entries.at(2)->isSeparator());
        return entries.at(1)->isEnabled();
    };
    pasteboard->setText(QStringLiteral("words"));
    EXPECT_FALSE(TLImageEditorController::canPasteImage());
    EXPECT_FALSE(pasteEntry()) << "nothing image-like on the clipboard";

    // The copy replaces the plain text from before, which turns the paste entry from disabled to
    // enabled.
    editor.optionsCopyAction();
    EXPECT_TRUE(pasteboard->hasDataForType(TavPasteboard::kPNGType));
    EXPECT_TRUE(pasteboard->hasDataForType(TavPasteboard::kBMPType));
    EXPECT_TRUE(pasteEntry());
    // Decodes the clipboard bytes again to show that the copy holds the pattern at its own 4 x 4
    // size and in its own colours, not the enlarged or tiled preview.
    QImage png;
    ASSERT_TRUE(png.loadFromData(pasteboard->dataForType(TavPasteboard::kPNGType), "PNG"));
    EXPECT_EQ(png.size(), QSize(4, 4));
    EXPECT_EQ(png.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(png.pixelColor(3, 0), QColor(Qt::blue));

    const auto group = patterns()->currentGroup();
    editor.optionsPasteAction();
    // The group starts with two patterns, so the pasted one is the third, at index 2. It must be a
    // pattern item, since it was pasted through the pattern editor.
    ASSERT_EQ(group->count(), 3);
    const auto pasted = std::dynamic_pointer_cast<TavPatternPresetItem>(group->itemAtIndex(2));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(group->selectedItemForActiveTool(), pasted);
    EXPECT_EQ(pasted->storage()->size(), TavSize(4, 4));

    // Without a shown picture the copy leaves nothing to paste.
    TLImageEditorController empty;
    // The clipboard still holds the pattern copied above. For canPasteImage to turn false, a copy
    // with no item has to clear it and not just do nothing.
    open(empty, nullptr);
    empty.optionsCopyAction();
    EXPECT_FALSE(TLImageEditorController::canPasteImage());
}

TEST_F(ImageEditorTest, DraggingThePreviewIntoTheStripSavesACopyOfTheEditedItem)
{
    TLPatternEditorController editor;
    // Not part of the library, and its name is unique there, so finding that name later can only
    // be the result of the drop.
    const auto edited = pattern(QStringLiteral("Edited"), picture(6, 6, Qt::green));
    open(editor, edited);
    TLGenericPresetViewerCollectionView& strip = *editor.presetViewerCollectionView();
    strip.reloadData();
    // The cell is asked for only after the reload and a second of virtual time, so that the strip
    // has laid out its items.
    clock->advance(1);
    TLGenericPresetViewerItem* target = strip.itemAtIndexPath({0, 1});
    ASSERT_NE(target, nullptr);
    QWidget* preview = editor.imagePreviewImageView();
    const QPoint start(120, 80);
    QTest::mousePress(preview, Qt::LeftButton, {}, start);
    // One pixel more than the platform's drag distance, since a shorter move would still count as
    // a click.
    QTest::mouseMove(preview, start + QPoint(0, QApplication::startDragDistance() + 1));
    // The drop point is the cell's centre turned into the strip's coordinates, because the
    // remaining mouse events are sent to the strip and not to the cell.
    const QPoint onTarget = target->view()->mapTo(&strip, target->view()->rect().center());
    QTest::mouseMove(&strip, onTarget);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, onTarget);

    const auto group = patterns()->currentGroup();
    std::shared_ptr<TavPresetItem> saved;
    // Searches by name instead of by index, so the test does not depend on where in the group the
    // drop places the copy.
    for (const auto& item : group->items())
        if (item->name() == QStringLiteral("Edited")) saved = item;
    ASSERT_NE(saved, nullptr) << "the drop put the edited pattern into the library";
    EXPECT_NE(saved, edited) << "as a copy";
    EXPECT_NE(std::dynamic_pointer_cast<TavPatternPresetItem>(saved), nullptr);
}

TEST_F(ImageEditorTest, PickingAStripItemEditsACopyWithItsIdentifierAndTellsTheDelegate)
{
    TLPatternEditorController editor;
    DelegateRecorder recorder;
    // The delegate is set before the editor opens. With exactly one report expected at the end,
    // this also shows that setting the edited item from code tells the delegate nothing; only the
    // pick does.
    editor.setDelegate(&recorder);
    // Turned on beforehand so that the later checks can show a pick resetting it, in the editor
    // and in its preview.
    editor.setInvert(true);
    open(editor, patternA);
    editor.presetViewerCollectionView()->reloadData();
    clock->advance(1);
    TLGenericPresetViewerItem* cell = editor.presetViewerCollectionView()->itemAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell->view(), Qt::LeftButton, {}, QPoint(5, 5));
    const auto edited = editor.editedImage();
    ASSERT_NE(edited, nullptr);
    // Editing works on a copy so that the library's own item stays untouched. The group still
    // marks the original, patternB, as selected.
    EXPECT_NE(edited, patternB) << "a copy";
    EXPECT_NE(std::dynamic_pointer_cast<TavPatternPresetItem>(edited), nullptr);
    EXPECT_EQ(edited->storedIdentifier(), QStringLiteral("brick-id"));
    EXPECT_EQ(edited->name(), QStringLiteral("Brick"));
    EXPECT_FALSE(editor.invert());
    EXPECT_FALSE(editor.imagePreviewImageView()->invert());
    EXPECT_EQ(editor.imagePreviewImageView()->image(), edited);
    EXPECT_EQ(patterns()->currentGroup()->selectedItemForActiveTool(), patternB);
    ASSERT_EQ(recorder.told.size(), 1u);
    EXPECT_EQ(recorder.told[0], edited);
}

TEST_F(ImageEditorTest, ThumbnailsOnlyGrowsTheStripOverTheParametersAndTheSegmentStartsAtTheColourEditorsMode)
{
    // The stored value only presets the segment. The layout starts as Editor for both values, so
    // with 0 stored the segment and the view mode differ until a segment is clicked.
    for (int stored : {0, 1}) {
        TLSettings::setIntegerForKey(stored, TLSettingColorEditorViewKey);
        TLImageEditorController editor;
        open(editor, stampA);
        EXPECT_EQ(editor.viewSegment()->selectedSegment(), stored);
        EXPECT_EQ(editor.viewMode(), TLImageEditorController::Editor) << "the window opens in its own layout";
        EXPECT_FALSE(editor.containerView()->isHidden());
    }
    TLImageEditorController editor;
    open(editor, stampA);
    const QRect original = editor.thumbnailsView()->geometry();
    EXPECT_EQ(editor.thumbnailsOriginalFrame(), original);
    // Segment 0 is the thumbnails-only mode and segment 1 the editor mode.
    editor.segmentClicked(0);
    EXPECT_EQ(editor.viewMode(), TLImageEditorController::ThumbnailsOnly);
    const QRect grown = editor.thumbnailsView()->geometry();
    EXPECT_EQ(grown.height(), TLImageEditorController::kThumbnailsOnlyHeight);
    // Bottom, left and width stay put while the height changes, so the strip grows upwards over
    // the parameters, which are hidden. The name label stands in for them while they are away.
    EXPECT_EQ(grown.bottom(), original.bottom());
    EXPECT_EQ(grown.x(), original.x());
    EXPECT_EQ(grown.width(), original.width());
    EXPECT_TRUE(editor.containerView()->isHidden());
    EXPECT_FALSE(editor.imagePreviewImageView()->nameLabel()->isHidden());
    editor.segmentClicked(1);
    // Going back restores the exact frame remembered at opening, so switching to and fro does not
    // shift the strip.
    EXPECT_EQ(editor.thumbnailsView()->geometry(), original);
    EXPECT_FALSE(editor.containerView()->isHidden());
    EXPECT_TRUE(editor.imagePreviewImageView()->nameLabel()->isHidden());
    EXPECT_EQ(TLSettings::integerForKey(TLSettingColorEditorViewKey), 1) << "the image editor stores no mode";
}

TEST_F(ImageEditorTest, AStandaloneOpeningUsesTwoHintShowingsAModalOneOne)
{
    // The count is shared by both openings below: 5 - 2 = 3 after the standalone one, then 3 - 1 =
    // 2 after the modal one.
    TLSettings::setIntegerForKey(5, TLSettingCountDraggingInfoKey);
    TLPatternEditorController standalone;
    standalone.setStandalone(true);
    standalone.setEditedImage(patternA);
    standalone.showAsChildWindowOf(nullptr);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingCountDraggingInfoKey), 3);
    standalone.window()->close();

    TLImageEditorController modal;
    modal.setEditedImage(stampA);
    // runModal blocks until the editor ends, so the ending is queued beforehand and runs inside
    // the modal event loop.
    QTimer::singleShot(0, modal.window(), [&] { modal.cancelAction(); });
    EXPECT_EQ(modal.runModal(), 0);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingCountDraggingInfoKey), 2);
}

TEST_F(ImageEditorTest, TheCloseActionEndsAModalRunAsOKAnyOtherClosingAsCancelAndOnlyOnce)
{
    // Code 1 means OK and 0 Cancel. In the last case the window is closed after OK has already
    // ended the run; that second ending must not turn the 1 into a 0.
    const struct {
        const char* what;
        std::function<void(TLImageEditorController&)> end;
        int code;
    } cases[] = {
        {"close action", [](TLImageEditorController& e) { e.closeAction(); }, 1},
        {"window closed", [](TLImageEditorController& e) { e.window()->close(); }, 0},
        {"OK, then closed", [](TLImageEditorController& e) {
             e.okAction();
             e.window()->close();
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TLSettings::setIntegerForKey(5, TLSettingCountDraggingInfoKey);
        TLImageEditorController editor;
        editor.setEditedImage(stampA);
        bool hintShownWhileModal = false;
        // Capturing locals by reference works here because runModal does not return before c.end
        // has run, so they are all still alive.
        QTimer::singleShot(0, editor.window(), [&] {
            // The hint shows a second after opening and fades after five more, within the run.
            clock->advance(1);
            // Both conditions are recorded inside the run, since they no longer hold after the
            // fade: the hint is visible and its hiding is scheduled.
            hintShownWhileModal = !editor.imagePreviewImageView()->dragInfoView()->isHidden() && editor.imagePreviewImageView()->hasPendingHideInfo();
            clock->advance(5);
            EXPECT_FALSE(editor.imagePreviewImageView()->hasPendingHideInfo());
            c.end(editor);
        });
        EXPECT_EQ(editor.runModal(), c.code);
        EXPECT_TRUE(hintShownWhileModal);
        EXPECT_TRUE(editor.modalClosed());
        // The run must also release the application's modal state, or later windows would stay
        // blocked.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// ---- A pattern button's modal editor -------------------------------------------------------------

class ModalPatternButtonTest : public ImageEditorTest {
protected:
    void SetUp() override
    {
        // The base part comes first, as the button and editor rely on its libraries and clock.
        ImageEditorTest::SetUp();
        owner->colorItem = patternA;
        // The name has to be set before configureObjectView, which connects the views below host
        // to the properties they name.
        button->setPropertyName(QStringLiteral("colorItem"));
        button->setModalEditor(true);
        set->configureObjectView(&host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    std::shared_ptr<proptest::Owner> owner = std::make_shared<proptest::Owner>();
    // Made from owner, so it must be declared after it. The host comes later still and is
    // destroyed first, taking its buttons with it while the property set is alive.
    std::shared_ptr<TavProperties> set = owner->makeSet();
    QWidget host;
    // Owned by host as its child widget, so it is never deleted here.
    TLPatternButton* button = new TLPatternButton(&host);
};

TEST_F(ModalPatternButtonTest, OKKeepsThePickedItemAndCancelPutsBackTheItemTheSlotHad)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Reset for each round, because the round before leaves a different object in the slot.
        owner->colorItem = patternA;
        QString title;
        // Queued before the click, since button->click() only returns once the editor has closed.
        // The lambda runs inside the modal loop and must end it by pressing one of the buttons.
        QTimer::singleShot(0, &host, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            title = window->windowTitle();
            TLGenericPresetViewerCollectionView* strip = nullptr;
            for (QWidget* child : window->findChildren<QWidget*>())
                if (auto* found = dynamic_cast<TLGenericPresetViewerCollectionView*>(child)) strip = found;
            ASSERT_NE(strip, nullptr);
            strip->reloadData();
            clock->advance(1);
            ASSERT_NE(strip->itemAtIndexPath({0, 1}), nullptr);
            QTest::mouseClick(strip->itemAtIndexPath({0, 1})->view(), Qt::LeftButton, {}, QPoint(5, 5));
            // Read while the editor is still open: the pick reaches the slot at once, not only on
            // OK. That is why Cancel has to put something back.
            const auto picked = std::dynamic_pointer_cast<TavPatternPresetItem>(owner->colorItem);
            EXPECT_NE(picked, nullptr);
            EXPECT_EQ(picked ? picked->storedIdentifier() : QString(), QStringLiteral("brick-id")) << "the delegate stored the pick";
            stripButton(window, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"))->click();
        });
        button->click();
        EXPECT_EQ(title, QStringLiteral("Patterns"));
        const auto slot = std::dynamic_pointer_cast<TavPatternPresetItem>(owner->colorItem);
        ASSERT_NE(slot, nullptr);
        // OK leaves the slot as the pick set it, Brick. Cancel restores Paper.
        EXPECT_EQ(slot->name(), ok ? QStringLiteral("Brick") : QStringLiteral("Paper"));
        if (!ok) {
            // Equal in name but not the same object: the slot is restored from a copy, so code
            // holding patternA must not expect it back by pointer.
            EXPECT_NE(slot, patternA) << "a copy taken before the editor opened";
        }
        EXPECT_FALSE(button->shownImage().isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(ModalPatternButtonTest, AnImageButtonOpensTheImageEditorOnTheStampImagesWithItsInvertFlag)
{
    auto* imageButton = new TLImageButton(&host);
    imageButton->setPropertyName(QStringLiteral("colorItem"));
    imageButton->setModalEditor(true);
    imageButton->setInvert(true);
    // Configured a second time because the call in SetUp ran before this button existed.
    set->configureObjectView(&host);
    owner->colorItem = stampA;
    QString title;
    // Starts at -1 so that a strip that was never found differs from an empty one.
    qint64 stripItems = -1;
    bool previewInverts = false;
    QTimer::singleShot(0, &host, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        title = window->windowTitle();
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (auto* strip = dynamic_cast<TLGenericPresetViewerCollectionView*>(child)) {
                strip->reloadData();
                stripItems = strip->numberOfItemsInSection(0);
            }
            // Compares by pointer: on opening, the preview shows the slot's own item. Copies come
            // in only with a pick.
            if (auto* preview = dynamic_cast<TLImagePreviewImageView*>(child)) previewInverts = preview->invert() && preview->image() == stampA;
        }
        // The editor has to be closed from in here, or the click below would not return. The
        // checks therefore use values saved before this point.
        stripButton(window, QStringLiteral("Cancel"))->click();
    });
    imageButton->click();
    EXPECT_EQ(title, QStringLiteral("Images"));
    EXPECT_EQ(stripItems, 2) << "the stamp images";
    EXPECT_TRUE(previewInverts) << "the button's flag reaches the preview with the slot's item itself";
}
