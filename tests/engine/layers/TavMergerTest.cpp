/*
 * Exercises layers, groups and the root as tree nodes: how they are read and written as
 * dictionaries, how property changes become undo steps and notifications, and what they answer
 * about their place in the tree. Undo steps settle when the event loop runs, so the tests call
 * processEvents() before they compare step counts, and take the starting count after pending work
 * is done. The notification centre and the document controller are shared by the whole process, so
 * a test that registers something there takes it out again.
 */
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Each test gets a new image with an empty undo history of its own and its root group.
class LayerNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = TavImage3::createWithSize({1000, 800});
        root = image->rootLayers();
    }

    // Appends the layer at the end of the group, which puts it on top.
    std::shared_ptr<TavLayer3> addLayer(const std::shared_ptr<TavGroupMerger>& group, const QString& name)
    {
        auto layer = TavMerger::createWithImage<TavLayer3>(image);
        layer->setNameQuiet(name);
        group->attachMergerAtIndex(layer, group->numberOfMergers());
        return layer;
    }

    // Counts the posts of a notification on the default centre while the fixture lives.
    int countPosts(const QString& name, const std::function<void()>& action)
    {
        // The shared pointer is both the count and the observer's identity, so the removal below
        // takes out this observer and no other.
        auto counter = std::make_shared<int>(0);
        auto center = TavNotificationCenter::defaultCenter();
        center->addObserverSelectorNameObject(TavObjectRef(counter), [counter](const TavNotification&) { ++*counter; }, name);
        action();
        center->removeObserver(TavObjectRef(counter));
        return *counter;
    }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavRootLayers> root;
};

TEST_F(LayerNodeTest, NewLayerHasUpperCaseUuidAndDefaultStack)
{
    const auto layer = addLayer(root, "A");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(layer->identifier()).hasMatch());
    ASSERT_NE(layer->effects(), nullptr);
    // The blend mode is kept on the fill effect, not on the layer's own properties: 1 for a new
    // layer, 28 (pass-through) for a new group.
    EXPECT_EQ(layer->effects()->fillEffect()->properties()->integerForKey("blending"), 1);
    const auto group = TavMerger::createWithImage<TavLayersGroup>(image);
    EXPECT_EQ(group->effects()->fillEffect()->properties()->integerForKey("blending"), 28);
    EXPECT_EQ(root->effects(), nullptr);
}

TEST_F(LayerNodeTest, DictionaryHoldsTheLayerKeys)
{
    const auto layer = addLayer(root, "");
    QVariantMap dict = layer->dictionaryValue();
    EXPECT_EQ(dict.value("identifier").toString(), layer->identifier());
    // An empty name is written as "layer" and not left empty.
    EXPECT_EQ(dict.value("name").toString(), "layer");
    EXPECT_EQ(dict.value("type").toString(), "layer");
    EXPECT_TRUE(dict.value("properties").toMap().contains("opacity"));
    // The animation opacity is a layer property, yet it is not written with the others.
    EXPECT_FALSE(dict.value("properties").toMap().contains("animationOpacity"));
    EXPECT_TRUE(dict.value("effects").toMap().contains("fill"));
    // Guides and grid settings appear in the dictionary just when they have been set; setting the
    // guides must not bring in a grid entry.
    EXPECT_FALSE(dict.contains("autosetGuides"));
    layer->setAutosetGuidesDict(QVariantMap{{"lines", 1}});
    dict = layer->dictionaryValue();
    EXPECT_EQ(dict.value("autosetGuides").toMap().value("lines").toInt(), 1);
    EXPECT_FALSE(dict.contains("autosetGrid"));
    EXPECT_FALSE(root->dictionaryValue().contains("effects"));
    EXPECT_EQ(root->dictionaryValue().value("type").toString(), "root");
}

TEST_F(LayerNodeTest, TypeStrings)
{
    // The root has a type string for writing, but no layer can be created from it; it gets the
    // same null as an unknown type.
    EXPECT_EQ(TavMerger::classFromType("root"), nullptr);
    EXPECT_EQ(TavMerger::classFromType("nonsense"), nullptr);

    // The reader takes "huesaturation", while the writer puts out "hue-saturation", so the type
    // string does not come back as it was read.
    const auto hue = TavMerger::createWithDictionaryImage({{"type", "huesaturation"}, {"identifier", "ABC-1"}, {"name", "H"}}, image);
    ASSERT_NE(hue, nullptr);
    EXPECT_TRUE(hue->isAdjustmentType());
    EXPECT_EQ(hue->dictionaryValue().value("type").toString(), "hue-saturation");
}

TEST_F(LayerNodeTest, DictionaryRoundTripKeepsValuesAndEffects)
{
    // A nested effect entry with its own properties and colour, to check that reading descends
    // into the effects and does not stop at the layer.
    const QVariantMap shadow{{"used", true}, {"properties", QVariantMap{{"enabled", 1}, {"distance", 12}}}, {"color", QVariantMap{{"r", 1}}}};
    const QVariantMap source{{"identifier", "11111111-2222-3333-4444-555555555555"},
                             {"name", "Sky"},
                             {"type", "layer"},
                             {"properties", QVariantMap{{"opacity", 0.25}, {"masking", 3}}},
                             {"effects", QVariantMap{{"dropShadow", shadow}, {"fill", QVariantMap{{"properties", QVariantMap{{"blending", 4}}}}}}}};
    const auto layer = TavMerger::createWithDictionaryImage(source, image);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->identifier(), "11111111-2222-3333-4444-555555555555");
    // Read without a package there is no file to carry over: the next save writes the layer.
    EXPECT_TRUE(layer->changedSinceLastWrite());
    EXPECT_FLOAT_EQ(layer->properties()->floatForKey("opacity"), 0.25f);
    // Masking 3 in the dictionary is what makes the layer a clipping mask.
    EXPECT_TRUE(layer->isClippingMask());
    const QVariantMap written = layer->dictionaryValue();
    const QVariantMap writtenShadow = written.value("effects").toMap().value("dropShadow").toMap();
    EXPECT_TRUE(writtenShadow.value("used").toBool());
    // The values travel through the effect objects on the way out, so finding 12 again shows that
    // the shadow was really loaded.
    EXPECT_EQ(writtenShadow.value("properties").toMap().value("distance").toInt(), 12);
    EXPECT_EQ(writtenShadow.value("properties").toMap().value("enabled").toInt(), 1);
    EXPECT_EQ(written.value("effects").toMap().value("fill").toMap().value("properties").toMap().value("blending").toInt(), 4);
    EXPECT_TRUE(layer->hasAnyEffectEnabled());
}

TEST_F(LayerNodeTest, LayerWithoutEffectsEntryGetsDefaultStack)
{
    const auto layer = TavMerger::createWithDictionaryImage({{"type", "layer"}, {"identifier", "A-1"}, {"name", "L"}}, image);
    ASSERT_NE(layer->effects(), nullptr);
    // A default stack must point back at its own layer, just as a loaded one does.
    EXPECT_EQ(layer->effects()->merger(), layer);
    // Normal blending at full opacity gives nothing to report.
    EXPECT_EQ(layer->infoString(), "");
}

TEST_F(LayerNodeTest, UnsafeOrRepeatedIdentifiersGetNewOnesAndAnError)
{
    // Rejected forms: a path leading upwards, either kind of slash, a leading dot, a null
    // character in the middle, and no identifier at all.
    const QStringList unsafe{"../../etc/passwd", "a/b", "a\\b", ".hidden", QStringLiteral("A%1B").arg(QChar(0)), ""};
    for (const QString& identifier : unsafe) {
        // The error stays on the image, so a shared image would let the first bad identifier
        // satisfy the check for the later ones.
        const auto fresh = TavImage3::createWithSize({10, 10});
        const auto layer = TavMerger::createWithDictionaryImage({{"type", "layer"}, {"identifier", identifier}, {"name", "L"}}, fresh);
        EXPECT_NE(layer->identifier(), identifier);
        EXPECT_FALSE(layer->identifier().contains('/'));
        EXPECT_TRUE(layer->changedSinceLastWrite());
        EXPECT_TRUE(fresh->error().has_value()) << identifier.toStdString();
    }
    const QVariantMap entry{{"type", "layer"}, {"identifier", "SAME-ID"}, {"name", "L"}};
    // Neither layer is attached to the tree: an identifier counts as taken as soon as a layer has
    // been created with it.
    const auto first = TavMerger::createWithDictionaryImage(entry, image);
    // The image must still be without an error here, or the last check would prove nothing about
    // the repeated identifier.
    EXPECT_FALSE(image->error().has_value());
    const auto second = TavMerger::createWithDictionaryImage(entry, image);
    EXPECT_EQ(first->identifier(), "SAME-ID");
    EXPECT_NE(second->identifier(), "SAME-ID");
    EXPECT_TRUE(second->changedSinceLastWrite());
    EXPECT_TRUE(image->error().has_value());
}

TEST_F(LayerNodeTest, PhotoshopLayerMapping)
{
    // Opacity arrives as a byte and is divided by 255, so 128 becomes about 0.502. The visible
    // entry sets whether the layer is enabled, and active sets whether it is selected.
    const auto a = TavMerger::createWithPSDDictionarySrcFormatImage<TavLayer3>(
        {{"name", "P"}, {"opacity", 128}, {"visible", 0}, {"blending", 4}, {"active", true}}, 5, image);
    EXPECT_EQ(a->name(), "P");
    EXPECT_FLOAT_EQ(a->properties()->floatForKey("opacity"), 128.0f / 255.0f);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(a->isSelected());
    // Without a clippingMask entry the layer is a normal one.
    EXPECT_EQ(a->properties()->integerForKey("masking"), 1);
    EXPECT_EQ(a->effects()->fillEffect()->properties()->integerForKey("blending"), 4);

    // lockAll wins over the three separate locks, which are present but false.
    const auto locked = TavMerger::createWithPSDDictionarySrcFormatImage<TavLayer3>(
        {{"lockAll", true}, {"lockTransparency", false}, {"lockPixels", false}, {"lockPosition", false}, {"clippingMask", true}}, 5, image);
    EXPECT_TRUE(locked->isTransparencyLocked());
    EXPECT_TRUE(locked->isPixelsLocked());
    EXPECT_TRUE(locked->isPositionLocked());
    EXPECT_EQ(locked->properties()->integerForKey("masking"), 3);

    // lockAll does not lock what has no entry: lockTransparency is absent and stays unlocked,
    // while lockPixels is present, though false, and comes out locked.
    const auto partly = TavMerger::createWithPSDDictionarySrcFormatImage<TavLayer3>({{"lockAll", true}, {"lockPixels", false}}, 5, image);
    EXPECT_FALSE(partly->isTransparencyLocked());
    EXPECT_TRUE(partly->isPixelsLocked());
}

TEST_F(LayerNodeTest, OpacityOnOneOfThreeSelectedLayersIsOneStepForAll)
{
    const auto a = addLayer(root, "A");
    const auto b = addLayer(root, "B");
    const auto c = addLayer(root, "C");
    // Selection decides which layers a change spreads to, so it has to be in place before the
    // opacity is set.
    for (const auto& l : {a, b, c}) l->properties()->setBoolForKey(true, "selected");
    QCoreApplication::processEvents();
    // Taken after the event loop has run, so that anything pending from the setup is not counted
    // as part of the opacity change.
    const int steps = image->undoManager()->undoStepCount();

    // Set on one layer alone; the other two follow because they are selected too.
    b->properties()->setFloatForKey(0.5f, "opacity");
    QCoreApplication::processEvents();
    for (const auto& l : {a, b, c}) EXPECT_FLOAT_EQ(l->properties()->floatForKey("opacity"), 0.5f);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Set Opacity");

    // One undo has to bring back all three layers, and one redo has to change them all again.
    image->undoManager()->undo();
    for (const auto& l : {a, b, c}) EXPECT_FLOAT_EQ(l->properties()->floatForKey("opacity"), 1.0f);
    image->undoManager()->redo();
    for (const auto& l : {a, b, c}) EXPECT_FLOAT_EQ(l->properties()->floatForKey("opacity"), 0.5f);
}

TEST_F(LayerNodeTest, RunOfMultiLayerChangesIsOneStep)
{
    const auto a = addLayer(root, "A");
    const auto b = addLayer(root, "B");
    a->properties()->setBoolForKey(true, "selected");
    b->properties()->setBoolForKey(true, "selected");
    QCoreApplication::processEvents();
    const int steps = image->undoManager()->undoStepCount();
    // Three changes without the event loop in between: the last value, 0.4, stays, and undo
    // returns to 1.0 and not to 0.8 or 0.6.
    for (float value : {0.8f, 0.6f, 0.4f}) b->properties()->setFloatForKey(value, "opacity");
    QCoreApplication::processEvents();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    EXPECT_FLOAT_EQ(a->properties()->floatForKey("opacity"), 0.4f);
    image->undoManager()->undo();
    EXPECT_FLOAT_EQ(a->properties()->floatForKey("opacity"), 1.0f);
    EXPECT_FLOAT_EQ(b->properties()->floatForKey("opacity"), 1.0f);
}

TEST_F(LayerNodeTest, DragUndoesToEachLayersOwnValue)
{
    const auto a = addLayer(root, "A");
    const auto b = addLayer(root, "B");
    const auto c = addLayer(root, "C");
    const QList<std::shared_ptr<TavLayer3>> layers{a, b, c};
    // Different starting values, so an undo that gave the layers one common value would show up.
    const QList<float> before{0.9f, 0.7f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // With the delegate off, the starting values neither spread to the layers already selected
        // nor become undo steps. Each layer is selected after its value is set.
        layers[i]->properties()->disableDelegateAndNotifications();
        layers[i]->properties()->setFloatForKey(before[i], "opacity");
        layers[i]->properties()->enableDelegateAndNotifications();
        layers[i]->properties()->setBoolForKey(true, "selected");
    }
    QCoreApplication::processEvents();
    const int steps = image->undoManager()->undoStepCount();
    // The event loop runs after every value, as during a real drag, so the merging has to work
    // across separate passes. The first value equals A's own 0.9, so A does not change at first
    // and its old value must still be remembered.
    for (float value : {0.9f, 0.75f, 0.5f, 0.4f}) {
        b->properties()->setFloatForKey(value, "opacity");
        QCoreApplication::processEvents();
    }
    for (const auto& l : layers) EXPECT_FLOAT_EQ(l->properties()->floatForKey("opacity"), 0.4f);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Set Opacity");
    image->undoManager()->undo();
    // The undo returns to 0.9, 0.7 and 1.0, the values from before the first change of the run.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(layers[i]->properties()->floatForKey("opacity"), before[i]);
}

TEST_F(LayerNodeTest, OnlyConsecutiveChangesOfTheSameKeyOnTheSameLayersMerge)
{
    const auto a = addLayer(root, "A");
    const auto b = addLayer(root, "B");
    const auto c = addLayer(root, "C");
    // Lets the event loop run after the change, so two calls are separate changes and merge just
    // when the rule allows it.
    const auto change = [](const std::shared_ptr<TavLayer3>& layer, const char* key, float value) {
        layer->properties()->setFloatForKey(value, key);
        QCoreApplication::processEvents();
    };
    a->properties()->setBoolForKey(true, "selected");
    b->properties()->setBoolForKey(true, "selected");
    QCoreApplication::processEvents();
    int steps = image->undoManager()->undoStepCount();
    change(a, "opacity", 0.5f);
    change(a, "lockPixels", 1);
    change(a, "opacity", 0.6f);
    // The two opacity changes have the same key and layers, but the lock between them keeps them
    // apart.
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 3) << "opacity, lock, opacity";

    // Ends the run of opacity changes, so the next one starts a step of its own and does not join
    // the 0.6 above.
    change(a, "lockPixels", 0);
    steps = image->undoManager()->undoStepCount();
    change(b, "opacity", 0.3f);
    // Selecting C makes no step, but it changes the set of layers that the next opacity change
    // reaches, and a different set means a new step.
    c->properties()->setBoolForKey(true, "selected");
    QCoreApplication::processEvents();
    change(b, "opacity", 0.2f);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 2) << "A and B, then A, B and C";

    // A redone step is not merged into the one below it, and a later change continues it.
    steps = image->undoManager()->undoStepCount();
    image->undoManager()->undo();
    image->undoManager()->redo();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
    for (const auto& l : {a, b, c}) EXPECT_FLOAT_EQ(l->properties()->floatForKey("opacity"), 0.2f);
    // Same key and the same three layers as the redone step, so it joins that step and the count
    // stays.
    change(c, "opacity", 0.1f);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
    image->undoManager()->undo();
    EXPECT_FLOAT_EQ(c->properties()->floatForKey("opacity"), 1.0f);
    // The joined step goes back to the state before C was selected: A had 0.3 from the change to A
    // and B, and C still had its original 1.0.
    EXPECT_FLOAT_EQ(a->properties()->floatForKey("opacity"), 0.3f);
}

TEST_F(LayerNodeTest, AFailingChangeHandlerLeavesLaterChangesWithTheirOwnSteps)
{
    const auto a = addLayer(root, "A");
    const auto b = addLayer(root, "B");
    const auto token = std::make_shared<int>(0);
    // Throws on a property change, so the exception arises in the middle of the change to several
    // layers.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token), [](const TavNotification&) { throw std::runtime_error("handler failed"); }, TavPropertyValueChangedNotification);
    EXPECT_THROW(image->multiSetLayerPropertyValueLayers(QStringLiteral("opacity"), 0.5f, {a, b}), std::runtime_error);
    // Has to be gone before the next change, which would otherwise throw as well.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
    // The flag marks a change to several layers in progress. It must be cleared on the way out of
    // the exception too, or later changes would be taken for part of that one.
    EXPECT_FALSE(image->multiLayerChangeProperty());

    QCoreApplication::processEvents();
    const int steps = image->undoManager()->undoStepCount();
    // The layers are not selected, so this is an ordinary change of one layer and must get its own
    // step.
    b->properties()->setFloatForKey(0.3f, "opacity");
    QCoreApplication::processEvents();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
}

TEST_F(LayerNodeTest, ChangeReplayedByUndoDoesNotSpread)
{
    const auto a = addLayer(root, "A");
    const auto b = addLayer(root, "B");
    b->properties()->setFloatForKey(0.3f, "opacity");  // alone: a property step
    QCoreApplication::processEvents();
    // Selected after the change was recorded: the step holds B alone, although A would now follow
    // a new change to B.
    a->properties()->setBoolForKey(true, "selected");
    b->properties()->setBoolForKey(true, "selected");
    image->undoManager()->undo();
    EXPECT_FLOAT_EQ(b->properties()->floatForKey("opacity"), 1.0f);
    // Undo sets B's opacity while both layers are selected, and A must not be drawn along. Its
    // value stays 1.0 through the redo as well.
    EXPECT_FLOAT_EQ(a->properties()->floatForKey("opacity"), 1.0f);
    image->undoManager()->redo();
    EXPECT_FLOAT_EQ(b->properties()->floatForKey("opacity"), 0.3f);
    EXPECT_FLOAT_EQ(a->properties()->floatForKey("opacity"), 1.0f);
}

TEST_F(LayerNodeTest, IgnoredKeysMakeNoSteps)
{
    const auto layer = addLayer(root, "A");
    const auto group = TavMerger::createWithImage<TavLayersGroup>(image);
    root->attachMergerAtIndex(group, 1);
    // Attaching the nodes has left no pending steps, or the comparison after the event loop would
    // fail.
    const int steps = image->undoManager()->undoStepCount();
    layer->properties()->setBoolForKey(true, "selected");
    layer->properties()->setBoolForKey(true, "reference");
    // A value that differs from the default, so the missing step is due to the key and not to an
    // unchanged value.
    layer->properties()->setFloatForKey(0.4f, "animationOpacity");
    group->properties()->setBoolForKey(true, "expanded");
    QCoreApplication::processEvents();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
    // The counter-check: the same layer does make a step for a key that is not ignored.
    layer->properties()->setFloatForKey(0.4f, "opacity");
    QCoreApplication::processEvents();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
}

TEST_F(LayerNodeTest, RewiringKeysInvalidateTheGraphAndPostTreeChange)
{
    const auto layer = addLayer(root, "A");
    for (const char* key : {"enabled", "masking", "lockTransparency", "lockPosition", "lockPixels", "effectsEnabled"}) {
        // A new image for each key, so a graph made invalid by one key cannot pass for the effect
        // of the next.
        const auto fresh = TavImage3::createWithSize({10, 10});
        const auto l = TavMerger::createWithImage<TavLayer3>(fresh);
        fresh->rootLayers()->attachMergerAtIndex(l, 0);
        // Marks the graph as valid, because attaching the layer is itself a change to the tree.
        fresh->graphRebuilt();
        // The value has to differ from the current one: masking goes from 1 to 2, and the switches
        // are turned to their opposite.
        const float value = QString(key) == "masking" ? 2 : (l->properties()->boolForKey(key) ? 0 : 1);
        EXPECT_EQ(countPosts(TavMerger::TavLayerTreeDidChange, [&] { l->properties()->setFloatForKey(value, key); }), 1) << key;
        EXPECT_TRUE(fresh->graphIsInvalid()) << key;
    }
    // Opacity does not alter the wiring, so the tree is not announced as changed.
    EXPECT_EQ(countPosts(TavMerger::TavLayerTreeDidChange, [&] { layer->properties()->setFloatForKey(0.2f, "opacity"); }), 0);
}

// Stands in for the application's active document, with a notification centre of its own, so the
// requests counted are those sent to the active document.
class ActiveDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

TEST_F(LayerNodeTest, ParameterChangesRequestCanvasRefreshes)
{
    const auto document = std::make_shared<ActiveDocument>();
    document->image = image;
    // Set for the whole process; the last line of the test takes it away again so that later tests
    // run without a document.
    TavDocumentControllerInterface::setSharedDocumentController(document);
    QList<QVariantMap> requests;
    const auto listener = std::make_shared<int>(0);
    document->center->addObserverSelectorNameObject(
        TavObjectRef(listener), [&](const TavNotification& n) { requests.append(n.objectDictionary()); },
        TavCanvasRequests::TavCanvasRefreshRequest);
    const auto layer = addLayer(root, "A");
    struct Case {
        const char* key;
        float value;
        int posts;
    };
    // Opacity and masking alter the picture and ask for one refresh. The animation opacity and the
    // reference flag do not ask for any.
    for (const Case c : {Case{"opacity", 0.5f, 1}, Case{"animationOpacity", 0.5f, 0}, Case{"reference", 1, 0}, Case{"masking", 2, 1}}) {
        // The changes build up on one layer, so the list is emptied before each to count its own
        // requests.
        requests.clear();
        layer->properties()->setFloatForKey(c.value, c.key);
        EXPECT_EQ(requests.size(), c.posts) << c.key;
    }
    // Opacity redraws at once.
    requests.clear();
    layer->properties()->setFloatForKey(0.7f, "opacity");
    ASSERT_EQ(requests.size(), 1);
    // The whole dictionary is compared, so an additional key would fail as well as a wrong value.
    EXPECT_EQ(requests[0], (QVariantMap{{"full", false}, {"synchronously", true}}));
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}

TEST_F(LayerNodeTest, RenameTo)
{
    const auto layer = addLayer(root, "Old");
    QCoreApplication::processEvents();
    const int steps = image->undoManager()->undoStepCount();
    // Renaming to the present name must not leave an empty step in the history.
    layer->renameTo("Old");
    QCoreApplication::processEvents();
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
    layer->renameTo("New");
    QCoreApplication::processEvents();
    EXPECT_EQ(layer->name(), "New");
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Rename Layer");
    image->undoManager()->undo();
    EXPECT_EQ(layer->name(), "Old");
}

TEST_F(LayerNodeTest, InfoString)
{
    const auto layer = addLayer(root, "A");
    EXPECT_EQ(layer->infoString(), "");
    layer->setOpacityQuiet(0.5f);
    EXPECT_EQ(layer->infoString(), "50%");
    // 99.6 percent is rounded for display, but the opacity is still below 1, so the text is "100%"
    // and not empty.
    layer->properties()->propertyForKey("opacity")->setValueQuiet(0.996f);
    EXPECT_EQ(layer->infoString(), "100%");
    layer->setOpacityQuiet(0.5f);
    layer->setBlendingQuiet(4);
    // The blend name comes first and the opacity after it; normal blending is left out, as the 50%
    // above shows.
    EXPECT_EQ(layer->infoString(), "Multiply 50%");
    layer->setPigmentModeQuiet(true);
    // Pigment mode takes the place of the blend name, although the blending is still 4.
    EXPECT_EQ(layer->infoString(), "Pigment 50%");
}

TEST_F(LayerNodeTest, TreeQueries)
{
    const auto outer = TavMerger::createWithImage<TavLayersGroup>(image);
    root->attachMergerAtIndex(outer, 0);
    const auto inner = TavMerger::createWithImage<TavLayersGroup>(image);
    outer->attachMergerAtIndex(inner, 0);
    const auto deep = addLayer(inner, "Deep");
    const auto top = addLayer(root, "Top");
    // The level counts the groups above a layer without the root: inner and outer make 2 for Deep
    // and none for Top.
    EXPECT_EQ(deep->childLevel(), 2);
    EXPECT_EQ(deep->topGroupMerger(), outer);
    // Here the root means the outermost ancestor below the image's root group. A layer lying
    // directly in that group is its own.
    EXPECT_EQ(deep->rootMerger(), outer);
    EXPECT_EQ(top->childLevel(), 0);
    EXPECT_EQ(top->topGroupMerger(), nullptr);
    EXPECT_EQ(top->rootMerger(), top);
    EXPECT_TRUE(top->supportsAlwaysVisibleFlag());
    // Lying inside groups is what rules the flag out for Deep; Top lies directly in the root
    // group.
    EXPECT_FALSE(deep->supportsAlwaysVisibleFlag());
    outer->lockPixels();
    // Deep has no lock itself: the lock comes from two groups up, so the whole chain of parents
    // has to be searched.
    EXPECT_TRUE(deep->isPixelsLockedInSelfOrParent());
    EXPECT_FALSE(top->isPixelsLockedInSelfOrParent());
    outer->properties()->setBoolForKey(false, "enabled");
    // Deep itself is still enabled, but a hidden ancestor hides it.
    EXPECT_FALSE(deep->isReallyVisible());
    EXPECT_TRUE(top->isReallyVisible());
}

TEST_F(LayerNodeTest, CloneGetsNewIdentifierAndOwnStack)
{
    const auto layer = addLayer(root, "A");
    layer->setOpacityQuiet(0.25f);
    layer->setBlendingQuiet(9);
    const auto copy = layer->clone();
    // The copy is a layer of its own, so it needs its own identifier: a repeated one is refused
    // when layers are read.
    EXPECT_NE(copy->identifier(), layer->identifier());
    EXPECT_EQ(copy->name(), "A");
    EXPECT_FLOAT_EQ(copy->properties()->floatForKey("opacity"), 0.25f);
    EXPECT_NE(copy->effects(), layer->effects());
    // The copied stack must refer to the copy. If it still named the source layer, changes to the
    // copy's effects would reach the wrong layer.
    EXPECT_EQ(copy->effects()->merger(), copy);
    EXPECT_EQ(copy->effects()->fillEffect()->properties()->integerForKey("blending"), 9);
}

TEST_F(LayerNodeTest, NodeWithoutEffectsRefusesVisibility)
{
    // The root has no effect stack, and asking whether it is enabled throws, while the question
    // whether it is a mask gets a plain no.
    EXPECT_THROW(root->isEnabled(), TavException);
    EXPECT_FALSE(root->isMask());
}

}  // namespace
