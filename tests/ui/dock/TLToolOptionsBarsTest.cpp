// Every tool's options bar, made from the tool's controller name, and what the painting, move,
// crop, fill, lasso, bucket and view tools' bars add.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TLControlProtocol.h"
#include "engine/tools/TavBucketFillTool.h"
#include "engine/tools/TavCropTool.h"
#include "engine/tools/TavElastifyTool.h"
#include "engine/tools/TavGradientFillTool.h"
#include "engine/tools/TavMoveTool.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/tools/TavSelectPolyLassoTool.h"
#include "engine/tools/TavWetPaintTool.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "tests/ui/controls/ReadableBoxes.h"
#include "tests/ui/dock/OptionsBarsFixture.h"
#include "ui/controls/TLActionButton.h"
#include "ui/controls/TLBrushButton.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLStepper.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldStepperBox.h"
#include "ui/dock/TLCropToolController.h"
#include "ui/dock/TLElastifyToolController.h"
#include "ui/dock/TLFillToolControllers.h"
#include "ui/dock/TLFreehandToolController.h"
#include "ui/dock/TLMoveToolController.h"
#include "ui/dock/TLSelectToolControllers.h"
#include "ui/dock/TLSmoothingPopoverController.h"
#include "ui/dock/TLSymmetryMenu.h"
#include "ui/dock/TLToolOptionsEditors.h"

#include <QWidgetAction>

#include <typeinfo>

namespace {

// Records every warning Qt reports while it is installed.
class WarningRecorder {
public:
    // Qt takes a plain function as its handler, which cannot carry an object, so the previous
    // handler and the list are static. Only one recorder may be installed at a time: a second
    // would save the first one's handler as the previous one and lose the real one.
    WarningRecorder() { s_previous = qInstallMessageHandler(&WarningRecorder::record); }
    ~WarningRecorder() { qInstallMessageHandler(s_previous); }
    // Outlives the recorder, so it can be read after the handler is restored, and must be cleared
    // before each new recording.
    static inline QStringList warnings;

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Keeps warnings, critical and fatal messages. Nothing is passed on to the previous
        // handler, so messages recorded here do not appear in the test's output.
        if (type != QtDebugMsg && type != QtInfoMsg) warnings << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// The names in the layout that neither the tool's nor (for a tool with a brush) the brush's set
// knows, as "property:name" or "action:name".
QStringList unknownNames(TLToolOptions2Controller& bar, const TavTool& tool)
{
    // The size controls are bound by the tip's key, not by their names.
    const QWidget* sizeBox = bar.sizePreviewDragLabel() ? bar.sizePreviewDragLabel()->parentWidget() : nullptr;
    // Null for a tool that needs no brush, even if it holds one, so names known only to such a
    // brush are reported.
    const auto brush = tool.needsBrush() ? tool.brushItem() : nullptr;
    // "color" names the tool's own colour, which the bar base follows outside the property set.
    const auto known = [&](const QString& name) {
        // A name may stand for a property or an object of the tool, or for a property of the
        // brush. Objects of the brush do not count.
        return tool.properties()->hasPropertyForKey(name) || tool.properties()->hasObjectNamed(name) ||
               (brush && brush->properties()->hasPropertyForKey(name)) || (name == QStringLiteral("color") && tool.needsColor());
    };
    QStringList unknown;
    for (QObject* child : bar.view()->findChildren<QObject*>()) {
        // Skips only the direct children of the size box; a control nested deeper would still be
        // checked.
        if (sizeBox && child->parent() == sizeBox) continue;
        // The control interface is not a QObject type, so it is reached by a cast across the class
        // hierarchy, which gives null for other children. A control with an empty name asks for no
        // binding and is passed over.
        if (auto* control = dynamic_cast<TLControlProtocol*>(child); control && !control->propertyName().isEmpty() && !known(control->propertyName()))
            unknown << QStringLiteral("property:") + control->propertyName();
        // Actions are looked up in the tool's set alone, never in the brush's. This is no "else"
        // branch: a button that is both a control and an action sender is checked for both names.
        if (auto* button = dynamic_cast<TLActionProtocol*>(child); button && !button->actionName().isEmpty() &&
                                                                  !tool.properties()->hasActionNamed(button->actionName()))
            unknown << QStringLiteral("action:") + button->actionName();
    }
    return unknown;
}

// Goes from the tool's brush to its stamp and asks the stamp for the name of its size property,
// since that name differs by tip: "diameter" for the paint tool's first tip, "size" for an image
// tip. The tool must hold a brush with a stamp, as nothing here checks for null.
std::shared_ptr<TavProperty> tipSizeOf(const TavTool& tool)
{
    const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(tool.brushItem());
    return brush->stamp()->properties()->propertyForKey(brush->stamp()->sizePropertyName());
}

TEST_F(OptionsBarsTest, EveryToolsControllerNameMakesItsBarWhichLoadsItsLayoutAndBindsWithoutWarnings)
{
    // Each row gives the tool's class, its expected bar and layout, whether the bar has size
    // controls for the brush tip, and whether it has a colour button, which is false where left
    // out. Some tools share a bar: blur and sharpen both use TLBlurToolController, for example. A
    // new tool with a bar needs a row here to be covered.
    const struct {
        const char* tool;
        const char* bar;
        const char* layout;
        bool brushSize;
        bool colorButton = false;
    } rows[] = {
        {"TavPaintTool", "TLPaintToolController", "TLPaintTool", true, true},
        {"TavPencilTool", "TLPencilToolController", "TLPencilTool", true, true},
        {"TavEraserTool", "TLEraserToolController", "TLEraserTool", true},
        {"TavSmudgeTool", "TLSmudgeToolController", "TLSmudgeTool", true},
        {"TavWetPaintTool", "TLWetPaintToolController", "TLWetPaintTool", true, true},
        {"TavBlurTool", "TLBlurToolController", "TLBlurTool", true},
        {"TavSharpenTool", "TLBlurToolController", "TLBlurTool", true},
        {"TavDodgeTool", "TLDodgeBurnToolController", "TLDodgeBurnTool", true},
        {"TavBurnTool", "TLDodgeBurnToolController", "TLDodgeBurnTool", true},
        {"TavSpongeTool", "TLSpongeToolController", "TLSpongeTool", true},
        {"TavCloneTool", "TLCloneToolController", "TLCloneTool", true},
        {"TavHealTool", "TLCloneToolController", "TLCloneTool", true},
        {"TavMoveTool", "TLMoveToolController", "TLMoveTool", false},
        {"TavCropTool", "TLCropToolController", "TLCropTool", false},
        {"TavRotateTool", "TLRotateToolController", "TLRotateTool", false},
        {"TavZoomTool", "TLZoomToolController", "TLZoomTool", false},
        {"TavPanTool", "TLZoomToolController", "TLZoomTool", false},
        {"TavEyedropperTool", "TLEyedropperToolController", "TLEyedropperTool", false},
        {"TavFillTool", "TLFillToolController", "TLFillTool", false, true},
        {"TavPatternFillTool", "TLPatternFillToolController", "TLPatternFillTool", false},
        {"TavGradientFillTool", "TLGradientFillToolController", "TLGradientFillTool", false},
        {"TavBucketFillTool", "TLBucketFillToolController", "TLBucketFillTool", false, true},
        {"TavPatternBucketFillTool", "TLPatternBucketFillToolController", "TLPatternBucketFillTool", false},
        {"TavSelectRectTool", "TLSelectShapeToolController", "TLSelectShapeTool", false},
        {"TavSelectEllipseTool", "TLSelectEllipseToolController", "TLSelectEllipseTool", false},
        {"TavSelectLassoTool", "TLSelectLassoToolController", "TLSelectLassoTool", false},
        {"TavSelectPolyLassoTool", "TLSelectPolyLassoToolController", "TLSelectPolyLassoTool", false},
        {"TavSelectMagicWandTool", "TLSelectMagicWandToolController", "TLSelectMagicWandTool", false},
        {"TavFreeTransformTool", "TLTransformToolController", "TLTransformTool", false},
        {"TavTextTool", "TLTextToolController", "TLTextTool", false, true},
        {"TavElastifyTool", "TLElastifyToolController", "TLElastifyTool", false},
    };
    layer(QStringLiteral("Base"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        // The class is found by its name at run time, so the lookup gives null for a tool class
        // that is not registered.
        const TavPresetItemClass* toolClass = TavPresetItemClass::classNamed(QString::fromLatin1(row.tool));
        ASSERT_TRUE(toolClass);
        const auto tool = std::dynamic_pointer_cast<TavTool>(toolClass->create());
        // Gives the fresh tool the objects it works with. The brush, gradient and colour
        // comparisons below need them in place before the bar is made.
        tool->attachNecessaryObjects();
        EXPECT_EQ(tool->controllerName(), QString::fromLatin1(row.bar));
        // The list is shared by all rows, so without this a warning from one tool would be blamed
        // on the next ones too.
        WarningRecorder::warnings.clear();
        {
            // Lives only while the bar is made. The closing brace restores the handler, and so
            // does the early return of a failed assertion.
            WarningRecorder recorder;
            ASSERT_TRUE(barFor(tool));
        }
        EXPECT_EQ(WarningRecorder::warnings, QStringList());
        // Dereferencing the bar gives its real class rather than the pointer's. With GCC and Clang
        // the name comes mangled, with the length in front, such as "21TLPaintToolController", so
        // only the end is compared.
        EXPECT_TRUE(QString::fromLatin1(typeid(*bar).name()).endsWith(QString::fromLatin1(row.bar)));
        EXPECT_EQ(bar->nibName(), QString::fromLatin1(row.layout));
        EXPECT_EQ(bar->view()->objectName(), QString::fromLatin1(row.layout));
        EXPECT_EQ(unknownNames(*bar, *tool), QStringList());
        // A tool that holds a gradient shows it in a gradient button of the bar bound to its slot.
        const TLGradientButton* gradientButton = nullptr;
        // Looks at direct children only, so a gradient button inside a box would not count as
        // found.
        for (const QWidget* child : bar->view()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (const auto* found = dynamic_cast<const TLGradientButton*>(child)) gradientButton = found;
        // Holds both ways: a tool that needs a gradient must have the button, and one that needs
        // none must not.
        EXPECT_EQ(gradientButton != nullptr, tool->needsGradient());
        if (gradientButton) {
            // Both sides are brought to the base class so that the addresses can be compared. The
            // button must hold the tool's very object, not an equal one.
            EXPECT_EQ(static_cast<TavPresetItem*>(gradientButton->gradientItem().get()), tool->gradientItem().get());
        }
        // A tool that paints with the current colour shows it in a colour button bound to its slot.
        const TLColorButton* colorButton = nullptr;
        for (const QWidget* child : bar->view()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (const auto* found = dynamic_cast<const TLColorButton*>(child)) colorButton = found;
        // The expectation comes from the table rather than from the tool's needsColor, so a tool
        // that wrongly reports its need does not slip through.
        EXPECT_EQ(colorButton != nullptr, row.colorButton);
        if (colorButton) {
            EXPECT_EQ(static_cast<TavPresetItem*>(colorButton->colorItem().get()), tool->colorItem().get());
        }
        // Every caption is a human title, and every caption, field and pop-up as wide as its
        // widest content, in the bar as it shows.
        bar->view()->show();
        EXPECT_EQ(readableboxes::unreadableParts(*bar->view()), "");
        bar->view()->hide();
        if (row.brushSize) {
            ASSERT_TRUE(bar->sizePreviewDragLabel());
            // This covers the controls that unknownNames leaves out: the size caption must be on
            // the tip's own size property.
            EXPECT_EQ(bar->sizePreviewDragLabel()->boundProperty(), tipSizeOf(*tool));
        } else {
            EXPECT_FALSE(bar->sizePreviewDragLabel());
        }
    }
}

TEST_F(OptionsBarsTest, LiquifySizeAndStrengthFollowTheMode)
{
    layer(QStringLiteral("Base"));
    const auto liquify = makeTool<TavElastifyTool>();
    const auto elastify = barFor<TLElastifyToolController>(liquify);
    ASSERT_TRUE(elastify && elastify->sizeBox() && elastify->strengthBox());
    const auto& properties = liquify->properties();
    // The modes jump up and down, so a bar that bound once, or only ever moved on to the next
    // mode, would fail.
    for (const int mode : {2, 6, 1}) {
        properties->setIntegerForKey(mode, QStringLiteral("mode"));
        // Each mode keeps its own pair of values: mode 2 uses "size2" and "strength2", mode 6
        // "size6" and "strength6".
        const auto size = properties->propertyForKey(QStringLiteral("size%1").arg(mode));
        const auto strength = properties->propertyForKey(QStringLiteral("strength%1").arg(mode));
        // Caption, field and stepper of a box must move together. If one stayed behind, it would
        // go on editing the value of the mode just left.
        for (const auto& [box, property] : {std::pair{elastify->sizeBox(), size}, std::pair{elastify->strengthBox(), strength}}) {
            EXPECT_EQ(static_cast<TLDragLabel*>(box->label())->boundProperty(), property) << mode;
            EXPECT_EQ(box->textField()->boundProperty(), property) << mode;
            EXPECT_EQ(box->stepper()->boundProperty(), property) << mode;
        }
        // A new binding alone is not enough: the field must also show the new property's value,
        // formatted as the property formats it.
        EXPECT_EQ(elastify->sizeBox()->textField()->text(), size->displayValue(size->value())) << mode;
    }
}

// A gradient tool as the tools library makes it, without a dictionary: the bar's button still
// shows a gradient, the one the tool then fills with.
TEST_F(OptionsBarsTest, TheGradientBarShowsTheToolsGradientEvenForAToolMadeWithoutOne)
{
    const auto tool = TavPresetItem::create<TavGradientFillTool>();
    // Confirms the starting point. Unlike the tools of the big table, this one has had no objects
    // attached, so a gradient found later can only have come with the bar.
    ASSERT_EQ(tool->gradientItem(), nullptr);
    ASSERT_TRUE(barFor(tool));
    const TLGradientButton* button = nullptr;
    for (const QWidget* child : bar->view()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (const auto* found = dynamic_cast<const TLGradientButton*>(child)) button = found;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->shownImage().isNull());
    ASSERT_NE(tool->gradientItem(), nullptr);
    // The button and the tool share one gradient object. With a gradient made just for display,
    // the bar could show something other than what the tool fills with.
    EXPECT_EQ(static_cast<TavPresetItem*>(button->gradientItem().get()), tool->gradientItem().get());
}

// ---- Painting bars ------------------------------------------------------------------------------

// A painting bar's brush button holds the tool's brush itself; a brush stored through it (as the
// brush editor's pick does) becomes the tool's brush.
TEST_F(OptionsBarsTest, ThePaintBarsBrushButtonHoldsTheToolsOwnBrush)
{
    const auto tool = makeTool<TavPaintTool>();
    ASSERT_TRUE(barFor(tool));
    TLBrushButton* button = nullptr;
    for (QWidget* child : bar->view()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* found = dynamic_cast<TLBrushButton*>(child)) button = found;
    ASSERT_NE(button, nullptr);
    ASSERT_NE(tool->brushItem(), nullptr);
    // Compares addresses, so a button that showed a copy of the brush would fail even if it looked
    // the same.
    EXPECT_EQ(static_cast<TavPresetItem*>(button->brushItem().get()), tool->brushItem().get());

    const auto picked = TavBrushPresetItem::defaultBrush();
    // Calls the button's handler directly, so no editor has to be open. The new brush must then be
    // found at both ends, in the tool and in the button.
    button->brushObjectChanged(picked);
    EXPECT_EQ(tool->brushItem(), picked);
    EXPECT_EQ(button->brushItem(), picked);
}

TEST_F(OptionsBarsTest, FromCentreShowsInRectangleAndEllipseModesOnly)
{
    const auto paint = makeTool<TavPaintTool>();
    const auto freehand = barFor<TLFreehandToolController>(paint);
    ASSERT_TRUE(freehand && freehand->fromCenterView());
    // Shown and hidden modes alternate at first (3, 100, 4, 1), so the view has to change each
    // time. The last three modes check that it stays hidden from one hidden mode to another.
    for (const auto& [mode, shown] : std::vector<std::pair<int, bool>>{{3, true}, {100, false}, {4, true}, {1, false}, {6, false}, {2, false}, {5, false}}) {
        paint->properties()->setIntegerForKey(mode, QStringLiteral("drawingMode"));
        // isHidden reads the view's own flag. isVisible would also depend on whether the window
        // around the bar is on the screen.
        EXPECT_EQ(!freehand->fromCenterView()->isHidden(), shown) << mode;
    }
}

TEST_F(OptionsBarsTest, SizeControlsFollowTheTipsSizeWhateverTheirNames)
{
    const auto paint = makeTool<TavPaintTool>();
    const auto freehand = barFor<TLFreehandToolController>(paint);
    const auto& size = freehand->sizeControls();
    // The starting tip calls its size "diameter", so the "size" found further down proves a real
    // change of binding.
    EXPECT_EQ(size.sizeDragLabel->boundProperty()->propertiesKey(), QStringLiteral("diameter"));
    // An image tip binds "size", though the layout's names now say "opacity".
    size.sizeDragLabel->setPropertyName(QStringLiteral("opacity"));
    size.sizeStepper->setPropertyName(QStringLiteral("opacity"));
    paint->setBrush(TavBrushPresetItem::createWithStamp(TavPresetItem::create<TavImageStamp>()));
    // Announces the new tip with the key "stamp", which makes the bar rebind. It carries no item,
    // so the rebind may not depend on one.
    TavNotificationCenter::defaultCenter()->postNotification(
        TavNotification(TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), 1}, {QStringLiteral("key"), QStringLiteral("stamp")}}));
    // Read after the brush was replaced, so this is the image tip's property and not the one bound
    // before.
    const auto tipSize = tipSizeOf(*paint);
    EXPECT_EQ(tipSize->propertiesKey(), QStringLiteral("size"));
    EXPECT_EQ(size.sizeDragLabel->boundProperty(), tipSize);
    EXPECT_EQ(size.sizeTextField->boundProperty(), tipSize);
    EXPECT_EQ(size.sizeStepper->boundProperty(), tipSize);
}

TEST_F(OptionsBarsTest, SymmetryMenuListsItsItemsAndValidatesThemAgainstTheImage)
{
    const auto paint = makeTool<TavPaintTool>();
    const auto freehand = barFor<TLFreehandToolController>(paint);
    EXPECT_EQ(poppedMenu([&] { freehand->symmetryAction(); }),
              (QStringList{"Enabled", "-", "Horizontal", "Vertical", "-", "Visible", "Editable", "-"}));

    // Each item's state as "enabled" or "disabled", with "+" for a check mark.
    const auto menu = TLSymmetryMenu::createForTool(paint);
    // Validation works on a single item and sets its enabled and checked flags, so it must run
    // before they are read. The result is short text: "on+" is enabled and checked, "off+" is
    // disabled but still checked.
    const auto state = [&menu](const char* title) {
        QAction* item = itemTitled(*menu, QString::fromLatin1(title));
        TLSymmetryMenu::validateMenuItem(item);
        return QStringLiteral("%1%2").arg(item->isEnabled() ? "on" : "off", item->isChecked() ? "+" : "");
    };
    // Visible can be used only while symmetry is enabled, and Editable only while it is both
    // enabled and visible. A disabled item keeps its check mark: with symmetry off and both other
    // switches on, both read "off+". Horizontal is usable in every row and never checked.
    const struct {
        bool enabled, visible, editable;
        const char *enabledItem, *horizontal, *visibleItem, *editableItem;
    } cases[] = {
        {false, true, true, "on", "on", "off+", "off+"},
        {true, false, true, "on+", "on", "on", "off+"},
        {true, true, false, "on+", "on", "on+", "on"},
        {true, true, true, "on+", "on", "on+", "on+"},
    };
    // One menu serves all the rows, so each validation has to read the switches afresh rather than
    // remember them from when the menu was made.
    for (const auto& row : cases) {
        setSwitch("symmEnabled", row.enabled);
        setSwitch("symmVisible", row.visible);
        setSwitch("symmEditable", row.editable);
        // Packs the three switches into one number for the failure message: enabled and visible
        // but not editable gives 110, and the first row gives 11.
        SCOPED_TRACE(row.enabled * 100 + row.visible * 10 + row.editable);
        EXPECT_EQ(state("Enabled"), row.enabledItem);
        EXPECT_EQ(state("Horizontal"), row.horizontal);
        EXPECT_EQ(state("Visible"), row.visibleItem);
        EXPECT_EQ(state("Editable"), row.editableItem);
    }
    // The items run the tool's commands.
    itemTitled(*menu, QStringLiteral("Enabled"))->trigger();
    EXPECT_FALSE(image->properties()->boolForKey(QStringLiteral("symmEnabled")));
    // While a control gesture runs the document allows no menus: every item is disabled.
    TavProcessingManager::sharedInstance().controlGestureStartedOrContinued();
    for (QAction* item : menu->actions()) {
        TLSymmetryMenu::validateMenuItem(item);
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
    TavProcessingManager::sharedInstance().controlGestureEnded();
}

TEST_F(OptionsBarsTest, SmoothingPopoverOpensOnceAndAfreshAfterClosing)
{
    const auto paint = makeTool<TavPaintTool>();
    const auto freehand = barFor<TLFreehandToolController>(paint);
    QWidget* button = nullptr;
    // The button is known by its text only, so a new title in the layout needs the same change
    // here.
    for (auto* candidate : freehand->view()->findChildren<QAbstractButton*>())
        if (candidate->text() == QStringLiteral("Smoothing")) button = candidate;
    ASSERT_TRUE(button);
    freehand->smoothingClicked(button);
    TLPlatformPopover* first = freehand->smoothingPopover();
    const auto firstContent = freehand->smoothingPopoverController();
    ASSERT_TRUE(first && first->isShown());
    // A second click while the popover is open must keep both the popover and its content, not
    // stack another one on top.
    freehand->smoothingClicked(button);
    EXPECT_EQ(freehand->smoothingPopover(), first);
    EXPECT_EQ(freehand->smoothingPopoverController(), firstContent);
    // Looks up the mode pop-up in whatever popover is open at the time of the call, so it serves
    // both openings. It returns a null property if there is no such pop-up, which fails the
    // comparison.
    const auto boundMode = [&freehand] {
        for (auto* child : freehand->smoothingPopover()->contentView()->findChildren<QWidget*>())
            if (auto* popUp = dynamic_cast<TLPopUpButton2*>(child); popUp && popUp->propertyName() == QStringLiteral("smoothingMode"))
                return popUp->boundProperty();
        return std::shared_ptr<TavProperty>();
    };
    // The popover's controls are bound to the tool's own property, not to a copy that would have
    // to be written back.
    EXPECT_EQ(boundMode(), paint->properties()->propertyForKey(QStringLiteral("smoothingMode")));

    first->performClose();
    // The bar must let go of the popover once it closes, since this is how the next click knows to
    // make a new one.
    EXPECT_FALSE(freehand->smoothingPopover());
    freehand->smoothingClicked(button);
    ASSERT_TRUE(freehand->smoothingPopover());
    // The content is made anew for each opening, so its controls have to be bound again, which the
    // next check confirms.
    EXPECT_NE(freehand->smoothingPopoverController(), firstContent);
    EXPECT_EQ(boundMode(), paint->properties()->propertyForKey(QStringLiteral("smoothingMode")));
    // Closes the second popover too, so no open window is left for the next test.
    freehand->smoothingPopover()->performClose();
}

// A wet paint tool that counts its paint loads.
class CountingWetPaintTool : public TavWetPaintTool {
    // Pairs with the registration at the end of the file, which gives this class its place among
    // the preset item classes.
    TAV_PRESET_ITEM_CLASS()

public:
    // Replaces the real loading and does not call the base, so the count rises but no paint is
    // loaded.
    void loadPaint() override { ++loads; }
    int loads = 0;

protected:
    // Protected, so the tool is made through the preset item factory and not directly.
    CountingWetPaintTool() = default;
};

TEST_F(OptionsBarsTest, WetPaintLoadButtonFollowsAutoloadAndItsMenuLoadsPaint)
{
    const auto wet = makeTool<CountingWetPaintTool>();
    const auto wetBar = barFor<TLWetPaintToolController>(wet);
    ASSERT_TRUE(wetBar && wetBar->loadPaintButton());
    // The autoload switch belongs to the brush, not to the tool, so the button has to follow a
    // change in the brush's properties.
    const auto brushProperties = wet->brushItem()->properties();
    // Goes both ways, so a button that could only be switched off, or only on, would fail.
    for (const bool autoload : {true, false, true}) {
        brushProperties->setBoolForKey(autoload, QStringLiteral("paintAutoload"));
        EXPECT_EQ(wetBar->loadPaintButton()->isEnabled(), !autoload);
    }
    // Making the bar or flipping the switch may already have loaded paint, so only the difference
    // is checked.
    const int before = wet->loads;
    // The first function asks for the menu, and the second triggers its first item while it is
    // popped up. The result lists the titles the menu had, which must be "Load Paint" alone.
    EXPECT_EQ(poppedMenu([&] { wet->showContextMenuWithEventObjectLayerPicker(nullptr, QVariant(), false); },
                         [](QMenu& menu) { menu.actions().constFirst()->trigger(); }),
              QStringList{"Load Paint"});
    EXPECT_EQ(wet->loads, before + 1);
}

// ---- Move, crop, lasso, bucket and view bars ---------------------------------------------------

TEST_F(OptionsBarsTest, LayerPickerListsLayersTopFirstBoldIfSelectedIndentedAndPicksWithAFlash)
{
    // The qualifier is needed: the new variable hides the fixture's method of the same name
    // already within its own initializer.
    const auto group = this->group(QStringLiteral("Group"));
    const auto inner = layer(QStringLiteral("Inner"), group);
    const auto top = layer(QStringLiteral("Top"));
    // The active layer is the one expected in bold, and here that is Top and not Inner.
    image->layers().activateMerger(top);
    // Set explicitly, because the check on the fade animation below would otherwise depend on
    // whatever the setting happens to be.
    TLSettings::setBoolForKey(true, TLSettingLayerFlashingKey);
    const auto moveTool = makeTool<TavMoveTool>();
    const auto move = barFor<TLMoveToolController>(moveTool);
    // The tool's request pops the picker of the layers it found.
    const TavImageLayers::MergerList underPointer{top, inner};
    EXPECT_EQ(poppedMenu([&] { moveTool->showContextMenuWithEventObjectLayerPicker(nullptr, QVariant::fromValue(underPointer), true); }),
              (QStringList{"Top", "Inner"}));
    // Made directly this time, so that the items' fonts and margins can be examined at leisure.
    const auto menu = move->layerPickerMenu({top, inner});
    const auto items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Top"));
    EXPECT_TRUE(items[0]->font().bold());
    EXPECT_FALSE(items[1]->font().bold());
    // The items must be widget actions, since the indentation is the left margin of the widget
    // inside. The cast does not check this.
    const auto indentation = [](QAction* item) { return static_cast<QWidgetAction*>(item)->defaultWidget()->contentsMargins().left(); };
    // Compares the difference of the two margins, so the margin that every item has does not
    // matter. A layer one level deeper must be indented by kIndentationPerLevel.
    EXPECT_EQ(indentation(items[1]) - indentation(items[0]), TLMoveToolController::kIndentationPerLevel * (inner->childLevel() - top->childLevel()));

    // Picking does two things: it makes the layer active and starts its flash. Inner was not
    // active before, so the change can be seen.
    items[1]->trigger();
    EXPECT_EQ(image->activeLayer(), inner);
    EXPECT_EQ(image->layers().fadeAnimationMergerInProgress(), inner);
    // No layer under the pointer: an empty menu.
    EXPECT_TRUE(move->layerPickerMenu({})->actions().isEmpty());
}

TEST_F(OptionsBarsTest, CropButtonsFollowTheRectangleAndDoneCrops)
{
    layer(QStringLiteral("Base"));
    const auto crop = makeTool<TavCropTool>();
    const auto cropBar = barFor<TLCropToolController>(crop);
    // Without a rectangle there is nothing to apply or to drop, so both buttons start disabled.
    EXPECT_FALSE(cropBar->doneButton()->isEnabled());
    EXPECT_FALSE(cropBar->cancelButton()->isEnabled());
    // Presses at (10, 10), passes through (30, 30) and ends at (50, 40), which spans 40 by 30. The
    // buttons must follow without any further call to the bar.
    drag({10, 10}, {{30, 30}, {50, 40}});
    ASSERT_TRUE(crop->cropRectExists());
    EXPECT_TRUE(cropBar->doneButton()->isEnabled());
    EXPECT_TRUE(cropBar->cancelButton()->isEnabled());
    // One click on Done applies the crop, removes the rectangle and thereby disables the button
    // again.
    cropBar->doneButton()->click();
    EXPECT_FALSE(crop->cropRectExists());
    EXPECT_FALSE(cropBar->doneButton()->isEnabled());
    // Asks only for a smaller width, not an exact one, so the test does not depend on how the drag
    // maps to image pixels.
    EXPECT_LT(image->size().width, 64);
}

TEST_F(OptionsBarsTest, PolygonLassoButtonsFollowTheToolAndItsTemporaryUndo)
{
    const auto lasso = makeTool<TavSelectPolyLassoTool>();
    const auto lassoBar = barFor<TLSelectPolyLassoToolController>(lasso);
    EXPECT_FALSE(lassoBar->doneButton()->isEnabled());
    EXPECT_FALSE(lassoBar->cancelButton()->isEnabled());
    // Three clicks are the fewest that enclose an area, so the last one makes the outline ready to
    // finish.
    for (const QPointF at : {QPointF(10, 10), QPointF(40, 10), QPointF(40, 40)}) click(at);
    // Compared with the tool first and then with a fixed value: a button that agreed with a tool
    // that was itself wrong would still fail.
    EXPECT_EQ(lassoBar->doneButton()->isEnabled(), lasso->canDone());
    EXPECT_TRUE(lassoBar->doneButton()->isEnabled());
    EXPECT_TRUE(lassoBar->cancelButton()->isEnabled());
    // The undo takes back only the latest corner. Two are left, which enclose nothing, so Done is
    // disabled again while the outline is still in progress.
    document->undoManager().undo();
    EXPECT_EQ(lassoBar->doneButton()->isEnabled(), lasso->canDone());
    EXPECT_FALSE(lassoBar->doneButton()->isEnabled());
    // Cancel ends the outline and has to disable itself, as nothing is left to cancel.
    lassoBar->cancelButton()->click();
    EXPECT_FALSE(lassoBar->cancelButton()->isEnabled());
}

TEST_F(OptionsBarsTest, BucketModeSwapsTheGroupsAtOnce)
{
    const auto bucket = makeTool<TavBucketFillTool>();
    const auto bucketBar = barFor<TLSomeBucketFillToolController>(bucket);
    // Mode 1 shows the bucket group and mode 2 the lasso group. Returning to 1 shows that the swap
    // works in both directions, and exactly one group is out of sight each time.
    for (const int mode : {1, 2, 1}) {
        bucket->properties()->setIntegerForKey(mode, QStringLiteral("mode"));
        EXPECT_EQ(bucketBar->bucketView()->isHidden(), mode == 2);
        EXPECT_EQ(bucketBar->lassoView()->isHidden(), mode == 1);
    }
}

// Counts the editors' refreshes.
class CountingEditors : public TLToolOptionsEditors {
public:
    // Tells the bar that no widget is a value button, so these editors claim none of the bar's
    // buttons.
    bool isValueButtonOfKind(const QWidget&, TLEditorKind) const override { return false; }
    // Showing and updating share one counter, so the test notices either kind of refresh. Hiding
    // is left out, because it is no answer to a preset change.
    void autoShowEditor(TLEditorKind, QWidget*, const std::shared_ptr<TavPresetItem>&) override { ++calls; }
    void autoHideEditor(TLEditorKind) override {}
    void updateEditor(TLEditorKind, const std::shared_ptr<TavPresetItem>&) override { ++calls; }
    int calls = 0;
};

TEST_F(OptionsBarsTest, ZoomBarIgnoresEveryPresetChange)
{
    CountingEditors editors;
    // Installed before the bar is made, so an editor opened while the bar loads would be counted
    // too.
    TLToolOptionsEditors::install(&editors);
    const auto zoom = makeTool<TavZoomTool>();
    barFor(zoom);
    // The change kind is 1 and the item is the bar's own tool, the very combination that makes an
    // ordinary bar rebind on "flow". The zoom bar must ignore it all the same.
    for (const char* key : {"color", "brush", "gradient", "flow"}) {
        TavNotificationCenter::defaultCenter()->postNotification(TavNotification(
            TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), 1}, {QStringLiteral("key"), QString::fromLatin1(key)},
                                                {QStringLiteral("presetItem"), QVariant::fromValue(std::static_pointer_cast<TavPresetItem>(zoom))}}));
    }
    EXPECT_EQ(editors.calls, 0);
    // The object is local and installed by its address, so it must be taken out before it goes out
    // of scope.
    TLToolOptionsEditors::install(nullptr);
}

}  // namespace

// Stands outside the unnamed namespace and after the class, which has to be complete by the time
// it is registered.
TAV_REGISTER_PRESET_ITEM_CLASS(CountingWetPaintTool, false)
