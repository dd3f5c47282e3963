// Rewiring a graph's inputs to the mipmap level being requested.

#include "GraphTestSupport.h"

#include "engine/gpu/TavMipmapOperation.h"

using namespace graphtest;

namespace {

// A layer's content node and its chain nodes of levels 1 … 3 (index 0 is the content).
std::vector<Node> makeChain(Graph& graph)
{
    std::vector<Node> chain{graph.keep(TavNode3::createNode())};
    chain[0]->setOperation(ProbeOperation::make());
    for (int level = 1; level <= 3; ++level) {
        Node node = graph.keep(TavNode3::createNode());
        node->setOperation(TavOperation2::createOperation<TavMipmapOperation>());
        node->setGraphMipmapLevel(level);
        // Each level takes the one before it as input, so level 3 is reached through 1 and 2.
        // Index and level are equal, which lets the tests use a level as an index into the chain.
        chain.back()->connectToParentNode(node);
        chain.push_back(node);
    }
    return chain;
}

TEST(GraphRewiringTest, MergeInputsFollowTheRequestedLevelInOrder)
{
    Graph graph;
    const std::vector<Node> a = makeChain(graph), b = makeChain(graph);
    Node merge = graph.keep(TavNode3::createNode());
    merge->setOperation(ProbeOperation::make());
    // Both layers start out attached at level 1, so the first case below has to move both edges.
    a[1]->connectToParentNode(merge);
    b[1]->connectToParentNode(merge);

    struct Case {
        int level;
        bool force;
        size_t expected;
    };
    // Each case starts from the wiring the one before it left: from 1 up to 3, 3 again, down to 1,
    // to the content itself at 0, then 2 with force set. Layer a must stay the first input
    // throughout, since swapped inputs would change the merge.
    for (const Case& c : {Case{3, false, 3}, Case{3, false, 3}, Case{1, false, 1}, Case{0, false, 0}, Case{2, true, 2}}) {
        merge->fixGraphMipmapForLevelForce(c.level, c.force);
        ASSERT_EQ(merge->childNodes().size(), 2u);
        EXPECT_EQ(merge->firstChild(), a[c.expected]) << "level " << c.level;
        EXPECT_EQ(merge->secondChild(), b[c.expected]) << "level " << c.level;
        EXPECT_EQ(merge->graphMipmapLevel(), c.level);
    }
    // A mipmap node is never the starting point of a rewiring.
    a[3]->fixGraphMipmapForLevelForce(1, false);
    // The last case left merge at level 2, and the call on a[3] must not move it to level 1.
    EXPECT_EQ(merge->firstChild(), a[2]);
}

TEST(GraphRewiringTest, WalksDownstreamOfTheRewiredEdgesListTheNewLevel)
{
    Graph graph;
    const std::vector<Node> chain = makeChain(graph);
    Node merge = graph.keep(TavNode3::createNode());
    merge->setOperation(ProbeOperation::make());
    chain[1]->connectToParentNode(merge);
    Node display = graph.keep(TavNode3::createNode());
    display->setOperation(ProbeOperation::make());
    merge->connectToParentNode(display);
    const auto lists = [](const TavNode3::List& walk, const Node& node) { return std::find(walk.begin(), walk.end(), node) != walk.end(); };
    // Besides checking the start, this call makes display cache its walk. The rewiring changes
    // merge's inputs and not display's own edge, so the next check fails unless caches downstream
    // are dropped too.
    ASSERT_FALSE(lists(display->allChildrenIncludingSelf(), chain[3]));

    display->fixGraphMipmapForLevelForce(3, false);
    EXPECT_TRUE(lists(display->allChildrenIncludingSelf(), chain[3]));
    // Fills the upward cache of chain[2] while it still leads through chain[3] and merge to
    // display. At level 1 merge hangs from chain[1], and that cached walk has to go.
    ASSERT_TRUE(lists(chain[2]->allParentsIncludingSelf(), display));
    // Back at level 1 the middle of the chain no longer leads to the display.
    display->fixGraphMipmapForLevelForce(1, false);
    EXPECT_FALSE(lists(display->allChildrenIncludingSelf(), chain[3]));
    EXPECT_FALSE(lists(chain[2]->allParentsIncludingSelf(), display));
}

}  // namespace
