#pragma once
// A stand-in tool, bar, layout and editors host for the options bar and its dock. The layout
// holds three drag labels ("testSize" in the tool's and the brush's sets, "testOpacity" in the
// tool's only, "testFlow" in the brush's only), a colour button directly in the bar and a
// gradient button inside a box; the editors host writes each call as a line.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/dock/TLLayoutRegistry.h"
#include "ui/dock/TLToolOptions2Controller.h"
#include "ui/dock/TLToolOptionsRegistry.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

class OptionsTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // Must equal the name under which the fixture registers StandInBar, since the tool reports it
    // as its controller name.
    QString controller = QStringLiteral("TLStandInToolController");
    // Plain public flags answer the needs... methods, so a test can change what the tool asks for
    // while a bar is in use. A brush and a colour are wanted at the start, a gradient and a
    // pattern are not.
    bool brush = true, color = true, gradient = false, pattern = false;
    // Null until set; the fixture fills in the brush and the colour and leaves the pattern empty.
    std::shared_ptr<TavPresetItem> brushHeld, colorHeld, patternHeld;

    qint64 type() const override { return 901; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 0; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    QString controllerName() const override { return controller; }
    bool needsBrush() const override { return brush; }
    bool needsColor() const override { return color; }
    bool needsGradient() const override { return gradient; }
    bool needsPattern() const override { return pattern; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brushHeld; }
    std::shared_ptr<TavPresetItem> colorItem() const override { return colorHeld; }
    std::shared_ptr<TavPresetItem> patternItem() const override { return patternHeld; }

protected:
    // Not public, so instances come from TavPresetItem::create, as in the fixture's members.
    OptionsTool() = default;
};

class StandInColorButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};
class StandInGradientButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};

class StandInBar : public TLToolOptions2Controller {
public:
    // This is the layout's name, which differs from the class name "TLStandInToolController": one
    // finds the function that builds the view, the other the bar class.
    StandInBar() : TLToolOptions2Controller(QStringLiteral("TLStandInTool")) {}
    // Counts the call and still runs the base, so the bar is really configured.
    void configure() override
    {
        ++configures;
        TLToolOptions2Controller::configure();
    }
    // Counts without calling the base, so the base's own update of the controls does not run in
    // these tests.
    void updateControls() override { ++updates; }
    TLDragLabel* sizePreviewDragLabel() const override { return sizeLabel; }
    // Keeps the object and drops the event; no menu is opened.
    void showContextMenuWithEventObject(const std::shared_ptr<TavEvent>&, const QVariant& object) override { menus.append(object); }

    // The widgets belong to the view that the layout function builds. QPointer turns null when
    // they are deleted, so these are null before loading and again after the view is gone.
    QPointer<TLDragLabel> sizeLabel, opacityLabel, flowLabel;
    QPointer<QWidget> colorButtonView, boxedGradientButton;
    int configures = 0;
    int updates = 0;
    QVariantList menus;
};

class StandInEditors : public TLToolOptionsEditors {
public:
    static QString kindName(TLEditorKind kind)
    {
        // Indexed by the numeric value of the kind, so the order of the names has to follow the
        // order of TLEditorKind.
        static const char* const names[] = {"gradient", "color", "brush", "pattern"};
        return QString::fromLatin1(names[static_cast<int>(kind)]);
    }
    // The class of the button decides, not its position or name. No button counts for the brush or
    // pattern kinds.
    bool isValueButtonOfKind(const QWidget& widget, TLEditorKind kind) const override
    {
        return (kind == TLEditorKind::Color && dynamic_cast<const StandInColorButton*>(&widget)) ||
               (kind == TLEditorKind::Gradient && dynamic_cast<const StandInGradientButton*>(&widget));
    }
    // A show adds to all three lists, an update to `calls` and `items`, and a hide to `calls`
    // alone, so equal indexes need not belong together. After a show and an update there are two
    // calls, two items and one button.
    void autoShowEditor(TLEditorKind kind, QWidget* button, const std::shared_ptr<TavPresetItem>& item) override
    {
        calls << QStringLiteral("show %1").arg(kindName(kind));
        buttons.append(button);
        items.push_back(item);
    }
    void autoHideEditor(TLEditorKind kind) override { calls << QStringLiteral("hide %1").arg(kindName(kind)); }
    void updateEditor(TLEditorKind kind, const std::shared_ptr<TavPresetItem>& item) override
    {
        calls << QStringLiteral("update %1").arg(kindName(kind));
        items.push_back(item);
    }
    // Empties the record between steps of a test, which also releases the items that the shared
    // pointers kept alive.
    void clear()
    {
        calls.clear();
        buttons.clear();
        items.clear();
    }

    QStringList calls;
    QList<QWidget*> buttons;
    std::vector<std::shared_ptr<TavPresetItem>> items;
};

class OptionsBarTest : public ::testing::Test {
protected:
    OptionsBarTest()
    {
        TLSettings::registerDefaults();
        // The host gets the address of a member, so the installation must not outlast the fixture.
        TLToolOptionsEditors::install(&editors);
        TLLayoutRegistry<TLToolOptions2Controller>::registerLayoutName(QStringLiteral("TLStandInTool"), [](TLToolOptions2Controller& owner) {
            // The cast is to a reference, so a bar of another class loading this layout throws
            // std::bad_cast instead of going on with a null pointer.
            auto& bar = dynamic_cast<StandInBar&>(owner);
            auto* view = new QWidget;
            const auto label = [view](const char* name) {
                auto* made = new TLDragLabel(view);
                // The new label is already a child of the view when the children are counted, so
                // the first one lands at x = 110, then 220 and 330. With a width of 100 they never
                // overlap.
                made->setGeometry(view->findChildren<TLDragLabel*>().size() * 110, 0, 100, 20);
                made->setPropertyName(QString::fromLatin1(name));
                return made;
            };
            bar.sizeLabel = label("testSize");
            bar.opacityLabel = label("testOpacity");
            bar.flowLabel = label("testFlow");
            bar.colorButtonView = new StandInColorButton(view);
            auto* box = new QWidget(view);
            // The button's parent is the box and not the view, so code that looks at direct
            // children alone will miss it.
            bar.boxedGradientButton = new StandInGradientButton(box);
            return view;
        });
        TLToolOptionsRegistry::registerClassName<StandInBar>(QStringLiteral("TLStandInToolController"));
        tool->brushHeld = brush;
        tool->colorHeld = color;
        // "testSize" exists in both sets while the other two keys exist in one each, so a test can
        // tell which set a label reads from.
        addProperty(*tool, "testSize");
        addProperty(*tool, "testOpacity");
        addProperty(*brush, "testSize");
        addProperty(*brush, "testFlow");
    }
    ~OptionsBarTest() override
    {
        // The tool is deactivated while the bar class, the layout and the editors host are all
        // still in place, as deactivation may reach them. The host is taken out last.
        container()->setActiveTool(nullptr);
        TLToolOptionsRegistry::unregisterClassName(QStringLiteral("TLStandInToolController"));
        TLLayoutRegistry<TLToolOptions2Controller>::unregisterLayoutName(QStringLiteral("TLStandInTool"));
        TLToolOptionsEditors::install(nullptr);
    }

    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    static std::shared_ptr<TavProperty> addProperty(TavPresetItem& item, const char* key)
    {
        // The key is passed for both text arguments, and all test properties share the same
        // numbers.
        return item.properties()->addRangedPropertyWithKey(QString::fromLatin1(key), QString::fromLatin1(key), 0, 100, 10, 1);
    }
    static std::shared_ptr<TavProperty> propertyOf(const TavPresetItem& item, const char* key)
    {
        return item.properties()->propertyForKey(QString::fromLatin1(key));
    }
    // A bar for the tool with its view loaded, as the options dock makes it.
    std::shared_ptr<StandInBar> barFor(const std::shared_ptr<TavTool>& barTool)
    {
        // Yields null if the registry makes something other than a StandInBar, and the next line
        // would then dereference it; the name must stay the one registered in the constructor.
        auto bar = std::dynamic_pointer_cast<StandInBar>(TLToolOptionsRegistry::createWithClassName(QStringLiteral("TLStandInToolController")));
        bar->setTool(barTool);
        // Called for its effect: asking for the view loads it, and the tool is already set by
        // then.
        bar->view();
        return bar;
    }

    // Declared first, so it is in place before the other members and the constructor body run, and
    // is destroyed after them.
    TemporarySettings settings;
    StandInEditors editors;
    std::shared_ptr<OptionsTool> tool = TavPresetItem::create<OptionsTool>();
    std::shared_ptr<TavBrushPresetItem> brush = TavPresetItem::create<TavBrushPresetItem>();
    std::shared_ptr<TavColorPresetItem> color = TavPresetItem::create<TavColorPresetItem>();
};
