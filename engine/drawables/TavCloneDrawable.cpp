/*
 * Chooses the GPU operations a clone stroke runs through. The draw operation depends on whether
 * the device can read the framebuffer, and the finalize step uses the mask operation. The merge
 * operation and the clearBehind() answer both come from the current blend mode, so they change
 * together.
 */
#include "engine/drawables/TavCloneDrawable.h"

#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"
#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavMaskOperation.h"

namespace {
const bool tavCloneDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavCloneDrawable"), &TavCloneDrawable::newCloneDrawable);
}  // namespace

std::shared_ptr<TavDrawable3> TavCloneDrawable::newCloneDrawable()
{
    // The constructor is protected, so std::make_shared could not call it.
    return std::shared_ptr<TavCloneDrawable>(new TavCloneDrawable());
}

TavMerger::OperationFactory TavCloneDrawable::mergeNodeOperation()
{
    return TavBlendOperationClassForMode(uint64_t(m_cloneBlendMode));
}

TavMerger::OperationFactory TavCloneDrawable::finalizeNodeOperation()
{
    return &TavOperation2::createAsBase<TavMaskOperation>;
}

int TavCloneDrawable::clearBehind() const
{
    if (m_cloneBlendMode == kBlendModeBehind) return 1;
    if (m_cloneBlendMode == kBlendModeClear) return 2;
    return 0;
}

void TavCloneDrawable::updateDrawOperationWithSecondBrush(bool)
{
    const bool fetch = TavGPUContext::deviceSupportsFramebufferReads();
    const auto& current = drawOperation();
    const bool isFetch = bool(std::dynamic_pointer_cast<TavDrawMonoFetchOperation>(current));
    // A plain mono operation on a device with framebuffer reads fails this test and is replaced;
    // with no operation set yet, one is made.
    if (current && std::dynamic_pointer_cast<TavDrawMonoOperation>(current) && isFetch == fetch) return;
    auto made = fetch ? TavOperation2::createAsBase<TavDrawMonoFetchOperation>() : TavOperation2::createAsBase<TavDrawMonoOperation>();
    made->setFiltering(TavDrawableDabModes::kLinearFiltering);
    setDrawOperation(made);
}
