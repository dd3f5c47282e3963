/*
 * Checks how the dock tree is stored as JSON text under one settings key and rebuilt from it. Each
 * test writes or leaves out that value, constructs a TLRootDockController, which reads the key as
 * it is built, and then compares the tree and the stored text with the default. Reopening the
 * settings in between stands for a restart, so that values held merely in memory do not count. A
 * registered counting dock shows whether any part of a rejected configuration was built.
 */
#include "app/shell/TLRootDockController.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "tests/ui/dock/DockTestDocks.h"
#include "ui/dock/TLDockConfiguration.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLPanelsTabbedController.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("dockConfiguration");

// A missing value or text that doesn't parse gives an empty list, because QJsonDocument then has
// no array. Such a case fails the comparisons and doesn't crash.
QVariantList storedArray()
{
    return QJsonDocument::fromJson(TLSettings::objectForKey(kKey).toString().toUtf8()).array().toVariantList();
}

// The class names of the registry, depth first as the docks were made.
QStringList registeredClasses(const TLRootDockController& root)
{
    QStringList names;
    for (const auto& dock : root.docksArray()) names.append(TLDockRegistry::classNameOf(*dock));
    return names;
}

// The tabbed group at the index in the panels column, 0 being the upper one. The column must exist
// and hold that many children; a child of another class makes the reference cast throw.
TLPanelsTabbedController& group(const TLRootDockController& root, size_t index)
{
    return dynamic_cast<TLPanelsTabbedController&>(*root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->childDocks()[index]);
}

// A registered dock that counts the instances made of it.
class CountedDock : public TestDock {
public:
    // Raised by the registered factory function and not by a constructor, so tests set it to 0
    // before they build a root.
    static inline int made = 0;
};

TEST(DockConfigurationTest, FirstLaunchStoresTheDefaultAndBuildsIt)
{
    TemporarySettings settings;
    // Guards the premise: with a value left from elsewhere the root would read that and the test
    // would prove nothing about a first launch.
    ASSERT_FALSE(TLSettings::objectForKey(kKey).isValid());
    TLRootDockController root;
    // Written through at once: a restart reads it back.
    settings.reopen();
    EXPECT_EQ(storedArray(), TLDockConfiguration::defaultConfiguration());
    // Nine docks, each container followed by its children. The brushes panel comes right after the
    // swatches panel as both are tabs of the first group.
    EXPECT_EQ(registeredClasses(root),
              (QStringList{"TLOptions2Controller", "TLTools2Controller", "TLCanvasSpaceController", "TLPanelsGroupController",
                           "TLPanelsTabbedController", "TLSwatchesPanelController", "TLBrushesPanelController", "TLPanelsTabbedController",
                           "TLLayersPanelController"}));
    EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->width(), 252);
    EXPECT_EQ(group(root, 0).height(), 300);
    EXPECT_EQ(group(root, 1).height(), 200);
    EXPECT_EQ(group(root, 0).activeTab(), 0);
    EXPECT_EQ(group(root, 1).activeTab(), 0);
    EXPECT_EQ(root.dockConfigurationWithDefaultValues(true), TLDockConfiguration::defaultConfiguration());
}

TEST(DockConfigurationTest, SavingKeepsTheColumnWidthTheGroupHeightsAndTheActiveTabs)
{
    TemporarySettings settings;
    {
        // The inner scope destroys the first root before the settings are reopened, so the second
        // one starts from the stored text alone.
        TLRootDockController root;
        root.view()->resize(1200, 800);
        root.layoutDocks();
        // At a width of 1200 the 252 wide column begins at x = 948, so 946 falls on the separator
        // just left of it. Dragging by -60 moves that edge left and widens the column to 252 + 60
        // = 312.
        root.separatorWillStartDraggingAtPoint(QPointF(946, 400));
        root.separatorDraggedByOffset(QPointF(-60, 0));
        group(root, 0).activateTab(1);
        root.saveDockConfiguration();
        // The running tree is not rebuilt by a reset, and the reset is what is stored.
        TLRootDockController::resetDockConfiguration();
        EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->width(), 312);
        EXPECT_EQ(storedArray(), TLDockConfiguration::defaultConfiguration());
        // Saving again writes the running tree over the reset that was just stored, which is why
        // the values below are those of the dragged layout.
        root.saveDockConfiguration();
    }
    settings.reopen();
    // The values are the column width, the two group heights and the two active tabs. The second
    // height is stored as laid out: 800 less the 33 above the column is 767, and 767 - 300 - 4 for
    // the separator leaves 463.
    EXPECT_EQ(storedArray(), TLDockConfiguration::configurationWithValues({312, 300, 463, 1, 0}));

    TLRootDockController root;
    root.view()->resize(1200, 800);
    root.layoutDocks();
    // The left edge follows from the width: 1200 - 312 = 888.
    EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->view()->geometry(), QRect(888, 33, 312, 767));
    EXPECT_EQ(group(root, 0).activeTab(), 1);
    EXPECT_EQ(group(root, 1).activeTab(), 0);
    // The second group's stored height shows nowhere: the last group takes what the first leaves.
    EXPECT_EQ(group(root, 1).view()->geometry(), QRect(0, 304, 312, 463));
    // A stored height of 20 for the second group gives the same 463 as before, because the space
    // left over decides and not the stored number.
    TLDockConfiguration::storeConfiguration(TLDockConfiguration::configurationWithValues({312, 300, 20, 1, 0}));
    TLRootDockController other;
    other.view()->resize(1200, 800);
    other.layoutDocks();
    EXPECT_EQ(group(other, 1).view()->geometry(), QRect(0, 304, 312, 463));
}

// Stored values that another version or a hand edit could leave; each gives the default tree,
// stored again, and nothing of the stored tree is made, not even its registered docks.
TEST(DockConfigurationTest, UnsoundStoredConfigurationsGiveTheDefault)
{
    // The function makes a plain TestDock; CountedDock lends its name and its counter. Every dock
    // that the registry makes under this name raises the count by one.
    TLDockRegistry::registerClassName(QStringLiteral("CountedDock"), [] {
        ++CountedDock::made;
        return TestDock::make(TLDockSizeFixed, TLDockSizeFill, 10);
    });
    const auto withCounted = [](const std::function<void(QVariantList&)>& edit) {
        QVariantList docks = TLDockConfiguration::defaultConfiguration();
        // The counted dock leads, so a loader that built docks while still checking the rest would
        // have made it before reaching the fault further on. It also moves the default entries
        // along by one.
        docks.prepend(QVariantMap{{"class", "CountedDock"}});
        edit(docks);
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(docks)).toJson(QJsonDocument::Compact));
    };
    // The panels column is the fifth entry once the counted dock leads.
    const auto setColumn = [](QVariantList& docks, const QString& key, const QVariant& value) {
        // QVariant hands out copies, so the changed entry has to be put back into the list.
        QVariantMap entry = docks[4].toMap();
        entry.insert(key, value);
        docks[4] = entry;
    };
    QVariant nested = QVariantList{QVariantMap{{"class", "CountedDock"}}};
    // Each pass wraps the list in one more dictionary with an "array". After 100 passes the outer
    // element has 100 such levels under it, each with a registered class, so depth is the fault
    // being tried and not an unknown name.
    for (int depth = 0; depth < 100; ++depth) nested = QVariantList{QVariantMap{{"class", "CountedDock"}, {"array", nested}}};

    const struct {
        const char* what;
        QVariant stored;
    } cases[] = {
        {"not an array", QStringLiteral(R"({"class": "TLOptions2Controller"})")},
        {"not JSON text", QStringLiteral("[{\"class\": ")},
        {"not text", QVariant(QVariantList{QVariantMap{{"class", "CountedDock"}}})},
        {"an element without class", withCounted([](QVariantList& docks) { docks.append(QVariantMap{{"width", 5}}); })},
        {"an element that is no dictionary", withCounted([](QVariantList& docks) { docks.append(7); })},
        {"an unknown class", withCounted([](QVariantList& docks) { docks.append(QVariantMap{{"class", "TLNoSuchDock"}}); })},
        {"a class that is no dock", withCounted([](QVariantList& docks) { docks.append(QVariantMap{{"class", "TLMainWindow"}}); })},
        {"a column with one group", withCounted([&](QVariantList& docks) {
             // Keeps the first of the two groups and drops the second.
             setColumn(docks, "array", QVariantList{docks[4].toMap().value("array").toList().at(0)});
         })},
        {"a column whose second child is a panel", withCounted([&](QVariantList& docks) {
             QVariantList groups = docks[4].toMap().value("array").toList();
             // The class is registered and valid elsewhere in the tree; it is wrong here because
             // the column's children have to be tabbed groups.
             groups[1] = QVariantMap{{"class", "TLLayersPanelController"}};
             setColumn(docks, "array", groups);
         })},
        {"no column", withCounted([](QVariantList& docks) { docks.removeAt(4); })},
        {"width abc", withCounted([&](QVariantList& docks) { setColumn(docks, "width", "abc"); })},
        {"width -5", withCounted([&](QVariantList& docks) { setColumn(docks, "width", -5); })},
        {"height beyond the limit", withCounted([&](QVariantList& docks) { setColumn(docks, "height", 1e12); })},
        {"active as text", withCounted([&](QVariantList& docks) { setColumn(docks, "active", "yes"); })},
        {"array that is no array", withCounted([&](QVariantList& docks) { setColumn(docks, "array", "groups"); })},
        {"an array nested 100 deep", withCounted([&](QVariantList& docks) { docks[0] = nested.toList().at(0); })},
    };
    for (const auto& stored : cases) {
        // New settings and a zeroed counter for each case, so no result depends on the case
        // before. The value must be stored before the root is constructed, as that is when it is
        // read.
        TemporarySettings settings;
        TLSettings::setObjectForKey(stored.stored, kKey);
        CountedDock::made = 0;
        TLRootDockController root;
        EXPECT_EQ(CountedDock::made, 0) << stored.what;
        EXPECT_EQ(root.dockConfigurationWithDefaultValues(false), TLDockConfiguration::defaultConfiguration()) << stored.what;
        // The same nine docks as on a first launch; a surviving counted dock would make ten.
        EXPECT_EQ(root.docksArray().size(), 9u) << stored.what;
        settings.reopen();
        EXPECT_EQ(storedArray(), TLDockConfiguration::defaultConfiguration()) << stored.what;
    }

    // The same edits without a fault are built, counted dock and all.
    TemporarySettings settings;
    // The control case: the edit does nothing, so the counted dock in front of the default is all
    // that differs. It gets built, which shows that the rejections above came from the edits and
    // not from the extra dock: 9 + 1 = 10.
    TLSettings::setObjectForKey(withCounted([](QVariantList&) {}), kKey);
    CountedDock::made = 0;
    TLRootDockController root;
    EXPECT_EQ(CountedDock::made, 1);
    EXPECT_EQ(root.docksArray().size(), 10u);
    // The registry is shared by the whole process, so the name is removed for the tests that
    // follow.
    TLDockRegistry::unregisterClassName(QStringLiteral("CountedDock"));
}

}  // namespace
