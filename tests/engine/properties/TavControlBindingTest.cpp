/*
 * Checks how a property set walks a tree of QObject children and connects the controls it finds to
 * properties, object slots and actions by name. Recording controls keep whatever a walk hands
 * them, so the tests can tell a binding from a control that was passed over. The fixture fills one
 * set, each test hangs its own controls below a shared panel, and then one of the value, object or
 * action walks runs. Binding happens during the walk, so the tree and the names have to be
 * complete before it starts.
 */
#include "engine/properties/TLControlProtocol.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesAction.h"
#include "engine/properties/TavProperty.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A view that carries no contract.
QObject* plainView(QObject* parent) { return new QObject(parent); }

// A value or object control that records what it was bound to.
struct Control : QObject, TLControlProtocol {
    // The name the walk looks up in the set. An empty name asks for nothing; the second name is
    // looked up independently of the first.
    QString name;
    QString name2;
    std::shared_ptr<TavProperty> bound;
    std::shared_ptr<TavProperty> bound2;
    // Stays null until an object walk delivers a slot, so isNull() tells an untouched control from
    // a bound one.
    QString slotName;
    int unconfigureCalls = 0;

    Control(QObject* parent, QString propertyName, QString property2Name = {})
        : QObject(parent), name(std::move(propertyName)), name2(std::move(property2Name))
    {
    }
    void configureFromProperty(const TLControlConfiguration& configuration) override
    {
        // The configuration is a variant: the value walk delivers a property and the object walk a
        // slot binding. Each get_if takes only its own alternative, so one kind of walk never
        // overwrites what the other kind recorded.
        if (const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration)) bound = *property;
        if (const auto* slot = std::get_if<TLObjectSlotBinding>(&configuration)) slotName = slot->objectName;
    }
    void configureFromProperty2(const std::shared_ptr<TavProperty>& property) override { bound2 = property; }
    QString propertyName() const override { return name; }
    QString property2Name() const override { return name2; }
    // Only counts the call and keeps the recorded bindings, so a control reached twice would show
    // a count of 2.
    void unconfigure() override { ++unconfigureCalls; }
};

struct Button : QObject, TLActionProtocol {
    QString name;
    std::shared_ptr<TavPropertiesAction> bound;
    Button(QObject* parent, QString actionName) : QObject(parent), name(std::move(actionName)) {}
    void configureWithActionTarget(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef&) override { bound = action; }
    QString actionName() const override { return name; }
};

struct Segments : QObject, TLMultiActionProtocol {
    // Indexed from 0 while the protocol counts actions from 1: names[3] is the name of action 4.
    QString names[5];
    std::vector<std::pair<int, QString>> bound;  // (position, action name)
    explicit Segments(QObject* parent) : QObject(parent) {}
    // Keeps the order of the calls as well as the position. It dereferences the action, so the
    // walk may call it only for actions that were found.
    void record(int position, const std::shared_ptr<TavPropertiesAction>& action) { bound.emplace_back(position, action->actionName()); }
    void configureWithAction1Target1(const std::shared_ptr<TavPropertiesAction>& a, const TavObjectRef&) override { record(1, a); }
    void configureWithAction2Target2(const std::shared_ptr<TavPropertiesAction>& a, const TavObjectRef&) override { record(2, a); }
    void configureWithAction3Target3(const std::shared_ptr<TavPropertiesAction>& a, const TavObjectRef&) override { record(3, a); }
    void configureWithAction4Target4(const std::shared_ptr<TavPropertiesAction>& a, const TavObjectRef&) override { record(4, a); }
    void configureWithAction5Target5(const std::shared_ptr<TavPropertiesAction>& a, const TavObjectRef&) override { record(5, a); }
    QString action1Name() const override { return names[0]; }
    QString action2Name() const override { return names[1]; }
    QString action3Name() const override { return names[2]; }
    QString action4Name() const override { return names[3]; }
    QString action5Name() const override { return names[4]; }
};

struct CallCounter {
    int calls = 0;
    void run() { ++calls; }
};

class ControlBinding : public ::testing::Test {
protected:
    std::shared_ptr<TavProperties> set = TavProperties::properties();
    std::shared_ptr<TavProperty> size = TavProperty::property();
    std::shared_ptr<TavProperty> flow = TavProperty::property();
    std::shared_ptr<CallCounter> target = std::make_shared<CallCounter>();
    // Root of every test's tree and owner of it: controls made with new are deleted through their
    // QObject parents. As the last member it is destroyed first, while the set and the properties
    // still exist.
    QObject panel;

    void SetUp() override
    {
        set->addPropertyWithKey(size, "size");
        set->addPropertyWithKey(flow, "flow");
        set->addObjectNamedNilAllowed("brush", true);
        // All three actions share one target and one method, so calls counts every performed
        // action, whichever name started it.
        for (const char* name : {"reset", "swap", "apply"}) set->addActionTarget(name, target, &CallCounter::run);
    }
};

} // namespace

TEST_F(ControlBinding, ValueWalkBindsKnownKeysAndStopsAtControls)
{
    auto* row = plainView(&panel);
    // Two plain views lie between the panel and the slider, so the walk has to descend through
    // views that carry no contract.
    auto* slider = new Control(plainView(row), "size");
    // A container that is itself a control is configured; its subviews are never visited.
    auto* box = new Control(&panel, "flow");
    auto* hidden = new Control(box, "size");
    // Only a second name: the second property is still handed over.
    auto* range = new Control(&panel, {}, "flow");
    auto* foreign = new Control(&panel, "opacity", "size");

    set->configureView(&panel);

    EXPECT_EQ(slider->bound, size);
    EXPECT_EQ(box->bound, flow);
    EXPECT_EQ(hidden->bound, nullptr);
    EXPECT_EQ(range->bound, nullptr);
    EXPECT_EQ(range->bound2, flow);
    // The unknown first name leaves the first binding empty but does not stop the second name from
    // being bound.
    EXPECT_EQ(foreign->bound, nullptr);
    EXPECT_EQ(foreign->bound2, size);
}

TEST_F(ControlBinding, UnknownKeysKeepThePreviousBinding)
{
    auto* slider = new Control(&panel, "size");
    set->configureView(&panel);

    // A later walk with another object's set, which lacks the key, leaves the control as it was.
    auto other = TavProperties::properties();
    other->addPropertyWithKey(TavProperty::property(), "hardness");
    other->configureView(&panel);
    // The object walk is tried as well: this set has no slot called "size", so the slot name must
    // stay null.
    other->configureObjectView(&panel);
    EXPECT_EQ(slider->bound, size);
    EXPECT_TRUE(slider->slotName.isNull());
}

TEST_F(ControlBinding, ObjectWalkHandsOverTheSlotAndTheSet)
{
    auto* brushButton = new Control(plainView(&panel), "brush");
    auto* slider = new Control(&panel, "size");
    set->configureObjectView(&panel);
    EXPECT_EQ(brushButton->slotName, "brush");
    EXPECT_TRUE(slider->slotName.isNull());
    // "size" is a property and not an object slot, and the object walk must not fall back to
    // binding it as a value.
    EXPECT_EQ(slider->bound, nullptr);
}

TEST_F(ControlBinding, ActionWalkBindsButtonsAndSegments)
{
    auto* resetButton = new Button(plainView(&panel), "reset");
    auto* unknownButton = new Button(&panel, "explode");
    auto* segments = new Segments(&panel);
    segments->names[0] = "swap";
    segments->names[1] = "explode";
    segments->names[3] = "apply";

    set->configureActionView(&panel);

    ASSERT_NE(resetButton->bound, nullptr);
    EXPECT_EQ(resetButton->bound->actionName(), "reset");
    // Performing the bound action shows that it leads to the registered target and is not just an
    // object with the right name.
    EXPECT_TRUE(resetButton->bound->perform());
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(unknownButton->bound, nullptr);
    // Position 2 has an unknown name and position 3 an empty one. Both are skipped without ending
    // the search, so position 4 is still bound.
    const std::vector<std::pair<int, QString>> expected{{1, "swap"}, {4, "apply"}};
    EXPECT_EQ(segments->bound, expected);
}

// An empty first name switches off the whole control, although positions 2 and 3 name registered
// actions. A gap after the first position, in contrast, is only skipped.
TEST_F(ControlBinding, SegmentsWithoutAFirstActionAreLeftAlone)
{
    auto* segments = new Segments(&panel);
    segments->names[1] = "reset";
    segments->names[2] = "swap";
    set->configureActionView(&panel);
    EXPECT_TRUE(segments->bound.empty());
}

TEST_F(ControlBinding, UnconfigureReachesEveryOutermostControl)
{
    auto* slider = new Control(plainView(&panel), "size");
    auto* box = new Control(&panel, "flow");
    auto* inner = new Control(box, "size");
    auto* unnamed = new Control(&panel, {});
    // Static and given a list of views, so it needs no set and looks up no names; that is why the
    // unnamed control is reached too. Like the value walk, it does not go below a control.
    TavProperties::unconfigureObjectWithViews(panel.children());
    EXPECT_EQ(slider->unconfigureCalls, 1);
    EXPECT_EQ(box->unconfigureCalls, 1);
    EXPECT_EQ(inner->unconfigureCalls, 0);
    EXPECT_EQ(unnamed->unconfigureCalls, 1);
}
