#include "engine/gpu/TavNode3.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavMipmapBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Node = TavNode3::Ptr;
using List = TavNode3::List;

Node makeNode(const QString& name)
{
    Node node = TavNode3::createNode();
    node->setName(name);
    return node;
}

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
        a->connectToParentNode(b);
        a->connectToParentNode(c);
        b->connectToParentNode(d);
        c->connectToParentNode(d);
    }
};

TEST(TavNode3, NewNodeIsEmptyAndTakesTheNextIdentifier)
{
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
    EXPECT_EQ(first->description(), QStringLiteral("Default Node Node id: %1 operation:(null)").arg(first->identifier()));
}

TEST(TavNode3, EdgesAreKeptOnBothEndsAndOnlyOnce)
{
    const Node input = makeNode("in"), other = makeNode("other"), consumer = makeNode("out");
    input->connectToParentNode(consumer);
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
    g.b->disconnect();
    EXPECT_EQ(g.a->parentNodes(), (List{g.c}));
    EXPECT_EQ(g.d->childNodes(), (List{g.c}));
    EXPECT_FALSE(g.b->hasChild());
    EXPECT_FALSE(g.b->hasParent());

    g.c->cleanup();
    EXPECT_FALSE(g.a->hasParent());
    EXPECT_FALSE(g.d->hasChild());
}

TEST(TavNode3, MoveToTopMakesTheNodeInputOne)
{
    const Node first = makeNode("1"), second = makeNode("2"), third = makeNode("3"), consumer = makeNode("c");
    for (const Node& n : {first, second, third}) n->connectToParentNode(consumer);
    third->moveToTopInParentNode(consumer);
    EXPECT_EQ(consumer->childNodes(), (List{third, first, second}));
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
        input.reset();
        EXPECT_FALSE(weakInput.expired()) << "the consumer keeps its input";
    }
    EXPECT_TRUE(weakConsumer.expired()) << "an input does not keep its consumer";
    EXPECT_TRUE(weakInput.expired());
    EXPECT_FALSE(survivor->hasParent());
    EXPECT_EQ(survivor->topNode(), survivor);
}

TEST(TavNode3, WalksListEachNodeOnceDepthFirst)
{
    Diamond g;
    EXPECT_EQ(names(g.a->allParentsIncludingSelf()), names({"A", "B", "D", "C"}));
    EXPECT_EQ(names(g.d->allChildrenIncludingSelf()), names({"D", "B", "A", "C"}));
    EXPECT_EQ(names(g.a->allChildrenIncludingSelf()), names({"A"}));
    EXPECT_EQ(g.a->topNode(), g.d);
}

TEST(TavNode3, WalksAreCachedUntilTheNodesOwnEdgesChange)
{
    Diamond g;
    ASSERT_EQ(g.d->allChildrenIncludingSelf().size(), 4u);
    const Node extra = makeNode("E");
    extra->connectToParentNode(g.c);  // an edge further upstream: D's cached walk stands
    EXPECT_EQ(names(g.d->allChildrenIncludingSelf()), names({"D", "B", "A", "C"}));
    g.b->disconnectFromParentNode(g.d);  // an edge of D, cut from the other end: made again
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

    EXPECT_EQ(merge->thisOrChildNodeWithMipmapBuffer(), source);
    EXPECT_EQ(source->thisOrChildNodeWithMipmapBuffer(), source);
    EXPECT_EQ(filter->thisOrParentNodeWithMipmapBuffer(), display);
    EXPECT_EQ(makeNode("alone")->thisOrChildNodeWithMipmapBuffer(), nullptr);
    EXPECT_EQ(makeNode("alone")->thisOrParentNodeWithMipmapBuffer(), nullptr);

    // A found node is remembered until this node's buffer changes.
    merge->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    EXPECT_EQ(filter->thisOrParentNodeWithMipmapBuffer(), display);
    filter->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    EXPECT_EQ(filter->thisOrParentNodeWithMipmapBuffer(), filter);
    EXPECT_NE(filter->description().indexOf(" *BUF*"), -1);
}

TEST(TavNode3, NodesAreFoundByIdentifierUpstreamOfTheTop)
{
    Diamond g;
    EXPECT_EQ(g.a->getNodeByIdentifier(g.c->identifier()), g.c);
    EXPECT_EQ(g.b->getNodeByIdentifier(g.a->identifier()), g.a);
    EXPECT_EQ(g.a->getNodeByIdentifier(g.d->identifier()), nullptr) << "the top node is never compared";
    EXPECT_EQ(g.a->getNodeByIdentifier(-5), nullptr);
}

TEST(TavNode3, OperationKnowsItsNodeAndCleanupDropsIt)
{
    const Node node = makeNode("n"), consumer = makeNode("c");
    node->connectToParentNode(consumer);
    const auto operation = TavOperation2::createOperation<TavOperation2>();
    node->setOperation(operation);
    node->setMipmapBuffer(TavMipmapBuffer::createMipmapBuffer());
    EXPECT_EQ(operation->node(), node);
    EXPECT_TRUE(node->description().endsWith(QStringLiteral(" operation:TavOperation2")));

    node->cleanup();
    EXPECT_EQ(node->operation(), nullptr);
    EXPECT_FALSE(node->hasMipmapBuffer());
    EXPECT_FALSE(consumer->hasChild());
}

}  // namespace
