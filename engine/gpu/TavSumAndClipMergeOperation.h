#pragma once
// Clipping mask merge: the clipped layer (input 2) is laid over what it is clipped to (input 1) and
// never extends that alpha. With "pigmentBlending" the colours mix as paints.

#include "engine/gpu/TavOperation2.h"

class TavSumAndClipMergeOperation : public TavOperation2 {
public:
    int processingMode() const override;
    bool needsPigmentLUT() const override { return true; }
    // Clipping has no CPU path: the content below stays as it is.
    void processCPU() override {}

protected:
    friend class TavOperation2;
    TavSumAndClipMergeOperation() = default;
    void init() override;
    void setUniforms() override;
};
