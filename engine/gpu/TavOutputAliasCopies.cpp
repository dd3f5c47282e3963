/*
 * Swaps sampled input slots that hold the output storage for a scratch copy, and puts them back on
 * destruction. The constructor makes at most one copy, on the first match, and remembers each
 * changed slot; the slots must therefore outlive this object.
 */
#include "engine/gpu/TavOutputAliasCopies.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavStorageManager.h"

TavOutputAliasCopies::TavOutputAliasCopies(const Slot& output, std::initializer_list<Slot*> sampledSlots)
{
    if (!output) return;
    for (Slot* slot : sampledSlots) {
        if (*slot != output) continue;
        if (!m_copy) m_copy = copyOf(*output);
        m_substitutes.push_back({slot, *slot});
        *slot = m_copy;
    }
}

TavOutputAliasCopies::~TavOutputAliasCopies()
{
    // Slots are restored before the unlock, so none of them still holds the scratch copy once the
    // pool may hand it out again.
    for (Substitute& substitute : m_substitutes) *substitute.slot = std::move(substitute.original);
    if (m_copy) m_copy->auxUnlock();
}

std::shared_ptr<TavAuxStorage> TavOutputAliasCopies::copyOf(const TavStorage2& output)
{
    auto copy = TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(output.format(),
                                                                                            output.size(), true);
    // Reserves the pooled storage until the destructor's auxUnlock.
    copy->auxLock();
    copy->loadToVRAMForWriting();
    copy->markNotPlain();
    // What a pass reads of its inputs besides their pixels.
    copy->setLevel(output.level());
    copy->setUntrimmedRectInDocumentSpace(output.untrimmedRectInDocumentSpace());
    copy->setTextureCoords(output.textureCoords());
    copy->setHalfPacked(output.halfPacked());

    TavGPUContext& context = TavGPUContext::sharedContext();
    context.bindFramebufferWithSizeWithTexture(output.framebuffer(), output.size(), output.texture());
    context.bindTextureInUnitWithFilterWithClamp(copy.get(), GL_TEXTURE0, GL_NEAREST, GL_CLAMP_TO_EDGE);
    // Reads the bound framebuffer and writes the bound texture, so both binds above must come
    // first.
    context.gl().glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, output.width(), output.height());
    return copy;
}
