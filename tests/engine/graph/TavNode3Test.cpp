/*
 * Checks graph nodes by themselves and in small graphs: edges and their ownership, cached walks
 * and lookups, names, and the spreading of dirty marks. The structural tests use bare named nodes,
 * often wired as a diamond, and compare walks by name. The dirtying tests give each node a clean
 * buffer over a strip of four tiles, mark a rect at one node and read which columns became dirty
 * there and downstream. Many checks also fill a cache that a later line expects to be dropped or
 * kept, so the order of calls within a test matters.
 */
#include "engine/gpu/TavNode3.h"

#include "GraphTestSupport.h"

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Node = TavNode3::Ptr;
using List = TavNode3::List;

// Taken while the program starts, before any test makes a node.
const int32_t kFirstIdentifierOfTheProcess = TavNode3::createNode()->identifier();

Node makeNode(const QString& name)
{
    Node node = TavNode3::createNode();
    node->setName(name);
    return node;
}

// Together with the overload for literals this turns both sides of a comparison into the same
// type, so a walk is checked by the order of its names and not by pointers.
std::vector<QString> names(const List& nodes)
{
    std::vector<QString> result;
    for (const Node& node : nodes) result.push_back(node->name());
    return result;
}

std::vector<QString> names(std::initializer_list<const char*> texts)
{
    std::vector<QString> result;
    for (const char* text : texts) result.push_back(QString::fromLatin1(text));
    return result;
}

// A feeds B and C, both feed D (B first).
struct Diamond {
    Node a = makeNode("A"), b = makeNode("B"), c = makeNode("C"), d = makeNode("D");
    Diamond()
    {
        // The order of these calls is part of the fixture. It makes B the first and C the last
        // consumer of A, and B the first input of D, which the expected walks and top nodes rely
        // on.
        a->connectToParentNode(b);
        a->connectToParentNode(c);
        b->connectToParentNode(d);
        c->connectToParentNode(d);
    }
};

TEST(TavNode3, NewNodeIsEmptyAndTakesTheNextIdentifier)
{
    // Only the node made during static initialisation can be expected to have exactly 1000. The
    // identifiers of the nodes made here depend on the tests that ran before, so they get a lower
    // bound and are compared with each other.
    EXPECT_EQ(kFirstIdentifierOfTheProcess, 1000);
    const Node first = TavNode3::createNode();
    const Node second = TavNode3::createNode();
    EXPECT_GE(first->identifier(), 1000);
    EXPECT_EQ(second->identifier(), first->identifier() + 1);
    EXPECT_EQ(first->name(), "Default Node");
    EXPECT_EQ(first->graphMipmapLevel(), -1);
    EXPECT_FALSE(first->hasChild());
    EXPECT_FALSE(first->hasParent());
    EXPECT_EQ(first->firstChild(), nullptr);
    EXPECT_EQ(first->lastChild(), nullptr);
    // A node without an operation writes "(null)" in its place.
    EXPECT_EQ(first->description(), QStringLiteral("Default Node Node id: %1 operation:(null)").arg(first->identifier()));
}

TEST(TavNode3, EdgesAreKeptOnBothEndsAndOnlyOnce)
{
    const Node input = makeNode("in"), other = makeNode("other"), consumer = makeNode("out");
    input->connectToParentNode(consumer);
    // Connecting twice must neither add a second edge at either end nor change the order of the
    // inputs.
    input->connectToParentNode(consumer);
    other->connectToParentNode(consumer);
    EXPECT_EQ(consumer->childNodes(), (List{input, other}));
    EXPECT_EQ(input->parentNodes(), (List{consumer}));
    EXPECT_TRUE(consumer->hasTwoOrMoreChildren());
    EXPECT_EQ(consumer->firstChild(), input);
    EXPECT_EQ(consumer->secondChild(), other);
    EXPECT_EQ(consumer->lastChild(), other);

    // Removing an edge that does not exist changes nothing.
    const Node stranger = makeNode("stranger");
    // The missing edge is cut from both ends, since either node can be asked to remove it.
    stranger->disconnectFromParentNode(consumer);
    consumer->disconnectChildNode(stranger);
    EXPECT_EQ(consumer->childNodes(), (List{input, other}));

    input->disconnectFromParentNode(consumer);
    EXPECT_EQ(consumer->childNodes(), (List{other}));
    EXPECT_FALSE(input->hasParent());
    consumer->disconnectChildNode(other);
    EXPECT_FALSE(consumer->hasChild());
    EXPECT_FALSE(other->hasParent());
}

TEST(TavNode3, DisconnectingAllEdgesClearsBothEnds)
{
    Diamond g;
    // Both the edge from A and the edge to D go, while the other path through C stays whole.
    g.b->disconnect();
    EXPECT_EQ(g.a->parentNodes(), (List{g.c}));
    EXPECT_EQ(g.d->childNodes(), (List{g.c}));
    EXPECT_FALSE(g.b->hasChild());
    EXPECT_FALSE(g.b->hasParent());

    // cleanup cuts edges as disconnect does. With B already gone, C was the last consumer of A and
    // the last input of D.
    g.c->cleanup();
    EXPECT_FALSE(g.a->hasParent());
    EXPECT_FALSE(g.d->hasChild());
}

TEST(TavNode3, MoveToTopMakesTheNodeInputOne)
{
    const Node first = makeNode("1"), second = makeNode("2"), third = makeNode("3"), consumer = makeNode("c");
    for (const Node& n : {first, second, third}) n->connectToParentNode(consumer);
    third->moveToTopInParentNode(consumer);
    // The moved node goes to the front and the others keep their relative order: 1, 2, 3 becomes
    // 3, 1, 2.
    EXPECT_EQ(consumer->childNodes(), (List{third, first, second}));
    // A node that is not an input of the given consumer is refused with an exception, not added.
    EXPECT_THROW(makeNode("x")->moveToTopInParentNode(consumer), std::invalid_argument);
}

TEST(TavNode3, ConsumersOwnTheirInputsButNotTheOtherWayRound)
{
    std::weak_ptr<TavNode3> weakInput, weakConsumer;
    const Node survivor = makeNode("survivor");
    {
        Node input = makeNode("in"), consumer = makeNode("out");
        input->connectToParentNode(consumer);
        survivor->connectToParentNode(consumer);
        weakInput = input;
        weakConsumer = consumer;
        // Drops the test's own reference, which leaves the consumer's edge as the owner that keeps
        // the input alive.
        input.reset();
        EXPECT_FALSE(weakInput.expired()) << "the consumer keeps its input";
    }
    // The local variable was the consumer's last owner, although survivor is still connected to
    // it. The consumer's end then releases the input as well.
    EXPECT_TRUE(weakConsumer.expired()) << "an input does not keep its consumer";
    EXPECT_TRUE(weakInput.expired());
    // An edge to a consumer that no longer exists counts as no edge, so survivor has no parent and
    // is its own top.
    EXPECT_FALSE(survivor->hasParent());
    EXPECT_EQ(survivor->topNode(), survivor);
}

TEST(TavNode3, WalksListEachNodeOnceDepthFirst)
{
    Diamond g;
    // The walk goes from A to its first consumer B and on to D before it turns to C, whose
    // consumer D is already listed and is not repeated.
    EXPECT_EQ(names(g.a->allParentsIncludingSelf()), names({"A", "B", "D", "C"}));
    // The same rule applies upstream: B and its input A come before C.
    EXPECT_EQ(names(g.d->allChildrenIncludingSelf()), names({"D", "B", "A", "C"}));
    EXPECT_EQ(names(g.a->allChildrenIncludingSelf()), names({"A"}));
    EXPECT_EQ(g.a->topNode(), g.d);
}

TEST(TavNode3, WalksAreCachedUntilTheNodesOwnEdgesChange)
{
    Diamond g;
    // This call also fills D's cache with the four nodes, which the next comparison expects to see
    // unchanged.
    ASSERT_EQ(g.d->allChildrenIncludingSelf().size(), 4u);
    const Node extra = makeNode("E");
    extra->connectToParentNode(g.c);  // an edge further upstream: D's cached walk stands
    EXPECT_EQ(names(g.d->allChildrenIncludingSelf()), names({"D", "B", "A", "C"}));
    g.b->disconnectFromParentNode(g.d);  // an edge of D, cut from the other end: made again
    // The new walk follows the present edges: B is gone, A is reached through C, and E, connected
    // earlier but hidden by the cache, appears after A.
    EXPECT_EQ(names(g.d->allChildrenIncludingSelf()), names({"D", "C", "A", "E"}));
}

TEST(TavNode3, TopNodeFollowsLastConsumersAndIsForgottenWhenAnEdgeGoes)
{
    Diamond g;
    const Node other = makeNode("other");
    g.b->connectToParentNode(other);  // B's consumers: D, then other
    EXPECT_EQ(g.b->topNode(), other);
    EXPECT_EQ(g.a->topNode(), g.d);  // A's last consumer is C

    // The input's cached top ran through the consumer it was cut from.
    ASSERT_EQ(g.c->topNode(), g.d);
    g.d->disconnectChildNode(g.c);
    EXPECT_EQ(g.c->topNode(), g.c);
}

TEST(TavNode3, NearestNodesWithBuffers)
{
    // source(buf) -> filter -> merge -> display(buf)
    const Node source = makeNode("source"), filter = makeNode("filter"), merge = makeNode("merge"),
               display = makeNode("display");
    source->connectToParentNode(filter);
    filter->connectToParentNode(merge);
    merge->connectToParentNode(display);
    source->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    display->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());

    // merge has no buffer, so the search goes upstream past filter to source. The node itself is
    // looked at first, as the next line shows for source.
    EXPECT_EQ(merge->thisOrChildNodeWithMipmapBuffer(), source);
    EXPECT_EQ(source->thisOrChildNodeWithMipmapBuffer(), source);
    EXPECT_EQ(filter->thisOrParentNodeWithMipmapBuffer(), display);
    // Without a buffer on the node or along its edges the answer is null.
    EXPECT_EQ(makeNode("alone")->thisOrChildNodeWithMipmapBuffer(), nullptr);
    EXPECT_EQ(makeNode("alone")->thisOrParentNodeWithMipmapBuffer(), nullptr);

    // A found node is remembered until this node's buffer changes.
    merge->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    // merge is now nearer than display, yet filter still gives the answer it found earlier. Only
    // its own new buffer, set next, makes it search again.
    EXPECT_EQ(filter->thisOrParentNodeWithMipmapBuffer(), display);
    filter->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    EXPECT_EQ(filter->thisOrParentNodeWithMipmapBuffer(), filter);
    EXPECT_NE(filter->description().indexOf(" *BUF*"), -1);
}

TEST(TavNode3, NodesAreFoundByIdentifierUpstreamOfTheTop)
{
    Diamond g;
    // A has no inputs, so C cannot be found upstream of A. The search first climbs to the top node
    // D and then goes through what feeds it.
    EXPECT_EQ(g.a->getNodeByIdentifier(g.c->identifier()), g.c);
    EXPECT_EQ(g.b->getNodeByIdentifier(g.a->identifier()), g.a);
    EXPECT_EQ(g.a->getNodeByIdentifier(g.d->identifier()), nullptr) << "the top node is never compared";
    EXPECT_EQ(g.a->getNodeByIdentifier(-5), nullptr);
}

TEST(TavNode3, OperationKnowsItsNodeAndCleanupDropsIt)
{
    const Node node = makeNode("n"), consumer = makeNode("c");
    // The edge is there so that cleanup can be seen to remove it along with the operation and the
    // buffer.
    node->connectToParentNode(consumer);
    const auto operation = TavOperation2::createOperation<TavOperation2>();
    node->setOperation(operation);
    node->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    // setOperation also sets the link back from the operation to its node.
    EXPECT_EQ(operation->node(), node);
    EXPECT_TRUE(node->description().endsWith(QStringLiteral(" operation:TavOperation2")));

    node->cleanup();
    EXPECT_EQ(node->operation(), nullptr);
    EXPECT_FALSE(node->hasMipmapBuffer());
    EXPECT_FALSE(consumer->hasChild());
}

TEST(TavNode3, BufferIsNamedAfterTheNodeWithoutItsLevelNumber)
{
    // A trailing number is dropped together with the space before it, so the levels of one layer
    // share a buffer name. A name that is nothing but a number is kept, as "7" shows.
    EXPECT_EQ(TavNode3::bufferNameForNodeName("Content 3"), "Content Mipmap Buffer");
    EXPECT_EQ(TavNode3::bufferNameForNodeName("7"), "7 Mipmap Buffer");
    EXPECT_EQ(TavNode3::bufferNameForNodeName("Display Merge"), "Display Merge Mipmap Buffer");

    // Named when the buffer arrives and again when the node is renamed.
    const Node node = makeNode("Layer Mipmap 2");
    const auto buffer = TavMipmapBuffer::createMipmapBuffer();
    node->setMipmapBuffer(buffer);
    EXPECT_EQ(buffer->name(), "Layer Mipmap Mipmap Buffer");
    node->setName("Content 3");
    EXPECT_EQ(buffer->name(), "Content Mipmap Buffer");
}

// Grows every changed rect by `grow` on each side, as a blur does, and counts the questions.
class WideningOperation : public TavOperation2 {
public:
    double grow = 0;
    // Mutable because the question is asked through a const method.
    mutable int destRectQuestions = 0;
    TavRect destRectFromRect(const TavRect& rect) const override
    {
        ++destRectQuestions;
        // A negative inset enlarges the rect. With grow at 600, x 1600 … 1610 becomes 1000 … 2210.
        return rect.insetBy(-grow, -grow);
    }

protected:
    // createOperation in the base class makes the object and needs access to the protected
    // constructor.
    friend class TavOperation2;
    WideningOperation() = default;
};

// Four 512-wide tiles side by side: which of them are dirty, as a bit per column.
constexpr TavRect kStrip(0, 0, 2048, 512);

// The bit number is the tile's left edge divided by 512, so a tile starting at 1024 sets bit 2.
// Read as a binary literal the strip is mirrored: the leftmost tile is the rightmost digit. The
// second argument selects the flag for stale reduced levels instead of the one for the pixels.
int dirtyColumns(const Node& node, bool mipmapDirty = false)
{
    int columns = 0;
    for (const auto& tile : node->mipmapBuffer()->bufferInLevel(1)->allStorages()) {
        if (mipmapDirty ? tile->mipmapDirty() : tile->dirty())
            columns |= 1 << int(tile->rectInDocumentSpace().minX() / 512);
    }
    return columns;
}

// A node with a clean one-level buffer over the strip.
Node stripNode(graphtest::Graph& graph, const QString& name, const std::shared_ptr<TavOperation2>& operation)
{
    Node node = graph.keep(makeNode(name));
    const auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(kStrip);
    buffer->prepareMipmapsFromLevelToLevel(1, 1);
    // Both flags are cleared on each tile, so that the columns read later show the marks made by
    // the call under test.
    for (const auto& tile : buffer->bufferInLevel(1)->allStorages()) {
        tile->setDirty(false);
        tile->setMipmapDirty(false);
    }
    node->setMipmapBuffer(buffer);
    node->setOperation(operation);
    return node;
}

// source -> blur -> display, every node with a buffer over the strip.
struct BlurredChain {
    // Declared first because the node initialisers below pass it on, and members are initialised
    // in the order of declaration. blur stands before blurNode for the same reason.
    graphtest::Graph graph;
    std::shared_ptr<WideningOperation> blur = TavOperation2::createOperation<WideningOperation>();
    Node source = stripNode(graph, "source", TavOperation2::createOperation<TavOperation2>());
    Node blurNode = stripNode(graph, "blur", blur);
    Node display = stripNode(graph, "display", TavOperation2::createOperation<TavOperation2>());
    BlurredChain()
    {
        source->connectToParentNode(blurNode);
        blurNode->connectToParentNode(display);
    }
};

TEST(TavNode3, DirtyRectWidensDownstreamOfAnOperationThatSpreadsPixels)
{
    BlurredChain g;
    g.blur->grow = 600;
    g.source->dirtyRect({1600, 100, 10, 10});
    // x 1600 lies in column 3, which covers 1536 … 2047. The source itself takes the rect as
    // given, without widening.
    EXPECT_EQ(dirtyColumns(g.source), 0b1000);
    // The blur's own buffer takes the widened union (x 1000 … 2210), and so does the display.
    EXPECT_EQ(dirtyColumns(g.blurNode), 0b1110);
    // x 1000 falls in column 1, and the right end at 2210 lies past the strip, which leaves
    // columns 1, 2 and 3. The display's plain operation adds nothing to the rect it receives.
    EXPECT_EQ(dirtyColumns(g.display), 0b1110);
}

TEST(TavNode3, DirtyRectPassesAnUnchangedRectOnAndDirtyAllAsksNoOperation)
{
    BlurredChain g;
    // grow is still 0, so the blur returns the rect as it got it, and x 600 stays in column 1 at
    // each of the three nodes.
    g.source->dirtyRect({600, 100, 10, 10});
    for (const Node& node : {g.source, g.blurNode, g.display}) EXPECT_EQ(dirtyColumns(node), 0b0010);
    EXPECT_GT(g.blur->destRectQuestions, 0);

    // Reset so that the last check counts only questions asked by dirtyAll, which marks whole
    // buffers and has no rect to map.
    g.blur->destRectQuestions = 0;
    g.source->dirtyAll();
    for (const Node& node : {g.source, g.blurNode, g.display}) EXPECT_EQ(dirtyColumns(node), 0b1111);
    EXPECT_EQ(g.blur->destRectQuestions, 0);
}

TEST(TavNode3, DirectWritesDirtyOnlyTheMipmapNodesThatReduceTheBuffer)
{
    graphtest::Graph graph;
    const Node content = stripNode(graph, "content", TavOperation2::createOperation<TavOperation2>());
    const Node level = stripNode(graph, "level", TavOperation2::createOperation<TavMipmapOperation>());
    const Node merge = stripNode(graph, "merge", TavOperation2::createOperation<TavOperation2>());
    content->connectToParentNode(level);
    content->connectToParentNode(merge);

    content->dirtyUpToMipmapNodeRect({100, 100, 10, 10});
    EXPECT_EQ(dirtyColumns(content), 0b0001);
    EXPECT_EQ(dirtyColumns(level), 0b0001);
    // merge takes its input from content just as level does, but its operation is not a mipmap
    // operation, so the mark does not reach it.
    EXPECT_EQ(dirtyColumns(merge), 0);

    // Marking a mipmap node makes the reduced levels of its inputs stale (column 0 is stale
    // since its tile was dirtied above).
    level->doDirtyRect({1100, 0, 10, 10});
    // x 1100 lies in column 2 (1024 … 1535), which together with the stale column 0 gives 0b0101.
    // merge is not an input of level and stays untouched.
    EXPECT_EQ(dirtyColumns(content, true), 0b0101);
    EXPECT_EQ(dirtyColumns(merge, true), 0);
}

}  // namespace
