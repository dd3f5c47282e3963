// The canvas dock's zoom and size labels and the rulers' unit menus.
#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "engine/properties/TavProperty.h"
#include "ui/controls/TLCanvasDockControls.h"
#include "ui/controls/TLMenu.h"

namespace {

class CanvasDockControlsTest : public CanvasDisplayFixture {
protected:
    void SetUp() override
    {
        CanvasDisplayFixture::SetUp();
        showDocument(TavSize(4000, 3000));
        controls = dynamic_cast<TLCanvasDockControls*>(controller->dockLabels());
        ASSERT_TRUE(controls);
        label = controls->dragLabel();
    }
    // The pointer at a window x, over the label's own row.
    void mouse(QEvent::Type type, double windowX)
    {
        const QPointF window(windowX, label->mapTo(label->window(), QPointF(0, 5)).y());
        const QPointF local = label->mapFrom(label->window(), window);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, window, label->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &event);
    }
    float zoom() const { return document->canvas->canvasZoom(); }

    TLCanvasDockControls* controls = nullptr;
    TLSimpleDragLabel* label = nullptr;
};

TEST_F(CanvasDockControlsTest, LabelsShowTheActiveDocument)
{
    touch->scaleTo(1.2f);
    EXPECT_EQ(label->stringValue(), QStringLiteral("120%"));
    EXPECT_EQ(dynamic_cast<TLLabel*>(controls->sizeLabel())->stringValue(), QStringLiteral("4000 x 3000px @ 72 ppi"));
    document->image->properties()->setIntegerForKey(300, QStringLiteral("resolution"));
    document->image->setSize(TavSize(400, 300));
    EXPECT_EQ(dynamic_cast<TLLabel*>(controls->sizeLabel())->stringValue(), QStringLiteral("400 x 300px @ 300 ppi"));
}

TEST_F(CanvasDockControlsTest, DraggingTheZoomLabelMovesAlongThreeSpans)
{
    touch->scaleTo(1);
    // The first press of all already drags along the zoom's spans.
    mouse(QEvent::MouseButtonPress, 500);
    EXPECT_FLOAT_EQ(label->beginLocation(), 500);
    EXPECT_FLOAT_EQ(label->maxValueThirdArea(), touch->navigation().maxCanvasScale());
    // 100 % lies at 1000 x 0.33 / 2 of the drag area.
    EXPECT_FLOAT_EQ(label->beginValue(), 165);

    // 100 points right: the fraction moves by 0.1, the zoom by the first span's slope.
    mouse(QEvent::MouseMove, 600);
    EXPECT_NEAR(zoom(), 0.265 / 0.33 * 2, 1e-4);
    // Into the second span: 2 + (0.5 - 0.33) / 0.33 x 8.
    mouse(QEvent::MouseMove, 835);
    EXPECT_NEAR(zoom(), 2 + (0.5 - 0.33) / 0.33 * 8, 1e-3);
    // Beyond the right end the zoom holds at the maximum.
    mouse(QEvent::MouseMove, 5000);
    EXPECT_FLOAT_EQ(zoom(), touch->navigation().maxCanvasScale());
    mouse(QEvent::MouseButtonRelease, 5000);
    EXPECT_EQ(label->beginValue(), 0);
    EXPECT_EQ(label->beginLocation(), 0);

    // Beyond the left end the label asks for no zoom at all; the canvas keeps its smallest.
    touch->scaleTo(1);
    mouse(QEvent::MouseButtonPress, 500);
    mouse(QEvent::MouseMove, 400);
    const float smaller = zoom();
    EXPECT_NEAR(smaller, 0.065 / 0.33 * 2, 1e-4);
    mouse(QEvent::MouseMove, -5000);
    EXPECT_LE(zoom(), smaller);
    mouse(QEvent::MouseMove, -6000);
    const float least = zoom();
    touch->scaleTo(0);
    EXPECT_FLOAT_EQ(least, zoom());
    mouse(QEvent::MouseButtonRelease, -6000);
}

TEST(CanvasDockControlsAlone, ABarOutlivingItsControlsIgnoresPresses)
{
    QWidget bar;
    auto controls = std::make_unique<TLCanvasDockControls>(&bar);
    QPointer<TLSimpleDragLabel> label = controls->dragLabel();
    controls.reset();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->labelDelegate(), nullptr);
    QTest::mousePress(label, Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(label, Qt::LeftButton, {}, {5, 5});
}

TEST_F(CanvasDockControlsTest, RulersCarryTheUnitMenu)
{
    auto* menu = dynamic_cast<TLMenu*>(controller->topRuler()->menu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->boundProperty(), TLSettings::sharedInstance().properties()->propertyForKey(QStringLiteral("units")));
    EXPECT_TRUE(dynamic_cast<TLMenu*>(controller->leftRuler()->menu()));
    // Choosing centimetres changes both rulers and the stored unit.
    QAction* centimetres = menu->itemWithTag(TLRulerView::kCentimetres);
    ASSERT_TRUE(centimetres);
    EXPECT_EQ(centimetres->text(), QStringLiteral("cm"));
    centimetres->trigger();
    EXPECT_EQ(controller->topRuler()->unit(), TLRulerView::kCentimetres);
    EXPECT_EQ(controller->leftRuler()->unit(), TLRulerView::kCentimetres);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingRulerUnitKey), TLRulerView::kCentimetres);
    menu->itemWithTag(TLRulerView::kPixels)->trigger();
}

}  // namespace
