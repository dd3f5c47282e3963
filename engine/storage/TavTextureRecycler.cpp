/*
 * Recycles the GL textures of ended storages through one deque, ordered from cold at the front to
 * warm at the back. keep() files a texture and evicts from the front; take() searches from the
 * back and records demand, which posts one queued refill() to make spares. Spares reach the deque
 * through the same keep(), with m_keepingSpares steering them to the front. m_keptBytes has to
 * equal the sum of the entries' bytes, so each insertion and removal adjusts it.
 */
#include "engine/storage/TavTextureRecycler.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavMainThread.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <utility>

TavTextureRecycler& TavTextureRecycler::sharedInstance()
{
    // Never destroyed: the textures it keeps end with the process, like the GL context.
    static TavTextureRecycler* const instance = new TavTextureRecycler;
    return *instance;
}

void TavTextureRecycler::keep(TavSize size, int64_t format, uint64_t bytes, Texture texture)
{
    TAV_ASSERT_MAIN_THREAD();
    if (bytes > kBytes) {
        deleteObjects(texture);
        return;
    }
    // The new entry fits an empty deque, because larger ones were turned away above, so the loop
    // ends before front() could meet an empty m_kept. With 190 MiB kept, a 4 MiB texture evicts
    // until at most 188 MiB remain.
    while (m_keptBytes + bytes > kBytes) {
        deleteObjects(m_kept.front().texture);
        m_keptBytes -= m_kept.front().bytes;
        m_kept.pop_front();
    }
    if (m_keepingSpares) m_kept.push_front({size, format, bytes, texture});
    else m_kept.push_back({size, format, bytes, texture});
    m_keptBytes += bytes;
}

std::optional<TavTextureRecycler::Texture> TavTextureRecycler::take(TavSize size, int64_t format)
{
    TAV_ASSERT_MAIN_THREAD();
    noteDemand(size, format);
    // The most recently kept first: its memory is the likeliest to be still in the caches.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        if (it->size != size || it->format != format) continue;
        const Texture texture = it->texture;
        m_keptBytes -= it->bytes;
        // base() of a reverse iterator points one element past it, so the next iterator's base is
        // the matched entry itself.
        m_kept.erase(std::next(it).base());
        return texture;
    }
    return std::nullopt;
}

void TavTextureRecycler::noteDemand(TavSize size, int64_t format)
{
    const auto kind = std::find_if(m_demand.begin(), m_demand.end(),
                                   [&](const Demand& d) { return d.size == size && d.format == format; });
    if (kind != m_demand.end()) ++kind->count;
    else m_demand.push_back({size, format, 1});
    postRefill();
}

void TavTextureRecycler::postRefill()
{
    if (m_refillPosted || m_refillsHeld || !QCoreApplication::instance()) return;
    m_refillPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { sharedInstance().refill(); }, Qt::QueuedConnection);
}

void TavTextureRecycler::holdRefills()
{
    TAV_ASSERT_MAIN_THREAD();
    m_refillsHeld = true;
}

void TavTextureRecycler::releaseRefills()
{
    TAV_ASSERT_MAIN_THREAD();
    m_refillsHeld = false;
    if (!m_demand.empty()) postRefill();
}

void TavTextureRecycler::refill()
{
    TAV_ASSERT_MAIN_THREAD();
    // Cleared before the held check, so that releaseRefills() can post again for demand still
    // listed.
    m_refillPosted = false;
    if (m_refillsHeld) return;
    const std::vector<Demand> demand = std::exchange(m_demand, {});
    m_keepingSpares = true;
    for (const Demand& kind : demand) {
        for (int i = 0; i < kind.count; ++i) {
            // A storage made and ended at once leaves its texture here, through keep().
            const auto spare = TavStorage2::createWithSizeColorFormat(kind.size, std::nullopt, kind.format);
            // Checked before the allocation: keep() would otherwise evict the coldest entries,
            // among them spares made a moment ago. Only this kind stops; a smaller one later may
            // still fit.
            if (m_keptBytes + spare->sizeInBytes() > kBytes) {
                spare->cleanup();
                break;
            }
            spare->allocVRAM();
            const bool made = spare->framebuffer() != TavStorage2::kNoGLObject;
            spare->cleanup();
            if (!made) break;
        }
    }
    m_keepingSpares = false;
}

void TavTextureRecycler::deleteObjects(Texture texture)
{
    TavGPUContext& context = TavGPUContext::sharedContext();
    context.useAsCurrentContext();
    TavGLFunctions& gl = context.gl();
    if (texture.framebuffer != kNone) {
        context.unbindFramebuffer();
        gl.glDeleteFramebuffers(1, &texture.framebuffer);
    }
    if (texture.texture != kNone) {
        // A later texture may get the same name: the context must not take it for bound.
        context.unbindTexture();
        gl.glDeleteTextures(1, &texture.texture);
    }
}
