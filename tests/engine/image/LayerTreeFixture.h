/*
 * Gives tests a 64 x 64 document in which a tree is built with one call per layer or group and
 * then read back as lists of names. Both makers pass through attach, which appends to the given
 * group or to the root, so the order of calls is the order in the tree. An observer registered for
 * the fixture's lifetime collects the names of the watched notifications, which count then looks
 * up. Parameters can be set quietly, so that preparing a tree leaves the undo steps and the
 * spreading over a selection out of the test.
 */
#pragma once
// A small document to edit the layer tree of: raster layers and groups made by name, the undo
// step titles, and counters of the notifications and requests the edits post.

#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

class LayerTreeTest : public ::testing::Test {
protected:
    using MergerPtr = TavImage3::MergerPtr;
    using MergerList = TavImage3::MergerList;

    LayerTreeTest()
    {
        for (const QString& name : {TavMerger::TavLayerTreeDidChange, TavShowAlertRequest, TavShowProgressRequest}) {
            // The callback captures this fixture, and m_token identifies the registration for its
            // later removal.
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(m_token), [this](const TavNotification& n) { received.append(n.name()); }, name);
        }
    }
    // The default centre outlives the fixture. A registration left behind would call into a
    // destroyed object when a later test posts one of these names.
    ~LayerTreeTest() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }

    // A raster layer over the whole canvas, transparent unless a colour is given.
    std::shared_ptr<TavLayer3> layer(const QString& name, const std::shared_ptr<TavGroupMerger>& group = nullptr,
                                     const TavColor& color = TavColor(0, 0, 0, 0), TavRect rect = TavRect(0, 0, 64, 64))
    {
        const auto made = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, color, 5);
        made->setName(name);
        attach(made, group);
        return made;
    }
    std::shared_ptr<TavLayersGroup> group(const QString& name, const std::shared_ptr<TavGroupMerger>& parent = nullptr, bool expanded = true)
    {
        const auto made = TavMerger::createWithImage<TavLayersGroup>(image);
        made->setName(name);
        if (expanded) made->expand();
        attach(made, parent);
        return made;
    }
    void attach(const MergerPtr& merger, const std::shared_ptr<TavGroupMerger>& group)
    {
        // A null group stands for the document's root layers. The index equals the number of
        // mergers present, which is one past the last, so the new one goes to the end.
        const auto target = group ? group : std::static_pointer_cast<TavGroupMerger>(image->rootLayers());
        target->attachMergerAtIndex(merger, target->numberOfMergers());
    }
    // Sets a parameter of one layer only: no spreading over the selection, no undo.
    static void setQuiet(const MergerPtr& merger, const char* key, int value)
    {
        // Delegate and notifications are off only around this one write. They have to be switched
        // on again, or later edits of the same merger would go unnoticed by the test.
        merger->properties()->disableDelegateAndNotifications();
        merger->properties()->setIntegerForKey(value, QString::fromLatin1(key));
        merger->properties()->enableDelegateAndNotifications();
    }
    static void setMasking(const MergerPtr& merger, int masking) { setQuiet(merger, "masking", masking); }
    static int masking(const MergerPtr& merger) { return merger->properties()->integerForKey(QStringLiteral("masking")); }
    static QStringList names(const MergerList& mergers)
    {
        QStringList list;
        for (const auto& merger : mergers) list.append(merger->name());
        return list;
    }
    static QStringList childNames(const std::shared_ptr<TavGroupMerger>& group) { return names(group->mergersArray()); }
    QStringList rootNames() const { return childNames(image->rootLayers()); }
    QString undoTitle() const { return details::undoTitle(*image->undoManager()); }
    int undoSteps() const { return image->undoManager()->undoStepCount(); }
    // Ends the event-loop turn, which closes a step grouped by event.
    static void endTurn() { QCoreApplication::processEvents(); }
    int count(const QString& name) const { return int(received.count(name)); }

    // Declared before the image, so it is set up first and destroyed last, and the image lives
    // entirely under the temporary settings.
    TemporarySettings settings;
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    // Names in the order of arrival with repeats kept, so the number of posts can be counted.
    QStringList received;

private:
    // Serves as an identity only and its value is not read. Each fixture has its own, so removing
    // it leaves other observers alone.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
