/*
 * Checks how a document's root layers drive the display: the size of its buffer, the node it
 * shows, and the versions written with the document. A test first calls useImageOfSize, which sets
 * the image and root that the other helpers read, then adds layers and looks at the display's
 * merge node. Attaching or hiding a layer is followed by reconnectNodes before the graph is
 * examined, because that call rebuilds the links between nodes. The undo test relies on a step
 * registered before the resize, and the version test on the application version, which is global
 * to the process and is put back at the end.
 */
#include "tests/engine/layers/TestContentLayer.h"

#include "engine/gpu/TavClearOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavUndoManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using ScaledLayer = TestContentLayer;

class RootDisplayTest : public ::testing::Test {
protected:
    // Has to run before add() and displayNode(). A second call in the same test starts over with a
    // new image and its own root and undo steps.
    void useImageOfSize(TavSize size)
    {
        image = TavImage3::createWithSize(size);
        root = image->rootLayers();
    }
    // Attaches at the end of the group, which is the top of the stack: the layer added last is the
    // one the display takes first.
    std::shared_ptr<ScaledLayer> add(const std::shared_ptr<TavGroupMerger>& group, const QString& name)
    {
        auto node = TavMerger::createWithImage<ScaledLayer>(image);
        node->setNameQuiet(name);
        group->attachMergerAtIndex(node, group->numberOfMergers());
        return node;
    }
    std::shared_ptr<TavNode3> displayNode() const { return root->display()->mergeNode(); }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavRootLayers> root;
};

TEST_F(RootDisplayTest, NewDocumentDisplayCoversTheImage)
{
    useImageOfSize({1024, 768});
    const auto& display = root->display();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->rectInDocumentSpace(), TavRect(0, 0, 1024, 768));
    const auto buffer = display->mipmapBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->format(), 5);
    EXPECT_EQ(buffer->allBuffers().size(), 4u);
    for (int level = 1; level <= 4; ++level) EXPECT_NE(buffer->bufferInLevel(level), nullptr) << level;
    EXPECT_EQ(displayNode()->name(), "Display Merge");
    EXPECT_EQ(displayNode()->mipmapBuffer(), buffer);

    display->setRectInDocumentSpace(TavRect(0, 0, 1024, 768));
    EXPECT_EQ(display->mipmapBuffer(), buffer);
    display->setRectInDocumentSpace(TavRect(0, 0, 512, 768));
    EXPECT_NE(display->mipmapBuffer(), buffer);
    // The merge node has to be given the new buffer as well, or it would go on drawing into the
    // one the display has dropped.
    EXPECT_EQ(displayNode()->mipmapBuffer(), display->mipmapBuffer());
}

TEST_F(RootDisplayTest, ResizeScalesLayersAndUndoRestoresTheDisplay)
{
    useImageOfSize({1000, 500});
    const auto layer = add(root, "L");
    const auto buffer = root->display()->mipmapBuffer();
    // Registers the state before the resize; the undo below returns to this point.
    root->addFullUndo();
    root->resizeToInterpolationResolution({2000, 1000}, 1, 72);
    EXPECT_EQ(root->display()->rectInDocumentSpace(), TavRect(0, 0, 2000, 1000));
    // A resize through the root changes the rectangle but keeps the buffer object, unlike
    // setRectInDocumentSpace with a different rectangle, which makes a new one.
    EXPECT_EQ(root->display()->mipmapBuffer(), buffer);
    EXPECT_EQ(layer->lastScale, TavPoint(2, 2));

    image->undoManager()->undo();
    EXPECT_EQ(root->display()->rectInDocumentSpace(), TavRect(0, 0, 1000, 500));
    image->undoManager()->redo();
    EXPECT_EQ(root->display()->rectInDocumentSpace(), TavRect(0, 0, 2000, 1000));

    useImageOfSize({1000, 500});
    const auto other = add(root, "Other");
    root->resizeToInterpolationResolution({500, 500}, 1, 72);
    // Each axis has its own scale: 500 / 1000 = 0.5 across and 500 / 500 = 1 down.
    EXPECT_EQ(other->lastScale, TavPoint(0.5, 1));
}

TEST_F(RootDisplayTest, MovingLayersLeavesTheDisplay)
{
    useImageOfSize({300, 200});
    root->offsetBy({40, 10});
    // The display stays on the canvas, so an offset of the layers must not reach it.
    EXPECT_EQ(root->display()->rectInDocumentSpace(), TavRect(0, 0, 300, 200));
}

TEST_F(RootDisplayTest, DisplayTakesTheTopmostShownLayer)
{
    useImageOfSize({64, 64});
    root->reconnectNodes();
    EXPECT_FALSE(displayNode()->hasChild());
    EXPECT_EQ(displayNode()->operation()->factory(), operationClass<TavClearOperation>());
    // An empty selection mask takes no part in the graph.
    const auto selection = image->selectable();
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->nodesConnected());

    const auto bottom = add(root, "Bottom");
    const auto top = add(root, "Top");
    root->reconnectNodes();
    // Only the topmost layer hangs directly under the display. With a child to show, the display's
    // operation also changes from clearing to passing the child through.
    EXPECT_EQ(displayNode()->childNodes(), TavNode3::List{top->mergeNode()});
    EXPECT_EQ(displayNode()->operation()->factory(), operationClass<TavPassthroughOperation>());

    top->properties()->setBoolForKey(false, "enabled");
    root->reconnectNodes();
    EXPECT_EQ(displayNode()->childNodes(), TavNode3::List{bottom->mergeNode()});
    // The rebuild has to detach the hidden layer's node as well as pass over it, or the old link
    // would stay in the graph.
    EXPECT_FALSE(top->mergeNode()->hasParent());

    // A hidden group leaves its children unconnected.
    const auto group = TavMerger::createWithImage<TavLayersGroup>(image);
    root->attachMergerAtIndex(group, root->numberOfMergers());
    const auto inner = add(group, "Inner");
    group->properties()->setBoolForKey(false, "enabled");
    root->reconnectNodes();
    EXPECT_EQ(group->numberOfConnectedMergers(), 0);
    EXPECT_FALSE(inner->isConnected());
}

TEST_F(RootDisplayTest, AttachedLayersAreDirtiedAfterEveryRebuild)
{
    useImageOfSize({64, 64});
    const auto layer = add(root, "L");
    // The layer's reduced levels show that its content was dirtied.
    const auto level2 = layer->firstMipmapNode()->mipmapBuffer()->bufferInLevel(2);
    ASSERT_NE(level2, nullptr);
    // Runs twice because the first rebuild also connects the new layer. The second finds nothing
    // changed and must still dirty the content.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        // Cleans the tiles by hand, so any dirty tile found after the rebuild was marked by that
        // rebuild.
        for (const auto& tile : level2->dirtyStorages()) tile->setDirty(false);
        ASSERT_TRUE(level2->dirtyStorages().empty());
        root->reconnectNodes();
        EXPECT_FALSE(level2->dirtyStorages().empty()) << rebuild;
    }
}

TEST_F(RootDisplayTest, VersionsFollowTheRunningApplication)
{
    useImageOfSize({64, 64});
    const QString saved = QCoreApplication::applicationVersion();
    for (const auto& [app, format] : {std::pair{"2.1.9", "1.0"}, std::pair{"2.2.0", "1.1"}}) {
        QCoreApplication::setApplicationVersion(app);
        const QVariantMap written = root->dictionaryValue();
        EXPECT_EQ(written.value("documentVersion").toString(), format) << app;
        EXPECT_EQ(written.value("appVersion").toString(), app);
        EXPECT_EQ(written.value("type").toString(), "root");
    }
    // Starts from a complete dictionary and overwrites just the versions. The running version is
    // still 2.2.0, from the last pass of the loop.
    QVariantMap old = root->dictionaryValue();
    old.insert("documentVersion", "1.0");
    old.insert("appVersion", "2.0.1");
    const auto read = TavRootLayers::createWithDictionaryImage(old, image);
    EXPECT_EQ(read->documentFormatVersion(), TLVersionMake(1, 0, 0));
    EXPECT_EQ(read->applicationVersion(), TLVersionMake(2, 0, 1));
    // Writing the dictionary also moves the object's own versions up to those of the running
    // application, so the versions as read have to be checked before this call.
    EXPECT_EQ(read->dictionaryValue().value("documentVersion").toString(), "1.1");
    EXPECT_EQ(read->documentFormatVersion(), TLVersionMake(1, 1, 0));
    EXPECT_EQ(read->applicationVersion(), TLVersionMake(2, 2, 0));
    // This root was read separately and is not the image's own, so the test cleans it up.
    read->cleanup();
    QCoreApplication::setApplicationVersion(saved);
}

}  // namespace
