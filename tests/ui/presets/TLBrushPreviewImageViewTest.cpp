// The brush editor's sample-stroke preview on screen: what it paints and when it paints again, the
// preview document it keeps, its label and hint strips, and its drag picture.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "ui/presets/TLBrushPreviewImageView.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Outside the anonymous namespace: tools are known by class name.
class BrushPreviewProbeTool : public TavPresetTool {
    // The tool serves as a preset item that is neither brush, tip, curve nor colour. It shows that
    // the preview does not repaint for every item that changes, even for a tool that needs a
    // brush.
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return 2; }
    bool needsBrush() const override { return true; }
    QString iconName() const override { return QStringLiteral("icon"); }

protected:
    // The constructor is protected, so tests obtain the tool through TavPresetItem::create.
    BrushPreviewProbeTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(BrushPreviewProbeTool, false)

namespace brush_preview_test {

// A preview that believes its window has the backing scale the test gives it.
class ScaledPreview : public TLBrushPreviewImageView {
public:
    using TLBrushPreviewImageView::TLBrushPreviewImageView;
    // Changing this does not repaint by itself. The new scale takes effect at the next
    // updateBrushPreview().
    double scale = 1;

protected:
    double backingScaleFactor() const override { return scale; }
};

// Shows a real window with the preview inside it, since the preview only repaints for changes
// while its window is visible. The helpers send a change notice and detect whether a new picture
// was painted.
class BrushPreviewViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(320, 140);
        // The window is the parent and deletes the preview, so the fixture keeps only a plain
        // pointer.
        preview = new ScaledPreview(&window);
        // The size of 300 by 120 is the basis for the picture sizes, label positions and drag
        // limits expected in the tests.
        preview->setGeometry(10, 10, 300, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static void post(const std::shared_ptr<TavPresetItem>& item)
    {
        // The item travels as a shared pointer to the base class. The parameter type of post()
        // converts brushes, tips and curves to it first, which matters because a QVariant
        // remembers the exact type it was given.
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(
            TavPresetItemDidChange, QVariantMap{{QStringLiteral("presetItem"), QVariant::fromValue(item)}});
    }

    // Whether a change of the item made the preview paint again.
    bool repaintsOn(const std::shared_ptr<TavPresetItem>& item)
    {
        // The key is read again directly after posting, without running the event loop, so only a
        // repaint done during the notification counts.
        const qint64 before = preview->image().cacheKey();
        post(item);
        return preview->image().cacheKey() != before;
    }

    // The widest vertical run of stroke pixels over all columns of the shown picture.
    static int widestBand(const QImage& picture)
    {
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
        int widest = 0;
        for (int x = 0; x < rgba.width(); ++x) {
            // The run starts at 0 for each column, so stroke at the bottom of one column does not
            // join stroke at the top of the next.
            int run = 0;
            for (int y = 0; y < rgba.height(); ++y) {
                run = qGray(rgba.pixel(x, y)) > 80 ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return widest;
    }

    QWidget window;
    ScaledPreview* preview = nullptr;
};

TEST_F(BrushPreviewViewTest, IsRedUntilTheFirstRepaintThenShowsTheStrokeInADocumentItKeeps)
{
    // The point lies in the middle of the 300 by 120 view, where the red placeholder must later
    // give way to the painted picture.
    EXPECT_EQ(preview->grab().toImage().pixelColor(150, 60), QColor(Qt::red));

    preview->setBrush(TavBrushPresetItem::defaultBrush());
    ASSERT_FALSE(preview->image().isNull());
    EXPECT_EQ(preview->image().size(), QSize(300, 120));
    EXPECT_NE(preview->grab().toImage().pixelColor(150, 60), QColor(Qt::red));
    const std::shared_ptr<TavImage3> document = preview->previewImage();
    ASSERT_TRUE(document);

    preview->updateBrushPreview();
    EXPECT_EQ(preview->previewImage(), document) << "a repaint at the same pixel size reuses the document";

    // At scale 2 the 300 by 120 view needs 600 by 240 pixels. The kept document no longer fits, so
    // both it and the picture must take the new size.
    preview->scale = 2;
    preview->updateBrushPreview();
    ASSERT_TRUE(preview->previewImage());
    EXPECT_EQ(preview->previewImage()->size(), TavSize(600, 240));
    EXPECT_EQ(preview->image().size(), QSize(600, 240));

    preview->cleanup();
    EXPECT_FALSE(preview->previewImage());
}

TEST_F(BrushPreviewViewTest, RaisingTheTipSizeWidensThePaintedBand)
{
    const auto brush = TavBrushPresetItem::defaultBrush();
    brush->stamp()->properties()->setFloatForKey(10, QStringLiteral("diameter"));
    preview->setBrush(brush);
    const int thin = widestBand(preview->image());
    // Nothing asks for a repaint here. The preview has to notice the change of the tip's property
    // by itself, before the width is measured on the next line.
    brush->stamp()->properties()->setFloatForKey(40, QStringLiteral("diameter"));
    const int wide = widestBand(preview->image());
    // Without this check, a first picture with no stroke at all would let the comparison below
    // pass for any visible band.
    EXPECT_GT(thin, 0);
    EXPECT_GT(wide, thin * 2) << thin << " -> " << wide;
}

TEST_F(BrushPreviewViewTest, RepaintsOnBrushTipAndCurveChangesAndOnColourOnlyWhenColoured)
{
    const auto brush = TavBrushPresetItem::defaultBrush();
    preview->setBrush(brush);
    const auto color = TavColorPresetItem::createWithRedGreenBlue(1, 0, 0);
    const std::shared_ptr<TavPresetItem> tool = TavPresetItem::create<BrushPreviewProbeTool>();

    EXPECT_TRUE(repaintsOn(brush));
    EXPECT_TRUE(repaintsOn(TavBrushPresetItem::defaultBrush())) << "any brush, not only the shown one";
    EXPECT_TRUE(repaintsOn(brush->stamp()));
    EXPECT_TRUE(repaintsOn(TavCurvePresetItem::defaultCurve()));
    EXPECT_FALSE(repaintsOn(tool));
    // If changing this switch itself repaints the preview, that does not disturb the check,
    // because repaintsOn() reads its starting key afterwards.
    brush->properties()->setBoolForKey(false, QStringLiteral("showColoredPreview"));
    EXPECT_FALSE(repaintsOn(color));
    brush->properties()->setBoolForKey(true, QStringLiteral("showColoredPreview"));
    EXPECT_TRUE(repaintsOn(color));

    // The same brush change repainted above while the window was shown, so only the hidden window
    // can make the difference.
    window.hide();
    EXPECT_FALSE(repaintsOn(brush)) << "not while the window is hidden";
}

TEST_F(BrushPreviewViewTest, TheLabelNamesTheBrushAndTheLargerSideOfItsTip)
{
    // The sides differ so that the label shows which one it uses: of 120 and 80 it must name 120.
    QImage picture(120, 80, QImage::Format_RGBA8888);
    picture.fill(Qt::black);
    const auto brush = TavBrushPresetItem::createWithOSImage(picture);
    brush->setName(QStringLiteral("Stamp"));
    preview->setBrush(brush);
    EXPECT_FALSE(preview->nameLabel()->isVisibleTo(preview));

    preview->setShowLabel(true);
    EXPECT_TRUE(preview->nameLabel()->isVisibleTo(preview));
    EXPECT_EQ(preview->nameLabel()->text(), QStringLiteral("Stamp - 120 px"));
    // The label is 18 high in a view 120 high, so it starts at 102 and spans the full width.
    EXPECT_EQ(preview->nameLabel()->geometry(), QRect(0, 120 - 18, 300, 18)) << "along the bottom";
    EXPECT_EQ(preview->dragInfoView()->geometry(), QRect(0, 0, 300, 30)) << "along the top";
}

TEST_F(BrushPreviewViewTest, TheDragPictureHasTheStripCellSizeAndCarriesTheBrush)
{
    const auto brush = TavBrushPresetItem::defaultBrush();
    preview->setBrush(brush);
    TLGenericPresetViewerLayout layout;
    preview->setViewerLayout(&layout);
    // The layout's mode decides the cell size, and the drag picture must follow it each time it is
    // asked for, with the preview left unchanged between the two rounds.
    for (const qint32 mode : {1, 2}) {
        layout.setViewMode(mode);
        const QSizeF cell = layout.itemSize();
        const auto picture = preview->representationViewAtPoint({100, 50});
        EXPECT_EQ(QSizeF(picture->size()), cell) << mode;
        // Centred on the point, to the pixel.
        EXPECT_NEAR(picture->x(), 100 - cell.width() / 2, 0.5) << mode;
        // Widgets sit on whole pixels, so half a pixel of difference is allowed. A cell 75 high
        // would ideally start at 12.5, and both 12 and 13 pass.
        EXPECT_NEAR(picture->y(), 50 - cell.height() / 2, 0.5) << mode;
        const TavSize asked(cell.width(), cell.height());
        // Mode 2 goes with the brush's big thumbnail and mode 1 with the ordinary one. Each must
        // have the size of the cell.
        EXPECT_EQ(mode == 2 ? brush->bigThumbnailSize() : brush->thumbnailSize(), asked) << mode;
    }
    EXPECT_EQ(preview->dataItemAtPoint({1, 1}), brush);
    // This is the last pixel inside the 300 by 120 view. The next check lies just past the right
    // edge, where no drag may start.
    EXPECT_TRUE(preview->canDragAtPoint({299, 119}));
    EXPECT_FALSE(preview->canDragAtPoint({301, 50}));
}

}  // namespace brush_preview_test
