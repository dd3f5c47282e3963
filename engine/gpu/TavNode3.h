#pragma once
// One node of a document's processing graph: an operation, optionally the mipmap buffer that
// stores its output, its ordered inputs (children) and its consumers (parents).
//
// Ownership follows the data flow backwards: a consumer holds its inputs strongly and an input
// knows its consumers weakly, so a graph is kept alive from its top node. Edges are stored on
// both ends. Main thread only.

#include "platform/TavGeometry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TavMipmapBuffer;
class TavOperation2;
class TavStorage2;
class TavTiledBuffer;

class TavNode3 : public std::enable_shared_from_this<TavNode3> {
public:
    using Ptr = std::shared_ptr<TavNode3>;
    using List = std::vector<Ptr>;

    // A new unconnected node named "Default Node" with the next process-wide identifier.
    static Ptr createNode();
    ~TavNode3();

    TavNode3(const TavNode3&) = delete;
    TavNode3& operator=(const TavNode3&) = delete;

    int32_t identifier() const { return m_identifier; }
    void setIdentifier(int32_t v) { m_identifier = v; }
    const QString& name() const { return m_name; }
    // Also renames the buffer (see bufferNameForNodeName).
    void setName(const QString& name);

    const std::shared_ptr<TavOperation2>& operation() const { return m_operation; }
    // Also makes this node the operation's node.
    void setOperation(const std::shared_ptr<TavOperation2>& operation);
    // An operation parked while a substitute is installed.
    const std::shared_ptr<TavOperation2>& operationBak() const { return m_operationBak; }
    void setOperationBak(const std::shared_ptr<TavOperation2>& operation) { m_operationBak = operation; }

    const std::shared_ptr<TavMipmapBuffer>& mipmapBuffer() const { return m_mipmapBuffer; }
    // Also names the buffer after this node.
    void setMipmapBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer);
    // "<base> Mipmap Buffer", the base being the node name without its last two characters when
    // it ends in a digit and is longer than one character: the level nodes "Content Mipmap 1"
    // … "Content Mipmap 4" of one chain give their shared buffer one name.
    static QString bufferNameForNodeName(const QString& nodeName);
    bool hasMipmapBuffer() const { return m_mipmapBuffer != nullptr; }
    // The buffer's tiled buffer of the level (0 reads as 1); nullptr without buffer or level.
    std::shared_ptr<TavTiledBuffer> tiledBufferInLevel(int32_t level) const;
    bool hasTiledBufferInLevel(int32_t level) const { return tiledBufferInLevel(level) != nullptr; }
    // Whether the operation builds mipmap levels or retiles (a mipmap operation or a subclass).
    bool hasMipmapOperation() const;

    int32_t graphMipmapLevel() const { return m_graphMipmapLevel; }
    void setGraphMipmapLevel(int32_t level) { m_graphMipmapLevel = level; }
    bool forceOutputFormat() const { return m_forceOutputFormat; }
    void setForceOutputFormat(bool v) { m_forceOutputFormat = v; }
    int64_t forcedOutputFormat() const { return m_forcedOutputFormat; }
    void setForcedOutputFormat(int64_t format) { m_forcedOutputFormat = format; }
    bool dontUseMipmapChildNodes() const { return m_dontUseMipmapChildNodes; }
    void setDontUseMipmapChildNodes(bool v) { m_dontUseMipmapChildNodes = v; }
    bool calculateTrimmedRectFromChild() const { return m_calculateTrimmedRectFromChild; }
    void setCalculateTrimmedRectFromChild(bool v) { m_calculateTrimmedRectFromChild = v; }

    // Inputs in the operation's input order: index i feeds input slot i + 1.
    const List& childNodes() const { return m_childNodes; }
    // Consumers in connection order (those still alive).
    List parentNodes() const;

    bool hasChild() const { return !m_childNodes.empty(); }
    bool hasParent() const;
    bool hasTwoOrMoreChildren() const { return m_childNodes.size() >= 2; }
    Ptr firstChild() const;
    Ptr secondChild() const;
    Ptr lastChild() const;
    // The first consumer / input, in list order, with a mipmap operation.
    Ptr parentMipmapNode() const;
    Ptr childMipmapNode() const;

    // The node at the end of the chain of last consumers.
    Ptr topNode();
    Ptr thisOrChildNodeWithMipmapBuffer();
    // The nearest node with a buffer along the last consumers; a found node is remembered.
    Ptr thisOrParentNodeWithMipmapBuffer();
    // This node, then every node upstream (or downstream) of it, depth first, each once.
    List allChildrenIncludingSelf();
    List allParentsIncludingSelf();
    // A node upstream of the top node with that identifier; the top node itself is not compared.
    Ptr getNodeByIdentifier(int32_t identifier);

    void connectToParentNode(const Ptr& parent);
    void disconnectFromParentNode(const Ptr& parent);
    void disconnectChildNode(const Ptr& child);
    void disconnectFromAllParents();
    void disconnectAllChildren();
    void disconnect();
    // Makes this node input 1 of parent; throws when it is not an input of parent.
    void moveToTopInParentNode(const Ptr& parent);

    // Marks the rect dirty here and in every node downstream, cancelling a running processing
    // pass first. A node whose operation widens the rect (a blur, an offset shadow) passes the
    // union of the rect and its destination rect on to its consumers. The infinite rect marks
    // everything and asks no operation.
    void dirtyRect(const TavRect& rect);
    void dirtyAll() { dirtyRect(TavRect::infinite()); }
    // Marks this node alone: its buffer's tiles in the rect at every level, and for a mipmap
    // operation the reduced levels of its inputs' buffers.
    void doDirtyRect(const TavRect& rect);
    // After pixels were written straight into this node's buffer: marks them dirty here and in
    // the mipmap nodes that reduce this node, and nothing else; processing is not cancelled.
    void dirtyUpToMipmapNodeRect(const TavRect& rect);
    // The document area of this node's buffer marked dirty since a view last took it: what a
    // view showing the buffer has to draw again. Everything at first and after the buffer
    // changed.
    const TavRect& damagedRect() const { return m_damagedRect; }
    void clearDamagedRect() { m_damagedRect = TavRect::null(); }
    // The document area that changed in a dirty tile of this node's buffer since the tile was
    // last clean, when only dirty rects marked it (null: nothing of its pixels changed); none
    // when the tile is clean or all of it is due (a new tile, a write into it, an infinite
    // rect). Outside that area the tile's pixels still stand.
    std::optional<TavRect> pendingAreaOfTile(const TavStorage2& tile) const;
    // The processor cleaned the tile.
    void forgetPendingAreaOfTile(const TavStorage2& tile) { m_pendingAreas.erase(&tile); }

    // Rewires the whole graph of the top node so that inputs read the given mipmap level.
    // Without force nothing happens when the top node already has that level, for a mipmap
    // node, or for a node without inputs.
    void fixGraphMipmapForLevelForce(int32_t level, bool force);
    // Reconnects this node's chain and source inputs to the chain node of the level (level 0:
    // the full-resolution source under the chain).
    void doFixGraphMipmapForLevel(int32_t level);
    // The next fix rewires again.
    void invalidateMipmapConnections() { m_graphMipmapLevel = -1; }

    // Disconnects the node and drops its operation and buffer (the buffer's owner cleans it up).
    void cleanup();
    QString description() const;

private:
    TavNode3();

    Ptr lastParent() const;
    // The rect the node's operation writes for a change in rect; the zero rect without operation.
    TavRect destRectFromRect(const TavRect& rect) const;
    void nameBuffer();
    // The input that replaces child when rewiring for the target level.
    static Ptr replacementForLevel(const Ptr& child, int32_t target);
    void clearCaches();
    void removeParent(const TavNode3* parent);
    void addDamagedRect(const TavRect& rect);
    // Marks the buffer's tiles in the rect dirty at every level and keeps their pending areas.
    void dirtyBufferTilesInRect(const TavRect& rect);

    int32_t m_identifier;
    QString m_name;
    List m_childNodes;
    std::vector<std::weak_ptr<TavNode3>> m_parentNodes;
    std::shared_ptr<TavOperation2> m_operation;
    std::shared_ptr<TavOperation2> m_operationBak;
    std::shared_ptr<TavMipmapBuffer> m_mipmapBuffer;
    TavRect m_damagedRect = TavRect::infinite();
    struct PendingArea {
        std::weak_ptr<TavStorage2> tile;
        TavRect area;
    };
    // By tile; an entry whose tile went away, or that names another tile at the same address,
    // is no entry.
    std::unordered_map<const TavStorage2*, PendingArea> m_pendingAreas;
    int32_t m_graphMipmapLevel = -1;
    bool m_forceOutputFormat = false;
    int64_t m_forcedOutputFormat = 0;
    bool m_dontUseMipmapChildNodes = false;
    bool m_calculateTrimmedRectFromChild = false;

    // Caches of graph walks. Weak, because most of them point downstream or at this node itself;
    // an empty list means "not computed" (a computed one always holds this node).
    std::weak_ptr<TavNode3> m_cachedTopNode;
    std::weak_ptr<TavNode3> m_cachedParentNodeWithMipmapBuffer;
    std::vector<std::weak_ptr<TavNode3>> m_cachedAllChildren;
    std::vector<std::weak_ptr<TavNode3>> m_cachedAllParents;
};
