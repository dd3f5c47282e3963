// The free transform tool's bar: the mode container, the point groups, the pivot check box and
// the context menu, over the real tool transforming a layer.

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "tests/ui/dock/OptionsBarsFixture.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLTextField.h"
#include "ui/dock/TLTransformToolController.h"

#include <QTest>

namespace {

// Drives the transform bar from both sides and checks that the other side follows. Some tests
// change the tool's mode, pivot or snapping and then read the bar's views, check box and menu
// titles. Others click the box or trigger menu items and then read the tool. The tool's property
// set is the state that ties the two together, so the tool and the bar built for it live as long
// as each test. The last test sends Escape to the open pop-up and then to the canvas.
class TransformBarTest : public OptionsBarsTest {
protected:
    TransformBarTest()
    {
        // Member initialisers run before this body, so the tool already exists when the layer is
        // added and the bar is asked for.
        layer(QStringLiteral("Content"));
        transformBar = barFor<TLTransformToolController>(tool);
    }
    void setMode(int mode) { tool->properties()->setIntegerForKey(mode, QStringLiteral("mode")); }
    // Direct children only: the fields nested inside a mode's view would otherwise be listed next
    // to the view itself.
    QList<QWidget*> shownModeViews() const { return transformBar->modeView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

    std::shared_ptr<TavFreeTransformTool> tool = makeTool<TavFreeTransformTool>();
    std::shared_ptr<TLTransformToolController> transformBar;
};

TEST_F(TransformBarTest, ModeSwapsTheContainersViewAndBindsOnlyTheShownOne)
{
    ASSERT_TRUE(transformBar);
    setMode(TavFreeTransformTool::kWarp);
    EXPECT_TRUE(shownModeViews().isEmpty());
    // The scale view is bound only once it is shown.
    QWidget* scale = transformBar->modeViewAt(TLTransformToolController::kScaleView);
    const auto scaleField = [scale] {
        for (auto* field : scale->findChildren<TLTextField*>())
            if (field->propertyName() == QStringLiteral("scaleX")) return field;
        // The cast gives both returns the same pointer type; a bare nullptr would make the
        // lambda's return type ambiguous and it would not compile.
        return static_cast<TLTextField*>(nullptr);
    };
    // Found while warp leaves the container empty, so the scale view and its fields exist before
    // they are shown.
    ASSERT_TRUE(scaleField());
    setMode(TavFreeTransformTool::kScale);
    EXPECT_EQ(shownModeViews(), QList<QWidget*>{scale});
    EXPECT_EQ(scaleField()->boundProperty(), tool->properties()->propertyForKey(QStringLiteral("scaleX")));
    for (const int unchanged : {int(TavFreeTransformTool::kMultitouch)}) {
        // The mode goes straight into the property and updateModeView is called by hand, so this
        // checks that method's own choice: multitouch leaves the scale view where it was.
        tool->properties()->propertyForKey(QStringLiteral("mode"))->setValueQuiet(unchanged);
        transformBar->updateModeView();
        EXPECT_EQ(shownModeViews(), QList<QWidget*>{scale}) << unchanged;
    }
}

TEST_F(TransformBarTest, PointListShowsOneGroupAndThePivotBoxFollowsScalePivot)
{
    for (int index = 0; index <= 5; ++index) {
        transformBar->showPoint(index);
        // Exactly one group may show: showPoint(2) leaves group 2 and hides the others. isHidden
        // reads the widget's own flag, so the bar need not be on screen.
        for (int group = 0; group < TLTransformToolController::kPointViewCount; ++group)
            EXPECT_EQ(!transformBar->pointView(TLTransformToolController::PointView(group))->isHidden(), group == index) << index;
    }
    // The starting value is read, not assumed, so the two flips below, one from the box and one
    // from the tool, work from either default.
    const bool before = tool->properties()->boolForKey(QStringLiteral("scalePivot"));
    EXPECT_EQ(transformBar->pivotCheckBox()->isChecked(), before);
    transformBar->pivotCheckBox()->click();
    EXPECT_EQ(tool->properties()->boolForKey(QStringLiteral("scalePivot")), !before);
    EXPECT_EQ(transformBar->pivotCheckBox()->isChecked(), !before);
    tool->toggleScalePivot();
    EXPECT_EQ(transformBar->pivotCheckBox()->isChecked(), before);
}

TEST_F(TransformBarTest, ContextMenuOffersModesByPerspectiveAndPivotAndSnappingByState)
{
    const auto titles = [this] {
        QStringList shown;
        const auto menu = transformBar->transformMenu();
        for (QAction* item : menu->actions()) shown << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return shown;
    };
    tool->setPerspectiveTransformAllowed(false);
    tool->hidePivotPoint();
    tool->disableSnappingToPixels();
    // With perspective off and snapping disabled there are 10 entries. The second list has 14:
    // three more modes and the snapping item, which is absent here, not renamed.
    EXPECT_EQ(titles(), (QStringList{"Scale", "Rotate", "Move", "Skew", "-", "Flip Vertical", "Flip Horizontal", "-", "Show Pivot Point",
                                     "Reset Pivot Point"}));
    tool->setPerspectiveTransformAllowed(true);
    tool->showPivotPoint();
    tool->enableSnappingToPixels();
    EXPECT_EQ(titles(), (QStringList{"Scale", "Rotate", "Move", "Skew", "Perspective", "Free", "Warp", "-", "Flip Vertical", "Flip Horizontal",
                                     "-", "Hide Pivot Point", "Reset Pivot Point", "Disable Snapping To Pixels"}));

    // Through the tool's request, as the canvas asks: the items run their commands.
    const auto choose = [this](const char* title) {
        // The first lambda opens the menu and the second acts on it once it is up.
        poppedMenu([this] { tool->showContextMenuWithEventObjectLayerPicker(nullptr, QVariant(), false); },
                   [title](QMenu& menu) { itemTitled(menu, QString::fromLatin1(title))->trigger(); });
    };
    choose("Rotate");
    EXPECT_EQ(tool->mode(), TavFreeTransformTool::kRotate);
    EXPECT_EQ(shownModeViews(), QList<QWidget*>{transformBar->modeViewAt(TLTransformToolController::kRotateView)});
    choose("Hide Pivot Point");
    EXPECT_FALSE(tool->isShowPivotEnabled());
    choose("Disable Snapping To Pixels");
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());
    // Read before the flip, because the check compares old with new: a box from x 0 to x 100 ends
    // with its top left corner at x 100.
    const auto corners = tool->corners();
    choose("Flip Horizontal");
    EXPECT_EQ(tool->corners()[TavFreeTransformTool::kTopLeft].x, corners[TavFreeTransformTool::kTopRight].x);
}

// Escape on the open Mode pop-up closes the pop-up; the transform goes on. Escape on the canvas
// still cancels it.
TEST_F(TransformBarTest, EscapeOnTheModePopUpClosesOnlyThePopUp)
{
    TLPopUpButton2* mode = nullptr;
    // The pop-ups declare no meta-object of their own: found by their C++ type.
    for (QWidget* view : transformBar->view()->findChildren<QWidget*>())
        if (auto* popUp = dynamic_cast<TLPopUpButton2*>(view); popUp && popUp->propertyName() == QStringLiteral("mode")) mode = popUp;
    ASSERT_TRUE(mode);
    const auto tools = container();
    // Without this the last check would prove nothing, as a tool that was never active also
    // differs from the active one.
    ASSERT_EQ(tools->activeTool(), tool);
    bool popped = false;
    // Queued before popUp so that it fires as soon as events run, whether inside popUp or in the
    // processEvents call after it.
    QTimer::singleShot(0, [&popped] {
        QWidget* menu = QApplication::activePopupWidget();
        popped = menu != nullptr;
        if (menu) QTest::keyClick(menu, Qt::Key_Escape);
    });
    mode->popUp();
    QCoreApplication::processEvents();
    EXPECT_TRUE(popped);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(tools->activeTool(), tool) << "the transform goes on";

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_NE(tools->activeTool(), tool) << "Escape on the canvas cancels it";
}

}  // namespace
