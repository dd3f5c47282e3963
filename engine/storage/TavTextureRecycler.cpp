#include "engine/storage/TavTextureRecycler.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TavMainThread.h"

#include <iterator>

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
    while (m_keptBytes + bytes > kBytes) {
        deleteObjects(m_kept.front().texture);
        m_keptBytes -= m_kept.front().bytes;
        m_kept.pop_front();
    }
    m_kept.push_back({size, format, bytes, texture});
    m_keptBytes += bytes;
}

std::optional<TavTextureRecycler::Texture> TavTextureRecycler::take(TavSize size, int64_t format)
{
    TAV_ASSERT_MAIN_THREAD();
    // The most recently kept first: its memory is the likeliest to be still in the caches.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        if (it->size != size || it->format != format) continue;
        const Texture texture = it->texture;
        m_keptBytes -= it->bytes;
        m_kept.erase(std::next(it).base());
        return texture;
    }
    return std::nullopt;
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
