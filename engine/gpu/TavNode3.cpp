#include "engine/gpu/TavNode3.h"

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace {

// Identifiers are unique in the process and never reused.
int32_t s_nextIdentifier = 1000;

// The identifiers visited by the running walk, shared by every walk (walks are never re-entered)
// and reused from walk to walk. A hash set: searching a plain list made an uncached walk of a
// large document quadratic in its node count.
std::unordered_set<int32_t>& visitedIdentifiers()
{
    static std::unordered_set<int32_t> visited(1000);
    return visited;
}

// Depth first, pre-order; a node already visited (reached again through a shared node) is skipped.
template <typename Neighbours>
void walk(const TavNode3::Ptr& node, const Neighbours& neighbours, TavNode3::List& result)
{
    if (!visitedIdentifiers().insert(node->identifier()).second) return;
    result.push_back(node);
    for (const TavNode3::Ptr& next : neighbours(*node)) walk(next, neighbours, result);
}

// The cached walk when there is one, else a fresh walk that is then cached.
template <typename Neighbours>
TavNode3::List cachedWalk(const TavNode3::Ptr& start, std::vector<std::weak_ptr<TavNode3>>& cache,
                          const Neighbours& neighbours)
{
    TavNode3::List result;
    if (cache.empty()) {
        visitedIdentifiers().clear();
        walk(start, neighbours, result);
        cache.assign(result.begin(), result.end());
        return result;
    }
    result.reserve(cache.size());
    for (const std::weak_ptr<TavNode3>& cached : cache)
        if (TavNode3::Ptr node = cached.lock()) result.push_back(std::move(node));
    return result;
}

// Inputs are compared level by level before descending, so a near input wins over a deep one.
TavNode3::Ptr findUpstream(const TavNode3& node, int32_t identifier)
{
    for (const TavNode3::Ptr& child : node.childNodes())
        if (child->identifier() == identifier) return child;
    for (const TavNode3::Ptr& child : node.childNodes())
        if (TavNode3::Ptr found = findUpstream(*child, identifier)) return found;
    return nullptr;
}

TavNode3::Ptr childAt(const TavNode3::List& children, size_t index)
{
    return index < children.size() ? children[index] : nullptr;
}

}  // namespace

TavNode3::TavNode3() : m_identifier(s_nextIdentifier++), m_name(QStringLiteral("Default Node")) {}

TavNode3::Ptr TavNode3::createNode() { return Ptr(new TavNode3); }

TavNode3::~TavNode3()
{
    // Nobody holds this node any more, so no consumer lists it; its inputs forget it.
    for (const Ptr& child : m_childNodes) child->removeParent(this);
}

void TavNode3::setOperation(const std::shared_ptr<TavOperation2>& operation)
{
    m_operation = operation;
    if (m_operation) m_operation->setNode(shared_from_this());
}

void TavNode3::setName(const QString& name)
{
    m_name = name;
    nameBuffer();
}

void TavNode3::setMipmapBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer)
{
    m_mipmapBuffer = buffer;
    // Whatever a view showed of the old buffer is stale.
    m_damagedRect = TavRect::infinite();
    m_pendingAreas.clear();
    nameBuffer();
    m_cachedParentNodeWithMipmapBuffer.reset();
}

QString TavNode3::bufferNameForNodeName(const QString& nodeName)
{
    const bool endsInLevel = nodeName.size() > 1 && nodeName.back().isDigit();
    return (endsInLevel ? nodeName.chopped(2) : nodeName) + QStringLiteral(" Mipmap Buffer");
}

void TavNode3::nameBuffer()
{
    if (m_mipmapBuffer) m_mipmapBuffer->setName(bufferNameForNodeName(m_name));
}

TavNode3::List TavNode3::parentNodes() const
{
    List parents;
    parents.reserve(m_parentNodes.size());
    for (const std::weak_ptr<TavNode3>& parent : m_parentNodes)
        if (Ptr node = parent.lock()) parents.push_back(std::move(node));
    return parents;
}

TavNode3::Ptr TavNode3::lastParent() const
{
    for (auto it = m_parentNodes.rbegin(); it != m_parentNodes.rend(); ++it)
        if (Ptr node = it->lock()) return node;
    return nullptr;
}

bool TavNode3::hasParent() const { return lastParent() != nullptr; }
TavNode3::Ptr TavNode3::firstChild() const { return childAt(m_childNodes, 0); }
TavNode3::Ptr TavNode3::secondChild() const { return childAt(m_childNodes, 1); }
TavNode3::Ptr TavNode3::lastChild() const { return m_childNodes.empty() ? nullptr : m_childNodes.back(); }

std::shared_ptr<TavTiledBuffer> TavNode3::tiledBufferInLevel(int32_t level) const
{
    return m_mipmapBuffer ? m_mipmapBuffer->bufferInLevel(level) : nullptr;
}

bool TavNode3::hasMipmapOperation() const
{
    return dynamic_cast<const TavMipmapOperation*>(m_operation.get()) != nullptr;
}

TavNode3::Ptr TavNode3::parentMipmapNode() const
{
    for (const Ptr& parent : parentNodes())
        if (parent->hasMipmapOperation()) return parent;
    return nullptr;
}

TavNode3::Ptr TavNode3::childMipmapNode() const
{
    for (const Ptr& child : m_childNodes)
        if (child->hasMipmapOperation()) return child;
    return nullptr;
}

TavNode3::Ptr TavNode3::topNode()
{
    if (Ptr cached = m_cachedTopNode.lock()) return cached;
    Ptr node = shared_from_this();
    while (Ptr parent = node->lastParent()) node = std::move(parent);
    m_cachedTopNode = node;
    return node;
}

TavNode3::Ptr TavNode3::thisOrChildNodeWithMipmapBuffer()
{
    Ptr node = shared_from_this();
    while (!node->hasMipmapBuffer() && node->hasChild()) node = node->firstChild();
    return node->hasMipmapBuffer() ? node : nullptr;
}

TavNode3::Ptr TavNode3::thisOrParentNodeWithMipmapBuffer()
{
    if (Ptr cached = m_cachedParentNodeWithMipmapBuffer.lock()) return cached;
    Ptr node = shared_from_this();
    while (!node->hasMipmapBuffer()) {
        node = node->lastParent();
        if (!node) return nullptr;
    }
    m_cachedParentNodeWithMipmapBuffer = node;
    return node;
}

TavNode3::List TavNode3::allChildrenIncludingSelf()
{
    return cachedWalk(shared_from_this(), m_cachedAllChildren,
                      [](const TavNode3& node) -> const List& { return node.m_childNodes; });
}

TavNode3::List TavNode3::allParentsIncludingSelf()
{
    return cachedWalk(shared_from_this(), m_cachedAllParents,
                      [](const TavNode3& node) { return node.parentNodes(); });
}

TavNode3::Ptr TavNode3::getNodeByIdentifier(int32_t identifier) { return findUpstream(*topNode(), identifier); }

void TavNode3::connectToParentNode(const Ptr& parent)
{
    const Ptr self = shared_from_this();
    List& siblings = parent->m_childNodes;
    if (std::find(siblings.begin(), siblings.end(), self) == siblings.end()) siblings.push_back(self);
    // Same owner means same node; comparing owners takes no reference on every edge.
    const auto sameNode = [&](const std::weak_ptr<TavNode3>& p) { return !p.owner_before(parent) && !parent.owner_before(p); };
    if (std::none_of(m_parentNodes.begin(), m_parentNodes.end(), sameNode))
        m_parentNodes.push_back(parent);
    clearCaches();
    parent->clearCaches();
}

// An edge change forgets the caches of both its ends. Disconnections forget them while the edge
// still exists, so that the cached top nodes that ran through it are forgotten too.
void TavNode3::disconnectFromParentNode(const Ptr& parent)
{
    const Ptr self = shared_from_this();  // the consumer may hold the last reference
    clearCaches();
    parent->clearCaches();
    std::erase(parent->m_childNodes, self);
    removeParent(parent.get());
}

void TavNode3::disconnectChildNode(const Ptr& child)
{
    const Ptr keep = child;  // the argument may be an element of the list changed below
    clearCaches();
    keep->clearCaches();
    std::erase(m_childNodes, keep);
    keep->removeParent(this);
}

void TavNode3::disconnectFromAllParents()
{
    const Ptr self = shared_from_this();
    clearCaches();
    for (const Ptr& parent : parentNodes()) {
        parent->clearCaches();
        std::erase(parent->m_childNodes, self);
    }
    m_parentNodes.clear();
}

void TavNode3::disconnectAllChildren()
{
    clearCaches();
    for (const Ptr& child : m_childNodes) {
        child->clearCaches();
        child->removeParent(this);
    }
    m_childNodes.clear();
}

void TavNode3::disconnect()
{
    disconnectAllChildren();
    disconnectFromAllParents();
}

void TavNode3::moveToTopInParentNode(const Ptr& parent)
{
    List& siblings = parent->m_childNodes;
    const auto it = std::find(siblings.begin(), siblings.end(), shared_from_this());
    if (it == siblings.end())
        throw std::invalid_argument("moveToTopInParentNode: the node is not an input of the parent");
    std::rotate(siblings.begin(), it, it + 1);
}

TavRect TavNode3::destRectFromRect(const TavRect& rect) const
{
    return m_operation ? m_operation->destRectFromRect(rect) : TavRect::zero();
}

void TavNode3::dirtyRect(const TavRect& rect)
{
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    if (manager.isProcessing()) manager.cancelProcessing();
    for (const Ptr& node : allParentsIncludingSelf()) {
        node->doDirtyRect(rect);
        if (rect.isInfinite()) continue;
        const TavRect dest = node->destRectFromRect(rect);
        if (dest == rect) continue;
        // The node spreads pixels: everything downstream of it sees the wider area.
        const TavRect widened = rect.unionWith(dest);
        node->doDirtyRect(widened);
        for (const Ptr& consumer : node->parentNodes()) consumer->dirtyRect(widened);
    }
}

void TavNode3::addDamagedRect(const TavRect& rect)
{
    m_damagedRect = rect.isInfinite() || m_damagedRect.isInfinite() ? TavRect::infinite() : m_damagedRect.unionWith(rect);
}

void TavNode3::dirtyBufferTilesInRect(const TavRect& rect)
{
    addDamagedRect(rect);
    if (rect.isInfinite()) {
        m_pendingAreas.clear();
        m_mipmapBuffer->dirtyTilesInRect(rect);
        return;
    }
    // A tile that turns dirty here has changed in the rect alone; one that was dirty already
    // adds the rect to its area, unless all of it is due anyway.
    std::vector<std::pair<std::shared_ptr<TavStorage2>, bool>> tiles;
    for (const auto& [level, buffer] : m_mipmapBuffer->allBuffers())
        for (const std::shared_ptr<TavStorage2>& tile : buffer->storagesInRect(rect)) tiles.emplace_back(tile, tile->dirty());
    m_mipmapBuffer->dirtyTilesInRect(rect);
    for (const auto& [tile, wasDirty] : tiles) {
        if (!tile->dirty()) continue;
        const TavRect area = rect.intersection(tile->untrimmedRectInDocumentSpace());
        if (!wasDirty) {
            m_pendingAreas[tile.get()] = {tile, area};
        } else if (const auto pending = m_pendingAreas.find(tile.get()); pending != m_pendingAreas.end()) {
            if (pending->second.tile.lock() == tile) pending->second.area = pending->second.area.unionWith(area);
            else m_pendingAreas.erase(pending);
        }
    }
}

std::optional<TavRect> TavNode3::pendingAreaOfTile(const TavStorage2& tile) const
{
    if (!tile.dirty()) return std::nullopt;
    const auto pending = m_pendingAreas.find(&tile);
    if (pending == m_pendingAreas.end() || pending->second.tile.lock().get() != &tile) return std::nullopt;
    return pending->second.area;
}

void TavNode3::doDirtyRect(const TavRect& rect)
{
    if (m_mipmapBuffer) dirtyBufferTilesInRect(rect);
    if (!hasMipmapOperation()) return;
    for (const Ptr& child : m_childNodes)
        if (child->m_mipmapBuffer) child->m_mipmapBuffer->mipmapDirtyTilesInRect(rect);
}

void TavNode3::dirtyUpToMipmapNodeRect(const TavRect& rect)
{
    if (m_mipmapBuffer) dirtyBufferTilesInRect(rect);
    const TavRect passed = rect.isInfinite() ? rect : destRectFromRect(rect);
    for (const Ptr& consumer : parentNodes())
        if (consumer->hasMipmapOperation()) consumer->dirtyUpToMipmapNodeRect(passed);
}

void TavNode3::fixGraphMipmapForLevelForce(int32_t level, bool force)
{
    const Ptr top = topNode();
    if (!force && top->graphMipmapLevel() == level) return;
    if (!force && hasMipmapOperation()) return;
    if (!hasChild()) return;
    const List before = top->allChildrenIncludingSelf();
    for (const Ptr& node : before) node->doFixGraphMipmapForLevel(level);
    // An edge change forgets the caches of its two ends only, yet the cached walks of nodes
    // further downstream ran through the old edges: a requested node would still list the chain
    // nodes of the old level as its inputs and hand them the tiles meant for the new ones. The
    // graph's walks before and after the rewiring are therefore forgotten as a whole.
    for (const Ptr& node : before) node->clearCaches();
    for (const Ptr& node : top->allChildrenIncludingSelf()) node->clearCaches();
    top->setGraphMipmapLevel(level);
}

void TavNode3::doFixGraphMipmapForLevel(int32_t level)
{
    const int32_t target = m_dontUseMipmapChildNodes ? 0 : level;
    if (hasMipmapOperation()) return;
    const Ptr self = shared_from_this();
    const List inputs = m_childNodes;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Ptr& child = inputs[i];
        if (!(child->hasMipmapOperation() || !child->hasChild())) continue;
        if (child->graphMipmapLevel() == target) continue;
        disconnectChildNode(child);
        const Ptr replacement = replacementForLevel(child, target);
        replacement->connectToParentNode(self);
        // Appending keeps the order of the later inputs; the first one is moved back to the front.
        if (i == 0) replacement->moveToTopInParentNode(self);
    }
}

// A walk that runs off the end of a chain stops at the chain's last node.
TavNode3::Ptr TavNode3::replacementForLevel(const Ptr& child, int32_t target)
{
    if (target == 0) {
        Ptr source = child->hasChild() ? child->firstChild() : child;
        while (source->hasMipmapOperation() && source->hasChild()) source = source->firstChild();
        return source;
    }
    if (!child->parentMipmapNode() && !child->hasMipmapOperation()) return child;
    const bool upwards = child->graphMipmapLevel() < target;
    const auto step = [upwards](const Ptr& node) { return upwards ? node->parentMipmapNode() : node->childMipmapNode(); };
    const auto beyond = [upwards, target](const Ptr& node) {
        return upwards ? node->graphMipmapLevel() < target : node->graphMipmapLevel() > target;
    };
    Ptr chainNode = step(child);
    if (!chainNode) return child;
    while (beyond(chainNode)) {
        Ptr next = step(chainNode);
        if (!next) break;
        chainNode = std::move(next);
    }
    return chainNode;
}

// Also drops consumer entries whose node no longer exists.
void TavNode3::removeParent(const TavNode3* parent)
{
    std::erase_if(m_parentNodes, [parent](const std::weak_ptr<TavNode3>& p) {
        const Ptr node = p.lock();
        return !node || node.get() == parent;
    });
}

void TavNode3::clearCaches()
{
    m_cachedTopNode.reset();
    m_cachedParentNodeWithMipmapBuffer.reset();
    m_cachedAllChildren.clear();
    m_cachedAllParents.clear();
    for (const std::weak_ptr<TavNode3>& parent : m_parentNodes)
        if (const Ptr node = parent.lock()) node->m_cachedTopNode.reset();
    for (const Ptr& child : m_childNodes) child->m_cachedTopNode.reset();
}

void TavNode3::cleanup()
{
    const Ptr self = shared_from_this();
    disconnect();
    m_operation.reset();
    m_mipmapBuffer.reset();
}

QString TavNode3::description() const
{
    QString text = m_name + QStringLiteral(" Node") + QStringLiteral(" id: %1").arg(m_identifier);
    if (hasMipmapBuffer()) text += QStringLiteral(" *BUF*");
    const QString className = m_operation ? m_operation->className() : QStringLiteral("(null)");
    return text + QStringLiteral(" operation:") + className;
}
